#pragma once
// The models the model dialog offers for the selected service, keyed by
// model id, and how far their list has come: a hosted service's fixed list
// is there at once, the local server's installed models once it answered.

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/models/domain/available_models.hpp"

struct AvailableModelRow {
    Q_GADGET

public:
    enum class Role { modelId = Qt::UserRole, displayName, secondLine };
    Q_ENUM(Role)

    QString id;
    QString displayName;
    // The description, else the id when it differs from the display name,
    // else empty.
    QString secondLine;

    QVariant data(Role role) const;
    bool operator==(const AvailableModelRow&) const = default;
};

class AvailableModelListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the model selection")
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    explicit AvailableModelListModel(QObject* parent = nullptr);

    QString status() const { return status_; }

    // The rows stay as they were while loading or after a failure, hidden
    // behind the status.
    void showLoading();
    void showFailure();
    void show(const ModelCatalogue& models);

signals:
    void statusChanged();

private:
    void setStatus(const QString& status);

    KeyedRows<AvailableModelRow> rows_{*this};
    QString status_ = QStringLiteral("loading");
};
