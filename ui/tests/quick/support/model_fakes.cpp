#include "model_fakes.hpp"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDesktopServices>
#include <QMutex>
#include <QMutexLocker>

#include "app/analytics/local_analytics_recorder.hpp"
#include "app/wiring/application_objects.hpp"
#include "fake_http_server.hpp"
#include "fake_secure_key_store.hpp"

namespace {

// Workers of the store and the native core log too, so every touch of the
// lines holds the lock.
QMutex& consoleLock() {
    static QMutex lock;
    return lock;
}

QStringList& console() {
    static QStringList lines;
    return lines;
}

QtMessageHandler& testLogHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void captureConsole(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        const QMutexLocker locker(&consoleLock());
        console().append(message);
    }
    if (testLogHandler() != nullptr) {
        testLogHandler()(type, context, message);
    }
}

class RecordingAnalytics : public AnalyticsService {
public:
    explicit RecordingAnalytics(CallLog& log)
        : AnalyticsService(std::make_shared<LocalAnalyticsRecorder>()), log_(&log) {}
    void logServiceSwitch(const QString& provider) override {
        if (log_) {
            log_->record(QStringLiteral("logServiceSwitch"), {provider});
        }
    }

private:
    // The fakes' log, gone with them; the application's objects outlive them.
    QPointer<CallLog> log_;
};

QString itemKey(const QString& service) {
    return SecureStorageService::itemKey(serviceNamed(service).value_or(ModelService::gemini));
}

QByteArray modelList(int count) {
    const QByteArrayList names{"llama3.2:latest", "qwen2.5-coder:7b", "mistral:latest"};
    QByteArrayList entries;
    for (int i = 0; i < count; ++i) {
        entries.append("{\"name\":\"" + names.value(i % names.size()) + "\",\"size\":2019393189}");
    }
    return "{\"models\":[" + entries.join(',') + "]}";
}

// The local server's models: two, listed at once.
InstalledModels twoInstalled() {
    return {{QStringLiteral("llama3.2"), QStringLiteral("llama3.2 (1.9 GB)")},
            {QStringLiteral("qwen2.5-coder:7b"), QStringLiteral("qwen2.5-coder:7b (4.4 GB)")}};
}

class TwoInstalledModels : public ModelRepository {
public:
    QCoro::Task<InstalledModels> fetchOllamaModels(QString) override { co_return twoInstalled(); }
};

// A check that ends only when released, and then says nothing more.
QCoro::Task<OllamaStatus> heldUntilReleased(std::shared_ptr<HeldReads> held) {
    co_await qCoro(held.get(), &HeldReads::released);
    co_return OllamaStatus{};
}

// What a check finds once the fakes are gone: no server.
QCoro::Task<OllamaStatus> nothingFound() { co_return OllamaStatus{}; }

// A check that fails with exactly this text.
QCoro::Task<OllamaStatus> failedWith(QString text) {
    throw std::runtime_error(text.toStdString());
    co_return OllamaStatus{};
}

}  // namespace

ModelFakes::ModelFakes(QObject* parent)
    : QObject(parent), keys_(std::make_shared<FakeSecureKeyStore>()), heldCheck_(std::make_shared<HeldReads>()) {
    AppObjects& objects = applicationObjects();
    AppParts& parts = objects.parts();
    parts.secureStorage.replace(std::make_shared<SecureStorageService>(keys_));
    parts.modelRepository.replace(std::make_shared<TwoInstalledModels>());
    parts.ollamaStatus.replace([self = QPointer<ModelFakes>(this)] { return self ? self->ollamaStatus() : nothingFound(); });
    parts.analytics.replace(std::make_shared<RecordingAnalytics>(log_));
    // The screens hold the one selection and wizard state the application
    // has: they are set back, not made anew.
    selection_ = objects.modelSelection();
    setup_ = objects.ollamaSetup();
    connect(selection_.get(), &ModelSelection::selectionChanged, this, &ModelFakes::showHeldModels);
    // In place before any screen is made, so that none reaches a real service.
    reset();
}

