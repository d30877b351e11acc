#pragma once
// What the Ollama set-up wizard shows for a status: which panel, the
// checklist marks, the message, and the action the first missing step calls
// for; and the instructions behind the two "How to" actions.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/async_value.hpp"
#include "features/models/ollama_setup_service.hpp"

struct OllamaSetupView {
    Q_GADGET
    QML_VALUE_TYPE(ollamaSetupView)
    // "loading", "error", "ready" or "setup".
    Q_PROPERTY(QString panel MEMBER panel)
    Q_PROPERTY(QString errorText MEMBER errorText)
    // "1 model available", "3 models available".
    Q_PROPERTY(QString countLine MEMBER countLine)
    Q_PROPERTY(QString message MEMBER message)
    // Each checklist row: "done", "pending" or "greyed".
    Q_PROPERTY(QString installedMark MEMBER installedMark)
    Q_PROPERTY(QString runningMark MEMBER runningMark)
    Q_PROPERTY(QString modelsMark MEMBER modelsMark)
    // "download", "start", "restart" or "models", with its button text.
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(QString actionText MEMBER actionText)

public:
    QString panel = QStringLiteral("loading");
    QString errorText;
    QString countLine;
    QString message;
    QString installedMark;
    QString runningMark;
    QString modelsMark;
    QString action;
    QString actionText;

    bool operator==(const OllamaSetupView&) const = default;
};

struct OllamaInstructions {
    Q_GADGET
    QML_VALUE_TYPE(ollamaInstructions)
    Q_PROPERTY(QString title MEMBER title)
    // {text, command}: each line as written; command lines are indented by
    // two spaces and are set in a monospace font.
    Q_PROPERTY(QVariantList lines MEMBER lines)

public:
    QString title;
    QVariantList lines;
};

OllamaSetupView describeOllamaSetup(const AsyncValue<OllamaStatus>& status);

// The instructions of the "start", "restart", "models" or "download" action
// (the last for when no browser opens); empty otherwise.
OllamaInstructions ollamaInstructions(const QString& action);
