#include "features/models/ollama_setup_service.hpp"

#include <QCoroProcess>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <exception>

#include "features/models/data/ollama_model_list.hpp"
#include "features/models/data/service_client.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/data/whole_answer.hpp"

namespace {

constexpr int limitMs = 3000;

using Settings = OllamaSetupService::Settings;
using Client = std::shared_ptr<QNetworkAccessManager>;

// The checks below take what they need by value and never reach back into the
// service: a status check may still be running when the service is gone.

// What the server said to GET /api/tags: nothing (no answer in time), a
// status other than 200, or the model list's body.
QCoro::Task<WholeAnswer> fetchModelList(QString baseUrl, Client client) {
    co_return co_await wholeAnswer(requestModelList(*client, baseUrl, std::chrono::milliseconds(limitMs)));
}

// The names (without ":latest") in the body of an answer with status 200;
// none when it cannot be read.
QStringList modelNamesIn(const QByteArray& body) {
    QStringList names;
    try {
        for (const ListedModel& model : readModelList(body).models) {
            names.append(model.shortName());
        }
    } catch (const std::exception&) {
        return {};
    }
    return names;
}

QCoro::Task<bool> installedWith(Settings settings) {
    for (const QString& path : settings.executablePaths) {
        if (QFileInfo::exists(path)) {
            co_return true;
        }
    }
    QProcess lookup;
    lookup.setProgram(settings.commandLookup);
    lookup.setArguments({QStringLiteral("ollama")});
    if (!co_await qCoro(lookup).start(QIODevice::ReadOnly, std::chrono::milliseconds(limitMs))) {
        co_return false;
    }
    if (!co_await qCoro(lookup).waitForFinished(std::chrono::milliseconds(limitMs))) {
        lookup.kill();
        lookup.waitForFinished();
        co_return false;
    }
    co_return lookup.exitStatus() == QProcess::NormalExit && lookup.exitCode() == 0 &&
        !lookup.readAllStandardOutput().isEmpty();
}

QCoro::Task<bool> runningWith(QString baseUrl, Client client) {
    const WholeAnswer answer = co_await fetchModelList(std::move(baseUrl), std::move(client));
    co_return answer.status.has_value();
}

QCoro::Task<QStringList> modelsWith(QString baseUrl, Client client) {
    const WholeAnswer answer = co_await fetchModelList(std::move(baseUrl), std::move(client));
    co_return answer.status == 200 ? modelNamesIn(answer.body) : QStringList{};
}

// The server is asked first: one that answers is installed, wherever its
// program lives (a container, a service account, another prefix) and whether
// or not it is on this application's PATH. Only a silent server leaves the
// question of whether the program is there at all.
QCoro::Task<OllamaStatus> statusWith(Settings settings, Client client) {
    const WholeAnswer answer = co_await fetchModelList(settings.baseUrl, client);
    if (answer.status == 200) {
        co_return OllamaStatus{true, true, modelNamesIn(answer.body)};
    }
    if (answer.status) {
        co_return OllamaStatus{true, true, {}, *answer.status};
    }
    co_return OllamaStatus{co_await installedWith(settings), false, {}};
}

}  // namespace

QString OllamaStatus::errorMessage() const {
    if (!isInstalled) {
        return QStringLiteral("Ollama is not installed on your system.");
    }
    if (!isRunning) {
        return QStringLiteral("Ollama is installed but not running.");
    }
    if (modelListStatus != 0) {
        return QStringLiteral("Ollama is running but could not list its models (HTTP %1). Restart Ollama, then "
                              "check again.")
            .arg(modelListStatus);
    }
    if (models.isEmpty()) {
        return QStringLiteral("No models are installed. Pull a model to get started.");
    }
    return {};
}

OllamaSetupService::Settings OllamaSetupService::defaultSettings() {
    return {ServiceEndpoints::ollamaBaseUrl(),
            {QStringLiteral("/usr/local/bin/ollama"), QStringLiteral("/opt/homebrew/bin/ollama"),
             QStringLiteral("/usr/bin/ollama")},
            QStringLiteral("which")};
}

OllamaSetupService::OllamaSetupService(Settings settings)
    : settings_(std::move(settings)), client_(makeServiceClient()) {}

QCoro::Task<OllamaStatus> OllamaSetupService::getStatus() { return statusWith(settings_, client_); }

QCoro::Task<bool> OllamaSetupService::isOllamaInstalled() { return installedWith(settings_); }

QCoro::Task<bool> OllamaSetupService::isOllamaRunning() { return runningWith(settings_.baseUrl, client_); }

QCoro::Task<QStringList> OllamaSetupService::getInstalledModels() { return modelsWith(settings_.baseUrl, client_); }
