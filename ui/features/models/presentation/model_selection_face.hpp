#pragma once
// The QML face of the model selection: which service and model the next
// message goes to, and the ways to change them. Choosing a service goes
// through its readiness: a local Ollama server that is not ready asks for
// the set-up wizard (ollamaSetupNeeded), a hosted service without a stored
// key asks for one (apiKeyNeeded); the selection is left as it was. Every
// picker on screen hears these; each names the one the choice was made in,
// which alone answers.

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/presentation/followed_holder.hpp"
#include "app/providers/model_holders.hpp"

struct ModelSelectionValue {
    Q_GADGET
    QML_VALUE_TYPE(modelSelectionValue)
    // "gpt", "claude", "gemini" or "ollama".
    Q_PROPERTY(QString service MEMBER service)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString shortModelName MEMBER shortModelName)

public:
    QString service;
    QString model;
    QString shortModelName;
};

class ModelSelectionFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ModelSelectionValue state READ state NOTIFY stateChanged)

public:
    explicit ModelSelectionFace(QObject* parent = nullptr) : StateFace(parent) {}

    ModelSelectionValue state() const;

    // Selects the service with its default model when it is ready; asker
    // is the picker the choice was made in.
    Q_INVOKABLE void chooseService(const QString& service, QObject* asker = nullptr);
    // Stores the key typed for a hosted service (trimmed), then selects the
    // service again.
    Q_INVOKABLE void storeKeyAndChoose(const QString& service, const QString& apiKey);
    // Selects a model of the current service without waiting for it and
    // logs the switch; a failure leaves the selection as it was.
    Q_INVOKABLE void chooseModel(const QString& model);

signals:
    void ollamaSetupNeeded(QObject* asker);
    // message: the failure's text, which names the service's key page.
    void apiKeyNeeded(QObject* asker, const QString& service, const QString& message);

private:
    QCoro::Task<> choose(ProviderType service, QPointer<QObject> asker);
    QCoro::Task<> storeKeyAndChoose(ProviderType service, QString apiKey);
    QCoro::Task<> select(ProviderType service, std::optional<QString> model);

    FollowedHolder<ModelSelection> holder_{*this, modelSelectionHolder};
};
