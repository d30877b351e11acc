#pragma once
// The QML face of the models offered for one service: the fixed list of a
// hosted service or the models installed on the local Ollama server.

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "app/providers/model_holders.hpp"

class AvailableModelsFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    // "gpt", "claude", "gemini" or "ollama".
    Q_PROPERTY(QString service READ service WRITE setService NOTIFY serviceChanged)
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    // Rows keyed by model id: displayName, and secondLine (the description,
    // else the id when it differs from the display name, else empty).
    Q_PROPERTY(KeyedListModel* models READ models CONSTANT)

public:
    explicit AvailableModelsFace(QObject* parent = nullptr);

    QString service() const { return service_; }
    void setService(const QString& service);
    QString status() const;
    KeyedListModel* models() { return &models_; }

signals:
    void serviceChanged();

private:
    void showRows();

    QString service_;
    std::optional<FollowedHolder<ModelListNotifier>> holder_;
    KeyedListModel models_{{"displayName", "secondLine"}};
};
