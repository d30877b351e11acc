#pragma once
// Fakes behind the model selection screens, parts of the application's
// objects: an in-memory key store, a recording analytics service, a local
// Ollama server (a fake HTTP server and an executable that is or is not
// there), held model lists and wizard statuses, and a record of every link
// handed to the system's browser. Declare it before the screens. Screen
// tests read the calls from `log`:
//   fakes.reset(); fakes.storeKey("claude", "sk-test")
//   compare(fakes.log.count("logServiceSwitch"), 1)

#include <QObject>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "call_log.hpp"
#include "features/models/ollama_setup_service.hpp"

class FakeSecureKeyStore;
class FakeHttpServer;
class HeldReads;
class ModelSelection;
class OllamaSetup;

class ModelFakes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CallLog* log READ log CONSTANT)

public:
    explicit ModelFakes(QObject* parent = nullptr);
    ~ModelFakes() override;

    CallLog* log() { return &log_; }

    // Fresh fakes: no key stored, Ollama with "llama3.2" selected, the
    // server installed and running with two models, the lists as the
    // services give them.
    Q_INVOKABLE void reset();

    Q_INVOKABLE void storeKey(const QString& service, const QString& apiKey);
    // The stored key, or undefined-like empty text when none.
    Q_INVOKABLE QString storedKey(const QString& service) const;
    Q_INVOKABLE void failKeyWrites(bool fail);

    // The local server: "missing", "stopped", "running" with that many
    // models, or "failing": running, its model list answered with HTTP 500.
    Q_INVOKABLE void setOllama(const QString& state, int models = 0);
    // Holds the wizard's status: "loading", or "error" with the text.
    Q_INVOKABLE void holdOllamaStatus(const QString& state, const QString& errorText = {});
    // Holds a service's model list, also when it is selected again:
    // "loading", "error", "empty", or "list" (Ollama: two installed models).
    Q_INVOKABLE void holdModels(const QString& service, const QString& state);

    // Every Qt console line since reset().
    Q_INVOKABLE QStringList consoleLines() const;

    // No web browser to open links with, until reset(): the system reports
    // every link it is asked to open as not opened.
    Q_INVOKABLE void refuseLinks();

public slots:
    // The system's handler of http and https links, while these fakes live.
    void openLink(const QUrl& url);

private:
    // The status check of the wizard and of choosing the local server: the
    // held status, else the server's.
    QCoro::Task<OllamaStatus> ollamaStatus();
    // The wizard checks again on the next turn of the event loop, as when
    // the server it checks changes.
    void checkSoon();
    void releaseHeldStatus();
    void showHeldModels();

    CallLog log_;
    std::shared_ptr<FakeSecureKeyStore> keys_;
    std::unique_ptr<FakeHttpServer> server_;
    // Checks the fake server as setOllama last described it.
    std::shared_ptr<OllamaSetupService> service_;
    std::shared_ptr<ModelSelection> selection_;
    std::shared_ptr<OllamaSetup> setup_;
    QString heldStatus_;  // "", "loading" or "error"
    QString heldError_;
    std::shared_ptr<HeldReads> heldCheck_;
    QMap<QString, QString> heldModels_;  // service -> state
};
