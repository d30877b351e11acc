#pragma once
// One service's API-key card: the field's text, the connection test and its
// result, saving and deleting the stored key, and which buttons and status
// the card shows. A key is saved only after a test of exactly that text has
// passed; editing the text forgets a passed test. The stored key fills an
// empty field until the user edits it, and again whenever the key changes
// (here or elsewhere). No error text carries the key.
//   ApiKeyCard { keys: ApiKeys; service: modelData }  // a hosted service's id

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "features/models/api_keys.hpp"
#include "features/settings/api_key_service.hpp"

class ApiKeyCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ApiKeys* keys READ keys WRITE setKeys NOTIFY keysChanged)
    // A hosted service's id (see the model service table); any other text
    // leaves the card's service as it was.
    Q_PROPERTY(QString service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(QString title READ title NOTIFY serviceChanged)
    Q_PROPERTY(QString keyPageLine READ keyPageLine NOTIFY serviceChanged)
    Q_PROPERTY(bool keyPageLineBelow READ keyPageLineBelow NOTIFY serviceChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY serviceChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY serviceChanged)
    Q_PROPERTY(QColor color READ color NOTIFY serviceChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY serviceChanged)
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY serviceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY cardChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY cardChanged)
    Q_PROPERTY(bool keyStored READ keyStored NOTIFY cardChanged)
    Q_PROPERTY(QString text READ text NOTIFY cardChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY cardChanged)
    Q_PROPERTY(bool testPassed READ testPassed NOTIFY cardChanged)
    Q_PROPERTY(bool canTest READ canTest NOTIFY cardChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY cardChanged)
    Q_PROPERTY(Status status READ status NOTIFY cardChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY cardChanged)

public:
    enum Status { NoStatus, TestPassed, TestFailed, Configured };
    Q_ENUM(Status)

    explicit ApiKeyCard(QObject* parent = nullptr);

    ApiKeys* keys() const { return keys_; }
    void setKeys(ApiKeys* keys);
    QString service() const { return serviceId(service_); }
    void setService(const QString& id);
    QString title() const { return spec().title; }
    QString keyPageLine() const { return spec().keyPageLine; }
    bool keyPageLineBelow() const { return spec().keyPageLineBelow; }
    QString hint() const { return spec().hint; }
    QString iconName() const { return spec().iconName; }
    QColor color() const { return QColor::fromRgb(modelService(service_).colour); }
    QString deleteTitle() const { return spec().deleteTitle; }
    QString deleteText() const { return spec().deleteText; }

    bool loading() const { return loading_; }
    QString loadError() const { return loadError_; }
    bool keyStored() const { return storedKey_ && !storedKey_->isEmpty(); }
    QString text() const { return text_; }
    bool testing() const { return testing_; }
    bool testPassed() const { return testResult_ == true; }
    bool canTest() const { return !text_.isEmpty() && !testing_; }
    bool canSave() const { return !text_.isEmpty() && testPassed(); }
    Status status() const;
    QString statusText() const;

    // The user typed or cleared the field.
    Q_INVOKABLE void edit(const QString& text);
    Q_INVOKABLE void testConnection();
    Q_INVOKABLE void saveKey();
    // Deletes the stored key; the card asks the user first.
    Q_INVOKABLE void deleteKey();

signals:
    void keysChanged();
    void serviceChanged();
    void cardChanged();
    // What the card reports in a snack bar.
    void saved(const QString& message);
    void saveFailed(const QString& message);
    void deleted(const QString& message);
    void deleteFailed(const QString& message);

private:
    const ApiKeyService& spec() const;
    void load();
    QCoro::Task<> readStoredKey();
    void fillFromStore();
    QCoro::Task<> runTest(QString key);
    QCoro::Task<> runSave(QString key);
    QCoro::Task<> runDelete();

    QPointer<ApiKeys> keys_;
    ModelService service_ = ModelService::claude;
    bool loading_ = true;
    int loadRun_ = 0;
    QString loadError_;
    std::optional<QString> storedKey_;
    QString text_;
    bool editing_ = false;
    bool testing_ = false;
    int testRun_ = 0;
    std::optional<bool> testResult_;
    QString testError_;
};
