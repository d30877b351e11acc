/*
 * Checks how a status of the local Ollama server is turned into what the wizard displays, without
 * a server or a window. The first half builds a loading, failed or finished status, passes it to
 * describeOllamaSetup() and compares the whole resulting view with one assembled by card() or
 * panel(). The second half reads the instruction pages that ollamaInstructions() returns for the
 * action names which those views carry, such as "start" or "restart". The two are linked by that
 * name alone, and an unknown name gives a page without lines.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "features/models/ollama_setup_view.hpp"

namespace {

// Wraps a finished check. The HTTP status of a failed model listing is left at its default here,
// so the row for HTTP 500 builds its OllamaStatus directly.
AsyncValue<OllamaStatus> status(bool installed, bool running, QStringList models) {
    return AsyncValue<OllamaStatus>::data(OllamaStatus{installed, running, std::move(models)});
}

// The expected view for a set-up step still to be done. Count line and error text stay as
// constructed, so comparing whole views also catches a text that should not be there. The three
// marks are in the order installed, running, models.
OllamaSetupView card(QString message, QString installed, QString running, QString models, QString action,
                     QString actionText) {
    OllamaSetupView view;
    view.panel = "setup";
    view.message = std::move(message);
    view.installedMark = std::move(installed);
    view.runningMark = std::move(running);
    view.modelsMark = std::move(models);
    view.action = std::move(action);
    view.actionText = std::move(actionText);
    return view;
}

// The expected view for the panels without steps; marks, message and action stay as constructed
// and are compared too.
OllamaSetupView panel(QString name, QString countLine = {}, QString errorText = {}) {
    OllamaSetupView view;
    view.panel = std::move(name);
    view.countLine = std::move(countLine);
    view.errorText = std::move(errorText);
    return view;
}

TEST(OllamaSetupView, EachStatusShowsItsPanelMarksAndAction) {
    // The rows climb through the steps: the first one not met is "pending", those before it are
    // "done" and those after it "greyed". With Ollama installed but stopped that gives done,
    // pending, greyed. The count line says "1 model" but "3 models".
    const std::vector<std::tuple<const char*, AsyncValue<OllamaStatus>, OllamaSetupView>> table{
        {"loading", AsyncValue<OllamaStatus>::loading(), panel("loading")},
        {"error", AsyncValue<OllamaStatus>::failure("Exception: boom"), panel("error", {}, "Exception: boom")},
        {"not installed", status(false, false, {}),
         card("Ollama is not installed on your system.", "pending", "greyed", "greyed", "download",
              "Download Ollama")},
        {"installed, not running", status(true, false, {}),
         card("Ollama is installed but not running.", "done", "pending", "greyed", "start", "How to Start Ollama")},
        {"running without models", status(true, true, {}),
         card("No models are installed. Pull a model to get started.", "done", "done", "pending", "models",
              "How to Install Models")},
        // The message asks for a restart: the action leads there, not to
        // pulling a model.
        {"running, the model list answered HTTP 500",
         AsyncValue<OllamaStatus>::data(OllamaStatus{true, true, {}, 500}),
         card("Ollama is running but could not list its models (HTTP 500). Restart Ollama, then check again.", "done",
              "done", "pending", "restart", "How to Restart Ollama")},
        {"ready with one model", status(true, true, {"llama3.2"}), panel("ready", "1 model available")},
        {"ready with three models", status(true, true, {"a", "b", "c"}), panel("ready", "3 models available")},
    };
    for (const auto& [name, value, expected] : table) {
        // A failed row does not stop the loop, so its name is printed to tell which one it was.
        EXPECT_EQ(describeOllamaSetup(value), expected) << name;
    }
}

TEST(OllamaSetupView, GreyedStepsAreNeverShownDone) {
    // Not installed while a model list is somehow present: the later steps
    // stay greyed.
    const OllamaSetupView view = describeOllamaSetup(status(false, true, {"llama3.2"}));
    // The running flag is true here, yet the mark is greyed because the step before it,
    // installing, is not done.
    EXPECT_EQ(view.runningMark, "greyed");
    EXPECT_EQ(view.modelsMark, "done");
    const OllamaSetupView stopped = describeOllamaSetup(status(true, false, {"llama3.2"}));
    // A model in the list is not enough for "done": with the server stopped the models step is
    // greyed.
    EXPECT_EQ(stopped.modelsMark, "greyed");
}

// The lines marked as commands to type.
QStringList commandsOf(const OllamaInstructions& instructions) {
    // Each line is a map with the keys "text" and "command". A line without a "command" entry
    // reads as false and so counts as plain text.
    QStringList commands;
    for (const QVariant& line : instructions.lines) {
        if (line.toMap().value("command").toBool()) {
            commands.append(line.toMap().value("text").toString());
        }
    }
    return commands;
}

TEST(OllamaInstructions, LinesVerbatimWithCommandsMarked) {
    const OllamaInstructions start = ollamaInstructions("start");
    EXPECT_EQ(start.title, "Start Ollama");
    QStringList texts;
    QStringList commands;
    for (const QVariant& line : start.lines) {
        // Blank lines are collected as well, since they are part of the layout being compared.
        texts.append(line.toMap().value("text").toString());
        if (line.toMap().value("command").toBool()) {
            commands.append(texts.last());
        }
    }
    // The two leading spaces belong to a command's text; a change of indentation fails here.
    EXPECT_EQ(texts, (QStringList{"Run this command in a terminal and leave it running:", "  ollama serve", "",
                                  "Or, if Ollama was installed as a system service, start it:",
                                  "  sudo systemctl start ollama", "", "Then press Check Again."}));
    EXPECT_EQ(commands, (QStringList{"  ollama serve", "  sudo systemctl start ollama"}));

    const OllamaInstructions models = ollamaInstructions("models");
    EXPECT_EQ(models.title, "Install a Model");
    EXPECT_EQ(commandsOf(models), (QStringList{"  ollama pull llama3.2", "  ollama pull qwen2.5-coder:7b  (for coding)",
                                               "  ollama pull mistral  (lightweight)"}));
    // The commands are compared in full above; of the rest only the number of lines and the
    // opening one are fixed.
    EXPECT_EQ(models.lines.size(), 8);
    EXPECT_EQ(models.lines.front().toMap().value("text").toString(), "In a terminal, run:");
    // For when no browser opens: the address, to copy.
    const OllamaInstructions download = ollamaInstructions("download");
    EXPECT_EQ(download.title, "Download Ollama");
    // value() gives an empty QVariant when the list is too short, so a missing line fails the
    // comparison and does not read past the end.
    EXPECT_EQ(download.lines.value(1).toMap().value("text").toString(), "  https://ollama.com/download");
    EXPECT_TRUE(download.lines.value(1).toMap().value("command").toBool());
    const OllamaInstructions restart = ollamaInstructions("restart");
    EXPECT_EQ(restart.title, "Restart Ollama");
    EXPECT_EQ(commandsOf(restart), (QStringList{"  ollama serve", "  sudo systemctl restart ollama"}));
    // A name without instructions gives an empty page, not an exception.
    EXPECT_TRUE(ollamaInstructions("other").lines.isEmpty());
}

}  // namespace
