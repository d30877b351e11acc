#pragma once
// A list model whose rows are keyed by id, with their values by position;
// setRows replaces them by key (keyed_diff.hpp).
//
// Every row has a "key" role (its id; QML reserves "id") and the roles named
// at construction, in order.

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

struct KeyedRow {
    QString id;
    QVariantList values;  // one per role name, in order

    bool operator==(const KeyedRow&) const = default;
};

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit KeyedListModel(QByteArrayList roleNames, QObject* parent = nullptr);

    void setRows(std::vector<KeyedRow> rows);
    // Changes one row in place, when a row with that id is shown.
    void updateRow(const KeyedRow& row);

    const std::vector<KeyedRow>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }
    // The row index of an id, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    template <class M, class R>
    friend void replaceByKey(M&, std::vector<R>&, std::vector<R>);

    QByteArrayList roleNames_;
    std::vector<KeyedRow> rows_;
};
