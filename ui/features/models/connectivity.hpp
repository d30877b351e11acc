#pragma once
// What the offline banner shows: whether the computer is online (undefined
// until the first probe reports a change; the machine counts as online until
// then), whether the local Ollama server is the selected service, and the
// switch to it. It probes from its creation until it goes.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/presentation/from_application.hpp"
#include "core/services/connectivity_service.hpp"
#include "features/models/model_selection.hpp"

class QJSEngine;
class QQmlEngine;

class Connectivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariant online READ online NOTIFY onlineChanged)
    Q_PROPERTY(bool ollamaSelected READ ollamaSelected NOTIFY ollamaSelectedChanged)

public:
    // QML's one instance is the application's own.
    static Connectivity* create(QQmlEngine*, QJSEngine*) { return FromApplication<Connectivity>::forQml(); }

    Connectivity(std::shared_ptr<ConnectivityProbe> probe, std::shared_ptr<ModelSelection> selection,
                 QObject* parent = nullptr);

    QVariant online() const { return online_ ? QVariant(*online_) : QVariant(); }
    bool ollamaSelected() const;

    // The local server with its default model.
    Q_INVOKABLE void selectOllama();

signals:
    void onlineChanged();
    void ollamaSelectedChanged();

private:
    std::shared_ptr<ModelSelection> selection_;
    ConnectivityService service_;
    std::optional<bool> online_;
};
