/*
 * Answers a view's queries by forwarding them to the attached rows, which hold the data.
 */
#include "core/presentation/keyed_list_model.hpp"

KeyedListModel::KeyedListModel(QObject* parent) : QAbstractListModel(parent) {}

void KeyedListModel::show(const Rows* rows, const QMetaEnum& roles) {
    rows_ = rows;
    roleNames_.clear();
    // Each enumerator's value becomes the role number and its name the role name.
    for (int i = 0; i < roles.keyCount(); ++i) {
        roleNames_.insert(roles.value(i), roles.key(i));
    }
}

// From the end: the rows that change most (a streaming answer) are last.
int KeyedListModel::indexOf(const QString& id) const {
    for (int i = count() - 1; i >= 0; --i) {
        if (rows_->idAt(i) == id) {
            return i;
        }
    }
    return -1;
}

// A flat list: a valid parent is a row, and rows have no children.
int KeyedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    // Without rows count() is 0, so rows_ is not dereferenced when null.
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    return rows_->data(index.row(), role);
}
