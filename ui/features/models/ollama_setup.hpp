#pragma once
// The Ollama set-up wizard's state: the local server's status as last
// checked (loading while a check runs), shown as the wizard's panels, and
// the instructions behind its "How to" actions. Only the latest check
// decides what is shown.

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "core/presentation/from_application.hpp"
#include "core/state/async_value.hpp"
#include "features/models/ollama_setup_view.hpp"

class QJSEngine;
class QQmlEngine;

class OllamaSetup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(OllamaSetupView view READ view NOTIFY viewChanged)

public:
    // QML's one instance is the application's own.
    static OllamaSetup* create(QQmlEngine*, QJSEngine*) { return FromApplication<OllamaSetup>::forQml(); }

    // Finds out the local server's status (OllamaSetupService::getStatus).
    using StatusCheck = std::function<QCoro::Task<OllamaStatus>()>;

    // Checks once at once.
    explicit OllamaSetup(StatusCheck check, QObject* parent = nullptr);

    OllamaSetupView view() const { return describeOllamaSetup(status_); }

    // Determines the status again; the wizard shows loading meanwhile.
    Q_INVOKABLE void checkAgain();
    // The instructions behind the "start" and "models" actions, and the
    // download page's address for when no browser opens.
    Q_INVOKABLE OllamaInstructions instructions(const QString& action) const { return ollamaInstructions(action); }

signals:
    void viewChanged();

private:
    QCoro::Task<> check(quint64 request);
    void show(AsyncValue<OllamaStatus> status);

    StatusCheck check_;
    AsyncValue<OllamaStatus> status_;
    quint64 latestCheck_ = 0;
};
