#pragma once
// The QML face of the local Ollama server's status, for the set-up wizard.

#include <QtQml/qqmlregistration.h>

#include "app/providers/service_providers.hpp"
#include "core/presentation/followed_holder.hpp"
#include "features/models/presentation/ollama_setup_view.hpp"

class OllamaSetupFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(OllamaSetupView state READ state NOTIFY stateChanged)

public:
    explicit OllamaSetupFace(QObject* parent = nullptr) : StateFace(parent) {}

    OllamaSetupView state() const;

    // Determines the status again; the wizard shows loading meanwhile.
    Q_INVOKABLE void checkAgain();
    // The instructions behind the "start" and "models" actions.
    Q_INVOKABLE OllamaInstructions instructions(const QString& action) const { return ollamaInstructions(action); }

private:
    FollowedHolder<OllamaStatusNotifier> holder_{*this, ollamaStatusHolder};
};
