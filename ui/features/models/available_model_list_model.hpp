#pragma once
// The models the model dialog offers for the selected service, keyed by
// model id, and how far their list has come: a hosted service's fixed list
// is there at once, the local server's installed models once it answered.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "features/models/domain/available_models.hpp"

class AvailableModelListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the model selection")
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    // secondLine: the description, else the id when it differs from the
    // display name, else empty.
    enum Role { ModelIdRole = Qt::UserRole, DisplayNameRole, SecondLineRole };
    Q_ENUM(Role)

    explicit AvailableModelListModel(QObject* parent = nullptr);

    QString status() const { return status_; }

    // The rows stay as they were while loading or after a failure, hidden
    // behind the status.
    void showLoading();
    void showFailure();
    void show(const ModelCatalogue& models);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void statusChanged();

private:
    struct Row {
        QString id;
        QString displayName;
        QString secondLine;

        bool operator==(const Row&) const = default;
    };

    template <class M, class R>
    friend void replaceByKey(M&, std::vector<R>&, std::vector<R>);

    void setStatus(const QString& status);

    std::vector<Row> rows_;
    QString status_ = QStringLiteral("loading");
};
