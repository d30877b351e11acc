#pragma once
// The hosted services' API keys in the platform's keyring, for every screen
// that reads, changes or tries one. Every change goes through here, so that
// whoever shows a key hears keyChanged and reads it again; a failed write
// changes nothing and announces nothing. Ollama has no key.

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>
#include <optional>

#include "core/presentation/from_application.hpp"
#include "features/models/api_key_tester.hpp"
#include "features/models/data/secure_storage_service.hpp"

class QJSEngine;
class QQmlEngine;

class ApiKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // QML's one instance is the application's own.
    static ApiKeys* create(QQmlEngine*, QJSEngine*) { return FromApplication<ApiKeys>::forQml(); }

    ApiKeys(std::shared_ptr<SecureStorageService> storage, std::shared_ptr<ApiKeyTester> tester,
            QObject* parent = nullptr);

    // The stored text, or none; a keyring failure raises.
    QCoro::Task<std::optional<QString>> read(ModelService service);
    // Stores the text unchanged; a failure is printed and raised again.
    QCoro::Task<> store(ModelService service, QString apiKey);
    QCoro::Task<> remove(ModelService service);
    // Whether the service accepts the key (see ApiKeyTester).
    QCoro::Task<bool> test(ModelService service, QString apiKey);

    // How many times the service's key has been stored or deleted: a key
    // read when it was n is still the stored one while it is n.
    quint64 changes(ModelService service) const;
    // The key a request made now carries: known, read when the count of
    // changes was knownAt, while it has not changed since; otherwise the
    // stored one, read anew. None when no key is stored.
    QCoro::Task<std::optional<QString>> current(ModelService service, std::optional<QString> known, quint64 knownAt);

signals:
    void keyChanged(ModelService service);

private:
    void changed(ModelService service);

    std::map<ModelService, quint64> changes_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<ApiKeyTester> tester_;
};
