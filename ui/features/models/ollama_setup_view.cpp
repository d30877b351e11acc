/*
 * Turns a status into the texts and marks the set-up wizard displays, keeping no state of its own.
 * describeOllamaSetup picks the panel: loading and error come straight from the async value, a
 * ready server gets its model count, and anything else goes to setupCard, which walks through
 * installed, running and models in that order. The action name placed in the view is the key with
 * which ollamaInstructions finds the matching steps.
 */
#include "features/models/ollama_setup_view.hpp"

#include <QStringList>
#include <QVariantMap>

#include "features/models/data/service_endpoints.hpp"

namespace {

QString mark(bool done, bool greyed) {
    // Greyed wins over done: a step whose predecessor is missing is not judged, whatever its own
    // flag says.
    if (greyed) {
        return QStringLiteral("greyed");
    }
    return done ? QStringLiteral("done") : QStringLiteral("pending");
}

OllamaSetupView setupCard(const OllamaStatus& status) {
    OllamaSetupView view;
    view.panel = QStringLiteral("setup");
    view.message = status.errorMessage();
    view.installedMark = mark(status.isInstalled, false);
    // This row and the next are greyed while the step before them is unmet. With the program
    // installed but the server silent, the three marks read done, pending, greyed.
    view.runningMark = mark(status.isRunning, !status.isInstalled);
    view.modelsMark = mark(!status.models.isEmpty(), !status.isRunning);
    // The tests run in the same order as in OllamaStatus::errorMessage(), so that the button fits
    // the message above it. A new case has to be added to both.
    if (!status.isInstalled) {
        view.action = QStringLiteral("download");
        view.actionText = QStringLiteral("Download Ollama");
    } else if (!status.isRunning) {
        view.action = QStringLiteral("start");
        view.actionText = QStringLiteral("How to Start Ollama");
    } else if (status.modelListStatus != 0) {
        // The server answers but fails to list its models: the message asks
        // for a restart, and so does the button.
        view.action = QStringLiteral("restart");
        view.actionText = QStringLiteral("How to Restart Ollama");
    } else {
        // Only an empty model list is left here, because describeOllamaSetup sends no ready status
        // to this function.
        view.action = QStringLiteral("models");
        view.actionText = QStringLiteral("How to Install Models");
    }
    return view;
}

// A command to type stands indented by two spaces under the line that
// introduces it.
QVariantList instructionLines(const QStringList& texts) {
    QVariantList lines;
    for (const QString& text : texts) {
        // The flag is derived from the text alone: "  ollama serve" counts as a command, while "In
        // a terminal, run:" and the empty spacer line do not. The indent stays in the text.
        lines.append(QVariantMap{{QStringLiteral("text"), text},
                                 {QStringLiteral("command"), text.startsWith(QLatin1String("  "))}});
    }
    return lines;
}

}  // namespace

OllamaSetupView describeOllamaSetup(const AsyncValue<OllamaStatus>& status) {
    OllamaSetupView view;
    switch (status.status) {
        // A default view already has the panel "loading", so it is returned untouched.
        case AsyncValue<OllamaStatus>::Status::loading: return view;
        case AsyncValue<OllamaStatus>::Status::error:
            view.panel = QStringLiteral("error");
            view.errorText = status.error;
            return view;
        case AsyncValue<OllamaStatus>::Status::data: break;
    }
    // Loading and error have returned by now, so the value is dereferenced only in the data state.
    if (!status.value->isReady()) {
        return setupCard(*status.value);
    }
    // The count is at least 1, since isReady() demands a non-empty list.
    const qsizetype count = status.value->models.size();
    view.panel = QStringLiteral("ready");
    view.countLine = QString::number(count) + QStringLiteral(" model") +
                     (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" available");
    return view;
}

// The names compared here are the ones setupCard writes into view.action. Renaming one in a single
// place would make its button fall through to the empty result.
OllamaInstructions ollamaInstructions(const QString& action) {
    if (action == QLatin1String("download")) {
        return {QStringLiteral("Download Ollama"),
                instructionLines({QStringLiteral("No web browser could be opened. Open this address in one:"),
                                  QStringLiteral("  ") + ServiceEndpoints::ollamaDownloadPage(), QString(),
                                  QStringLiteral("Install Ollama from there, start it, then press Check Again.")})};
    }
    if (action == QLatin1String("start")) {
        return {QStringLiteral("Start Ollama"),
                instructionLines({QStringLiteral("Run this command in a terminal and leave it running:"),
                                  QStringLiteral("  ollama serve"), QString(),
                                  QStringLiteral("Or, if Ollama was installed as a system service, start it:"),
                                  QStringLiteral("  sudo systemctl start ollama"), QString(),
                                  QStringLiteral("Then press Check Again.")})};
    }
    if (action == QLatin1String("restart")) {
        return {QStringLiteral("Restart Ollama"),
                instructionLines({QStringLiteral("Stop the running server (Ctrl+C in its terminal, or quit the Ollama app),"),
                                  QStringLiteral("then start it again:"), QStringLiteral("  ollama serve"), QString(),
                                  QStringLiteral("Or, if Ollama was installed as a system service, restart it:"),
                                  QStringLiteral("  sudo systemctl restart ollama"), QString(),
                                  QStringLiteral("Then press Check Again.")})};
    }
    if (action == QLatin1String("models")) {
        return {QStringLiteral("Install a Model"),
                instructionLines({QStringLiteral("In a terminal, run:"), QStringLiteral("  ollama pull llama3.2"),
                                  QString(), QStringLiteral("Other recommended models:"),
                                  QStringLiteral("  ollama pull qwen2.5-coder:7b  (for coding)"),
                                  QStringLiteral("  ollama pull mistral  (lightweight)"), QString(),
                                  QStringLiteral("This will download the model (may take a few minutes).")})};
    }
    return {};
}
