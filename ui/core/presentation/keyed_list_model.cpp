#include "core/presentation/keyed_list_model.hpp"

#include "core/presentation/keyed_diff.hpp"

namespace {

constexpr int idRole = Qt::UserRole;

}  // namespace

KeyedListModel::KeyedListModel(QByteArrayList roleNames, QObject* parent)
    : QAbstractListModel(parent), roleNames_(std::move(roleNames)) {}

// From the end: the rows that change most (a streaming answer) are last.
int KeyedListModel::indexOf(const QString& id) const {
    for (int i = count() - 1; i >= 0; --i) {
        if (rows_[i].id == id) {
            return i;
        }
    }
    return -1;
}

void KeyedListModel::setRows(std::vector<KeyedRow> next) {
    const int countBefore = count();
    replaceByKey(*this, rows_, std::move(next));
    if (count() != countBefore) {
        emit countChanged();
    }
}

void KeyedListModel::updateRow(const KeyedRow& row) {
    const int at = indexOf(row.id);
    if (at < 0 || rows_[at].values == row.values) {
        return;
    }
    rows_[at] = row;
    emit dataChanged(index(at), index(at));
}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const KeyedRow& row = rows_[index.row()];
    if (role == idRole) {
        return row.id;
    }
    const int value = role - idRole - 1;
    return value >= 0 && value < row.values.size() ? row.values[value] : QVariant();
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names{{idRole, "key"}};
    for (int i = 0; i < roleNames_.size(); ++i) {
        names.insert(idRole + 1 + i, roleNames_[i]);
    }
    return names;
}
