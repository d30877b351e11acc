#pragma once
// The one shape of the list models: a KeyedListModel shows rows of a struct
// of their own, held by a KeyedRows member, keyed by id and replaced by key
// (keyed_diff.hpp), so that views keep their delegates and their scroll
// position.
//
// A row type has a QString `id` and compares with ==. Its Q_ENUM `Role`
// names the roles: each enumerator is the name QML reads, so that the names
// are written once. Its `data(Role)` switches over them:
//   struct FruitRow {
//       Q_GADGET
//   public:
//       enum class Role { key = Qt::UserRole, name };  // "id" is QML's own
//       Q_ENUM(Role)
//       QString id;
//       QString name;
//       QVariant data(Role role) const;
//       bool operator==(const FruitRow&) const = default;
//   };
//   class FruitListModel : public KeyedListModel {
//       ...
//       KeyedRows<FruitRow> rows_{*this};  // rows_.set({{"a", "Apple"}})
//   };
// The model is no template, so that moc, and QML's tools after it, see every
// list model as a KeyedListModel with its count.

#include <QAbstractListModel>
#include <QHash>
#include <QMetaEnum>
#include <QString>
#include <vector>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_diff.hpp"

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit KeyedListModel(QObject* parent = nullptr);

    int count() const { return rows_ == nullptr ? 0 : rows_->size(); }
    // The row index of an id, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return roleNames_; }

signals:
    void countChanged();

private:
    // What the model reads of its rows, whatever their type.
    class Rows {
    public:
        virtual int size() const = 0;
        virtual QString idAt(int row) const = 0;
        virtual QVariant data(int row, int role) const = 0;

    protected:
        ~Rows() = default;
    };

    template <class Row>
    friend class KeyedRows;
    template <class M, class R>
    friend void replaceByKey(M&, std::vector<R>&, std::vector<R>);

    // Shows those rows (none for null), whose roles are those enumerators.
    void show(const Rows* rows, const QMetaEnum& roles);

    const Rows* rows_ = nullptr;
    QHash<int, QByteArray> roleNames_;
};

// The rows a KeyedListModel shows, as a member of it.
template <class Row>
class KeyedRows final : private KeyedListModel::Rows {
public:
    using Role = typename Row::Role;

    explicit KeyedRows(KeyedListModel& model) : model_(model) { model_.show(this, QMetaEnum::fromType<Role>()); }
    ~KeyedRows() { model_.show(nullptr, {}); }
    KeyedRows(const KeyedRows&) = delete;
    KeyedRows& operator=(const KeyedRows&) = delete;

    void set(std::vector<Row> next) {
        const int countBefore = size();
        replaceByKey(model_, rows_, std::move(next));
        if (size() != countBefore) {
            emit model_.countChanged();
        }
    }

    // Changes one row in place, when a row with its id is shown.
    void update(const Row& row) {
        const int at = model_.indexOf(row.id);
        if (at < 0 || rows_[at] == row) {
            return;
        }
        rows_[at] = row;
        emit model_.dataChanged(model_.index(at), model_.index(at));
    }

    const std::vector<Row>& shown() const { return rows_; }

private:
    int size() const override { return static_cast<int>(rows_.size()); }
    QString idAt(int row) const override { return rows_[row].id; }
    QVariant data(int row, int role) const override { return rows_[row].data(static_cast<Role>(role)); }

    KeyedListModel& model_;
    std::vector<Row> rows_;
};
