#include "test_services.hpp"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/wiring/application_objects.hpp"
#include "fake_key_tester.hpp"
#include "fake_secure_key_store.hpp"
#include "recording_router_registry.hpp"
#include "wait_for_task.hpp"

namespace {

ModelService itemOf(const QString& service) {
    if (service == QStringLiteral("gemini")) {
        return ModelService::gemini;
    }
    return service == QStringLiteral("openai") ? ModelService::gpt : ModelService::claude;
}

}  // namespace

TestServices::TestServices(QObject* parent)
    : QObject(parent),
      keyStore_(std::make_shared<FakeSecureKeyStore>()),
      router_(std::make_shared<RecordingRouterRegistry>()),
      keyTester_(std::make_shared<FakeKeyTester>()) {
    AppParts& parts = applicationObjects().parts();
    parts.store.replace(std::make_shared<LocalStore>([root = storeRoot_.path()] { return root; }));
    parts.routerRegistry.replace(router_);
    parts.secureStorage.replace(std::make_shared<SecureStorageService>(keyStore_));
    parts.keyTester.replace(keyTester_);
}

TestServices::~TestServices() = default;

CallLog* TestServices::keyTests() { return &keyTester_->log; }

bool TestServices::failKeyWrites() const { return keyStore_->failWrites; }

void TestServices::setFailKeyWrites(bool fail) { keyStore_->failWrites = fail; }

QString TestServices::storedKey(const QString& service) const {
    return keyStore_->items.value(SecureStorageService::itemKey(itemOf(service)));
}

void TestServices::storeKey(const QString& service, const QString& key) {
    keyStore_->items.insert(SecureStorageService::itemKey(itemOf(service)), key);
}

void TestServices::answerKeyTest(bool works) { keyTester_->answer(works); }

void TestServices::failKeyTest(const QString& message) { keyTester_->fail(message); }

void TestServices::writeDocument(const QString& collection, const QString& id, const QVariantMap& fields) {
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact);
    applicationObjects().store()->store().set(collection, id, Json::parse(text.toStdString()));
}

bool TestServices::hasDocument(const QString& collection, const QString& id) const {
    return applicationObjects().store()->store().get(collection, id).has_value();
}

QStringList TestServices::documentIds(const QString& collection) const {
    return QDir(storeRoot_.filePath(collection)).entryList(QDir::Files, QDir::Name);
}

QStringList TestServices::routerCalls() const {
    QStringList calls;
    for (const RecordingRouterRegistry::Call& call : router_->calls()) {
        calls.append(call.function);
    }
    return calls;
}

void TestServices::reset() {
    keyStore_->items.clear();
    keyStore_->failWrites = false;
    keyTester_->log.clear();
    // Through the store, as deleting all data does, so that whatever follows
    // it (the indexes, the conversation list QML holds) hears of it; a
    // document the test writes next comes after it, not before.
    waitForTask(applicationObjects().clearStore());
}
