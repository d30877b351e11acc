#pragma once
// The QML face of one hosted service's stored API key, for the screens that
// show or change it (the settings cards): whether a key is stored, the
// stored text to fill a masked field, and saving or deleting the key, after
// which the key holders read it again.

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/presentation/followed_holder.hpp"
#include "features/models/presentation/providers/service_key_holders.hpp"

struct ApiKeyValue {
    Q_GADGET
    QML_VALUE_TYPE(apiKeyValue)
    // "loading", "error" or "loaded".
    Q_PROPERTY(QString status MEMBER status)
    // The text form of a failed read.
    Q_PROPERTY(QString loadError MEMBER loadError)
    // A key is stored and not empty.
    Q_PROPERTY(bool hasKey MEMBER hasKey)
    // For a masked field only; never put it in a log or a message.
    Q_PROPERTY(QString storedKey MEMBER storedKey)

public:
    QString status = QStringLiteral("loading");
    QString loadError;
    bool hasKey = false;
    QString storedKey;
};

class ApiKeyFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    // "claude", "gpt" or "gemini".
    Q_PROPERTY(QString service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(ApiKeyValue state READ state NOTIFY stateChanged)

public:
    explicit ApiKeyFace(QObject* parent = nullptr) : StateFace(parent) {}

    QString service() const;
    void setService(const QString& service);
    ApiKeyValue state() const;

    // Stores the key trimmed; saved() once it is stored, else the face's error.
    Q_INVOKABLE void saveKey(const QString& apiKey);
    // deleted() once it is removed, else the face's error.
    Q_INVOKABLE void deleteKey();

signals:
    void serviceChanged();
    void saved();
    void deleted();

private:
    QCoro::Task<> save(ProviderType service, QString apiKey);
    QCoro::Task<> remove(ProviderType service);

    std::optional<ProviderType> service_;
    std::optional<FollowedHolder<ApiKeyNotifier>> holder_;
};
