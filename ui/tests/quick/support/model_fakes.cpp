#include "model_fakes.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMutex>
#include <QMutexLocker>

#include "app/analytics/local_analytics_recorder.hpp"
#include "app/providers/service_providers.hpp"
#include "app/providers/app_providers.hpp"
#include "app/providers/api_key_holders.hpp"
#include "fake_http_server.hpp"
#include "fake_secure_key_store.hpp"
#include "app/providers/model_holders.hpp"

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
        : AnalyticsService(std::make_shared<LocalAnalyticsRecorder>()), log_(log) {}
    void logProviderSwitch(const QString& provider) override { log_.record(QStringLiteral("logProviderSwitch"), {provider}); }

private:
    CallLog& log_;
};

QString itemKey(const QString& service) {
    return SecureStorageService::itemKey(providerTypeNamed(service).value_or(ProviderType::gemini));
}

QByteArray modelList(int count) {
    const QByteArrayList names{"llama3.2:latest", "qwen2.5-coder:7b", "mistral:latest"};
    QByteArrayList entries;
    for (int i = 0; i < count; ++i) {
        entries.append("{\"name\":\"" + names.value(i % names.size()) + "\",\"size\":2019393189}");
    }
    return "{\"models\":[" + entries.join(',') + "]}";
}

template <class T>
void hold(const Provider<AsyncValueNotifier<T>>& provider, AsyncValue<T> value) {
    ProviderContainer& container = ProviderContainer::root();
    container.overrideWith(provider, [value](Ref&) { return std::make_shared<AsyncValueNotifier<T>>(value); });
    container.invalidate(provider);
}

}  // namespace

ModelFakes::ModelFakes(QObject* parent) : QObject(parent), keys_(std::make_shared<FakeSecureKeyStore>()) {
    ProviderContainer::root().overrideWith(secureStorageServiceHolder,
                                           [keys = keys_](Ref&) { return std::make_shared<SecureStorageService>(keys); });
    ProviderContainer::root().invalidate(secureStorageServiceHolder);
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openLink");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openLink");
    // In place before any face is made, so that none reaches a real service.
    reset();
}

ModelFakes::~ModelFakes() {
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
    keys_->items.clear();
    keys_->failWrites = false;
    ProviderContainer& container = ProviderContainer::root();
    container.overrideWith(analyticsServiceHolder,
                           [this](Ref&) { return std::make_shared<RecordingAnalytics>(log_); });
    container.overrideWith(ollamaStatusHolder, [](Ref& ref) {
        return std::make_shared<OllamaStatusNotifier>(ref.watch(ollamaSetupServiceHolder)->getStatus());
    });
    for (const ProviderBase* provider : std::initializer_list<const ProviderBase*>{&analyticsServiceHolder, &ollamaStatusHolder}) {
        container.invalidate(*provider);
    }
    // The screens hold the one selection the application has: it is set
    // back, not made anew.
    const std::shared_ptr<ModelSelection> selection = container.read(modelSelectionHolder);
    selection->selectOllama();
    selection->clearError();
    for (ProviderType service : {ProviderType::gpt, ProviderType::claude, ProviderType::gemini}) {
        hold(availableModelsHolder(service), AsyncValue<ModelCatalogue>::data(AvailableModels::forProvider(service)));
    }
    holdModels(QStringLiteral("ollama"), QStringLiteral("list"));
    setOllama(QStringLiteral("running"), 2);
}

void ModelFakes::storeKey(const QString& service, const QString& apiKey) { keys_->items.insert(itemKey(service), apiKey); }

QString ModelFakes::storedKey(const QString& service) const { return keys_->items.value(itemKey(service)); }

void ModelFakes::failKeyWrites(bool fail) { keys_->failWrites = fail; }

void ModelFakes::setOllama(const QString& state, int models) {
    server_ = std::make_unique<FakeHttpServer>();
    server_->route("/api/tags", {.status = 200, .headers = {{"Content-Type", "application/json"}},
                                 .pieces = {modelList(models)}});
    OllamaSetupService::Settings settings{
        state == QLatin1String("running") ? server_->baseUrl() : FakeHttpServer::refusingBaseUrl(),
        state == QLatin1String("missing") ? QStringList{} : QStringList{QCoreApplication::applicationFilePath()},
        QStringLiteral("false")};
    ProviderContainer& container = ProviderContainer::root();
    container.overrideWith(ollamaSetupServiceHolder,
                           [settings](Ref&) { return std::make_shared<OllamaSetupService>(settings); });
    container.invalidate(ollamaSetupServiceHolder);
}

void ModelFakes::holdOllamaStatus(const QString& state, const QString& errorText) {
    hold(ollamaStatusHolder, state == QLatin1String("error") ? AsyncValue<OllamaStatus>::failure(errorText)
                                                                : AsyncValue<OllamaStatus>::loading());
}

void ModelFakes::holdModels(const QString& service, const QString& state) {
    const ProviderType type = providerTypeNamed(service).value_or(ProviderType::ollama);
    ModelCatalogue models = type == ProviderType::ollama
                                ? ModelCatalogue{{QStringLiteral("llama3.2"), {QStringLiteral("llama3.2 (1.9 GB)"), {}, {}}},
                                                 {QStringLiteral("qwen2.5-coder:7b"),
                                                  {QStringLiteral("qwen2.5-coder:7b (4.4 GB)"), {}, {}}}}
                                : AvailableModels::forProvider(type);
    AsyncValue<ModelCatalogue> value = state == QLatin1String("loading") ? AsyncValue<ModelCatalogue>::loading()
                                       : state == QLatin1String("error")
                                           ? AsyncValue<ModelCatalogue>::failure(QStringLiteral("Exception: no answer"))
                                       : state == QLatin1String("empty") ? AsyncValue<ModelCatalogue>::data({})
                                                                         : AsyncValue<ModelCatalogue>::data(models);
    hold(type == ProviderType::ollama ? installedModelsHolder : availableModelsHolder(type), value);
}

QStringList ModelFakes::consoleLines() const {
    const QMutexLocker locker(&consoleLock());
    return console();
}

void ModelFakes::openLink(const QUrl& url) { log_.record(QStringLiteral("openLink"), {url.toString()}); }