ModelFakes::~ModelFakes() {
    releaseHeldStatus();
    qInstallMessageHandler(testLogHandler());
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void ModelFakes::reset() {
    log_.clear();
    {
        const QMutexLocker locker(&consoleLock());
        console().clear();
    }
    // The test runner installs its own handler for each test; capture in front of it.
    const QtMessageHandler previous = qInstallMessageHandler(&captureConsole);
    if (previous != &captureConsole) {
        testLogHandler() = previous;
    }
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openLink");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openLink");
    keys_->items.clear();
    keys_->failWrites = false;
    heldModels_.clear();
    selection_->selectOllama();
    selection_->clearError();
    // The installed models are listed once, now, so that what a test holds
    // afterwards stays.
    selection_->loadAvailableModels();
    setOllama(QStringLiteral("running"), 2);
}

void ModelFakes::storeKey(const QString& service, const QString& apiKey) { keys_->items.insert(itemKey(service), apiKey); }

QString ModelFakes::storedKey(const QString& service) const { return keys_->items.value(itemKey(service)); }

void ModelFakes::failKeyWrites(bool fail) { keys_->failWrites = fail; }

void ModelFakes::setOllama(const QString& state, int models) {
    const bool failing = state == QLatin1String("failing");
    server_ = std::make_unique<FakeHttpServer>();
    server_->route("/api/tags", {.status = failing ? 500 : 200, .headers = {{"Content-Type", "application/json"}},
                                 .pieces = {failing ? QByteArray(R"({"error":"model list unreadable"})")
                                                    : modelList(models)}});
    const bool answers = failing || state == QLatin1String("running");
    OllamaSetupService::Settings settings{
        answers ? server_->baseUrl() : FakeHttpServer::refusingBaseUrl(),
        state == QLatin1String("missing") ? QStringList{} : QStringList{QCoreApplication::applicationFilePath()},
        QStringLiteral("false")};
    service_ = std::make_shared<OllamaSetupService>(settings);
    releaseHeldStatus();
    heldStatus_.clear();
    checkSoon();
}

void ModelFakes::holdOllamaStatus(const QString& state, const QString& errorText) {
    releaseHeldStatus();
    heldStatus_ = state == QLatin1String("error") ? state : QStringLiteral("loading");
    heldError_ = errorText;
    checkSoon();
}

QCoro::Task<OllamaStatus> ModelFakes::ollamaStatus() {
    if (heldStatus_ == QLatin1String("loading")) {
        return heldUntilReleased(heldCheck_);
    }
    if (heldStatus_ == QLatin1String("error")) {
        return failedWith(heldError_);
    }
    // No server is described before the first setOllama.
    return service_ ? service_->getStatus() : nothingFound();
}

void ModelFakes::checkSoon() {
    QMetaObject::invokeMethod(setup_.get(), &OllamaSetup::checkAgain, Qt::QueuedConnection);
}

void ModelFakes::releaseHeldStatus() { emit heldCheck_->released(); }

void ModelFakes::holdModels(const QString& service, const QString& state) {
    heldModels_.insert(service, state);
    showHeldModels();
}

void ModelFakes::showHeldModels() {
    const QString service = selection_->service();
    if (!heldModels_.contains(service)) {
        return;
    }
    const QString state = heldModels_.value(service);
    AvailableModelListModel* models = selection_->availableModels();
    if (state == QLatin1String("loading")) {
        models->showLoading();
    } else if (state == QLatin1String("error")) {
        models->showFailure();
    } else if (state == QLatin1String("empty")) {
        models->show({});
    } else if (service == QLatin1String("ollama")) {
        ModelCatalogue installed;
        for (const auto& [name, text] : twoInstalled()) {
            installed.emplace_back(name, ModelInfo{text, std::nullopt, std::nullopt});
        }
        models->show(installed);
    } else {
        models->show(AvailableModels::forService(*serviceNamed(service)));
    }
}

QStringList ModelFakes::consoleLines() const {
    const QMutexLocker locker(&consoleLock());
    return console();
}

void ModelFakes::refuseLinks() {
    // A handler the system cannot call: it reports the link as not opened.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "noBrowser");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "noBrowser");
}

void ModelFakes::openLink(const QUrl& url) { log_.record(QStringLiteral("openLink"), {url.toString()}); }
