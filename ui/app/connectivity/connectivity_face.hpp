#pragma once
// The offline banner's face: whether the computer is online (undefined
// until the first connectivity result), whether the local Ollama server is
// the selected service, and the switch to it. While a face exists the
// connectivity service keeps probing.

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/providers/service_providers.hpp"
#include "core/presentation/followed_holder.hpp"
#include "app/providers/model_holders.hpp"

class ConnectivityFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(Connectivity)
    Q_PROPERTY(QVariant online READ online NOTIFY stateChanged)
    Q_PROPERTY(bool ollamaSelected READ ollamaSelected NOTIFY stateChanged)

public:
    explicit ConnectivityFace(ProviderContainer& container = ProviderContainer::root());

    QVariant online() const;
    bool ollamaSelected() const;

    // The local server with its default model.
    Q_INVOKABLE void selectOllama();

private:
    FollowedHolder<OnlineStateNotifier> online_;
    FollowedHolder<ModelSelection> selection_;
};
