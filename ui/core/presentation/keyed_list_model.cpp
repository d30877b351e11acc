#include "core/presentation/keyed_list_model.hpp"

#include <QSet>
#include <algorithm>

namespace {

constexpr int idRole = Qt::UserRole;

QSet<QString> idsOf(const std::vector<KeyedRow>& rows) {
    QSet<QString> ids;
    for (const KeyedRow& row : rows) {
        ids.insert(row.id);
    }
    return ids;
}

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
    if (idsOf(next).size() != static_cast<qsizetype>(next.size())) {
        // Ids that repeat cannot be told apart.
        beginResetModel();
        rows_ = std::move(next);
        endResetModel();
    } else {
        const QSet<QString> nextIds = idsOf(next);
        for (int i = count() - 1; i >= 0; --i) {
            if (!nextIds.contains(rows_[i].id)) {
                beginRemoveRows({}, i, i);
                rows_.erase(rows_.begin() + i);
                endRemoveRows();
            }
        }
        // Rows 0..i-1 are those of next; row i is next[i] once it is moved
        // up from further down or inserted.
        for (std::size_t i = 0; i < next.size(); ++i) {
            const int row = static_cast<int>(i);
            if (i >= rows_.size() || rows_[i].id != next[i].id) {
                const auto found = std::find_if(rows_.begin() + row, rows_.end(),
                                                [&](const KeyedRow& shown) { return shown.id == next[i].id; });
                if (found == rows_.end()) {
                    beginInsertRows({}, row, row);
                    rows_.insert(rows_.begin() + row, next[i]);
                    endInsertRows();
                    continue;
                }
                const int from = static_cast<int>(found - rows_.begin());
                beginMoveRows({}, from, from, {}, row);
                std::rotate(rows_.begin() + row, found, found + 1);
                endMoveRows();
            }
            if (rows_[i].values != next[i].values) {
                rows_[i] = next[i];
                emit dataChanged(index(row), index(row));
            }
        }
    }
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
