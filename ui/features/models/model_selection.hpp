#pragma once
// Which model service and model answer the chat, and the ways to change
// them. Every run starts with the local Ollama server and its default model; the
// choice is never persisted. A hosted service is selected only when its key
// is stored; only the latest selection takes effect, whatever it awaited
// (a key, the local server's readiness, a key being stored). A key changed
// or deleted while its service is selected is read again at once: the next
// client carries the new key, and a deleted one is never sent again.
//
// Choosing a service from a picker goes through its readiness: a local
// server that is not ready asks for the set-up wizard (ollamaSetupNeeded),
// a hosted service without a stored key asks for one (apiKeyNeeded); the
// selection is left as it was. Every picker on screen hears these; each
// names the one the choice was made in, which alone answers.
//
// It also lists the models the selected service offers (the model dialog's
// rows) and makes the client that answers for the current selection.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "core/presentation/from_application.hpp"
#include "features/models/api_keys.hpp"
#include "features/models/available_model_list_model.hpp"
#include "features/models/data/model_provider.hpp"
#include "features/models/domain/model_repository.hpp"
#include "features/models/domain/service_selection.hpp"

class QJSEngine;
class QQmlEngine;

class ModelSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The service's id (see the model service table).
    Q_PROPERTY(QString service READ service NOTIFY selectionChanged)
    Q_PROPERTY(QString model READ model NOTIFY selectionChanged)
    Q_PROPERTY(QString shortModelName READ shortModelName NOTIFY selectionChanged)
    // The last failure of an action, never carrying a key.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The models of the selected service.
    Q_PROPERTY(AvailableModelListModel* availableModels READ availableModels CONSTANT)

public:
    // QML's one instance is the application's own.
    static ModelSelection* create(QQmlEngine*, QJSEngine*) { return FromApplication<ModelSelection>::forQml(); }

    // Whether the local Ollama server is installed, running and has a model.
    using OllamaReadiness = std::function<QCoro::Task<bool>()>;

    // Makes the client that answers for a selection.
    using MakeClient = std::function<std::shared_ptr<ModelProvider>(const ServiceSelection&)>;
    // The registered client of the selected service, over its endpoint and key.
    static std::shared_ptr<ModelProvider> serviceClient(const ServiceSelection& selection);

    // installedModels lists the local server's models.
    ModelSelection(std::shared_ptr<ApiKeys> keys, OllamaReadiness ollamaReady,
                   std::shared_ptr<ModelRepository> installedModels, MakeClient makeClient = serviceClient,
                   QObject* parent = nullptr);

    const ServiceSelection& selection() const { return selection_; }
    QString service() const;
    QString model() const { return selection_.model; }
    QString shortModelName() const;
    QString errorText() const { return errorText_; }
    AvailableModelListModel* availableModels() { return &availableModels_; }

    // The client of the current selection, made once per selection and key;
    // fails with the ValidationException of an invalid configuration, and
    // with the missing-key PlainException while a hosted service has none.
    std::shared_ptr<ModelProvider> client();

    // The selection of this moment, for a send to carry.
    TakenSelection take() const { return TakenSelection{selection_, keyReadAt_}; }
    // The client that answers a send taken earlier: its service and model,
    // with the service's key as stored now (never one deleted since); fails
    // with the missing-key PlainException when a hosted service has none.
    QCoro::Task<std::shared_ptr<ModelProvider>> clientFor(TakenSelection taken);

    void selectOllama(const QString& model = defaultModel(ModelService::ollama));
    // Fail with PlainException (and leave the selection) when no key is
    // stored. One overtaken while it reads its key changes nothing and
    // reports nothing.
    QCoro::Task<> selectGemini(QString model = defaultModel(ModelService::gemini));
    QCoro::Task<> selectClaude(QString model = defaultModel(ModelService::claude));
    QCoro::Task<> selectGPT(QString model = defaultModel(ModelService::gpt));

    // Selects the service with its default model when it is ready; asker
    // is the picker the choice was made in.
    Q_INVOKABLE void chooseService(const QString& service, QObject* asker = nullptr);
    // Stores the key typed for a hosted service (trimmed), then selects the
    // service again.
    Q_INVOKABLE void storeKeyAndChoose(const QString& service, const QString& apiKey);
    // Selects a model of the current service without waiting for it and
    // announces the switch; a failure leaves the selection as it was.
    Q_INVOKABLE void chooseModel(const QString& model);
    // Forgets the last failure.
    Q_INVOKABLE void clearError();
    // Fills availableModels for the selected service from now on, and asks
    // the local server for its installed models anew (a server started late,
    // a model pulled since): the dialog that calls it at each opening lists
    // what the server holds then, as the set-up wizard counts it.
    Q_INVOKABLE void loadAvailableModels();

signals:
    void selectionChanged();
    void errorTextChanged();
    // A model was chosen in the model dialog: the service's bare name.
    void modelChosen(const QString& service);
    void ollamaSetupNeeded(QObject* asker);
    // message: the refusal's text, which names the service's key page.
    void apiKeyNeeded(QObject* asker, const QString& service, const QString& message);

private:
    void select(ServiceSelection next);
    void showAvailableModels();
    QCoro::Task<> fetchInstalledModels(quint64 read);
    void takeChangedKey(ModelService service);
    QCoro::Task<> readSelectedKey(ModelService service);
    void fail(const QString& message);
    QCoro::Task<> reportFailure(QCoro::Task<> action);
    QCoro::Task<> selectHosted(ModelService service, QString model);
    QCoro::Task<> selectModel(ModelService service, QString model);
    QCoro::Task<> choose(ModelService service, QPointer<QObject> asker);
    QCoro::Task<> storeKeyAndChoose(ModelService service, QString apiKey);

    std::shared_ptr<ApiKeys> keys_;
    OllamaReadiness ollamaReady_;
    std::shared_ptr<ModelRepository> installedModels_;
    MakeClient makeClient_;
    ServiceSelection selection_;
    std::shared_ptr<ModelProvider> client_;  // made on first use after a selection
    AvailableModelListModel availableModels_;
    bool modelsLoaded_ = false;  // loadAvailableModels was called
    // The local server's models as last read.
    std::optional<ModelCatalogue> installed_;
    bool installedFailed_ = false;
    bool readingInstalled_ = false;
    quint64 latestModelRead_ = 0;  // counts the reads of the installed models
    quint64 latestRequest_ = 0;    // counts the selection requests
    quint64 latestKeyRead_ = 0;    // counts the reads of a changed key
    // The count of changes of the selected service's key when it was read.
    quint64 keyReadAt_ = 0;
    QString errorText_;
};
