#pragma once
// The outside services of the settings and home screens, replaced for a
// screen test: the document store on a temporary directory, the native
// router's registry recorded, the secure key store in memory, and the key
// connection test answered by the test. Declare it first in a test file and
// create the screens afterwards, so that the replacements are in place
// before anything uses the services.
//   TestServices { id: services }
//   services.storeKey("claude", "sk-ant-1"); services.answerKeyTest(true)

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "call_log.hpp"

class FakeSecureKeyStore;
class RecordingRouterRegistry;
class FakeKeyTester;

class TestServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CallLog* keyTests READ keyTests CONSTANT)
    Q_PROPERTY(bool failKeyWrites READ failKeyWrites WRITE setFailKeyWrites)

public:
    explicit TestServices(QObject* parent = nullptr);
    ~TestServices() override;

    CallLog* keyTests();
    bool failKeyWrites() const;
    void setFailKeyWrites(bool fail);

    // Keys by service: "claude", "gemini" or "openai".
    Q_INVOKABLE QString storedKey(const QString& service) const;
    Q_INVOKABLE void storeKey(const QString& service, const QString& key);
    // Ends the oldest running key test with this answer, or with a failure.
    Q_INVOKABLE void answerKeyTest(bool works);
    Q_INVOKABLE void failKeyTest(const QString& message);

    // The document store.
    Q_INVOKABLE void writeDocument(const QString& collection, const QString& id, const QVariantMap& fields);
    Q_INVOKABLE bool hasDocument(const QString& collection, const QString& id) const;
    // The ids of the documents of a collection, sorted.
    Q_INVOKABLE QStringList documentIds(const QString& collection) const;
    // What the native router was asked ("clear", "push").
    Q_INVOKABLE QStringList routerCalls() const;

    // Forgets keys, documents and key tests (router calls are kept).
    Q_INVOKABLE void reset();

private:
    QTemporaryDir storeRoot_;
    std::shared_ptr<FakeSecureKeyStore> keyStore_;
    std::shared_ptr<RecordingRouterRegistry> router_;
    std::shared_ptr<FakeKeyTester> keyTester_;
};
