#pragma once
// The model feature's objects as singletons of the QML module: the model
// selection, the API keys, the Ollama set-up wizard's state and the
// connectivity, each the application's one instance; the model service
// table as the screens read it; the list model of the
// available models the selection hands out; and the wizard's view values.

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "features/models/api_keys.hpp"
#include "features/models/connectivity.hpp"
#include "features/models/model_selection.hpp"
#include "features/models/model_services.hpp"
#include "features/models/ollama_setup.hpp"
#include "features/models/ollama_setup_view.hpp"

struct ModelSelectionForeign {
    Q_GADGET
    QML_FOREIGN(ModelSelection)
    QML_NAMED_ELEMENT(ModelSelection)
    QML_SINGLETON

public:
    static ModelSelection* create(QQmlEngine*, QJSEngine*);
};

struct ApiKeysForeign {
    Q_GADGET
    QML_FOREIGN(ApiKeys)
    QML_NAMED_ELEMENT(ApiKeys)
    QML_SINGLETON

public:
    static ApiKeys* create(QQmlEngine*, QJSEngine*);
};

struct OllamaSetupForeign {
    Q_GADGET
    QML_FOREIGN(OllamaSetup)
    QML_NAMED_ELEMENT(OllamaSetup)
    QML_SINGLETON

public:
    static OllamaSetup* create(QQmlEngine*, QJSEngine*);
};

struct ConnectivityForeign {
    Q_GADGET
    QML_FOREIGN(Connectivity)
    QML_NAMED_ELEMENT(Connectivity)
    QML_SINGLETON

public:
    static Connectivity* create(QQmlEngine*, QJSEngine*);
};

struct ModelServicesForeign {
    Q_GADGET
    QML_FOREIGN(ModelServices)
    QML_NAMED_ELEMENT(ModelServices)
    QML_SINGLETON
};

struct AvailableModelListModelForeign {
    Q_GADGET
    QML_FOREIGN(AvailableModelListModel)
    QML_NAMED_ELEMENT(AvailableModelListModel)
    QML_UNCREATABLE("given by the model selection")
};

struct OllamaSetupViewForeign {
    Q_GADGET
    QML_FOREIGN(OllamaSetupView)
    QML_VALUE_TYPE(ollamaSetupView)
};

struct OllamaInstructionsForeign {
    Q_GADGET
    QML_FOREIGN(OllamaInstructions)
    QML_VALUE_TYPE(ollamaInstructions)
};
