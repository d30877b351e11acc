#pragma once
// Replaces a list model's rows with new ones compared by id, reporting only
// the difference: an appended row is one insertion, a changed row one
// dataChanged, a removed row one removal, a row that changed its place one
// move. Views therefore keep every delegate and their scroll position, hover
// and animations. Only repeated ids fall back to a reset.
//
// A row has a QString `id` and compares with ==. The model that calls it
// lets it reach its row signals:
//   template <class M, class R> friend void replaceByKey(M&, std::vector<R>&, std::vector<R>);

#include <QSet>
#include <QString>
#include <algorithm>
#include <vector>

template <class Model, class Row>
void replaceByKey(Model& model, std::vector<Row>& shown, std::vector<Row> next) {
    QSet<QString> nextIds;
    for (const Row& row : next) {
        nextIds.insert(row.id);
    }
    if (nextIds.size() != static_cast<qsizetype>(next.size())) {
        // Ids that repeat cannot be told apart.
        model.beginResetModel();
        shown = std::move(next);
        model.endResetModel();
        return;
    }
    for (int i = static_cast<int>(shown.size()) - 1; i >= 0; --i) {
        if (!nextIds.contains(shown[i].id)) {
            model.beginRemoveRows({}, i, i);
            shown.erase(shown.begin() + i);
            model.endRemoveRows();
        }
    }
    // Rows 0..i-1 are those of next; row i is next[i] once it is moved up
    // from further down or inserted.
    for (std::size_t i = 0; i < next.size(); ++i) {
        const int row = static_cast<int>(i);
        if (i >= shown.size() || shown[i].id != next[i].id) {
            const auto found = std::find_if(shown.begin() + row, shown.end(),
                                            [&](const Row& candidate) { return candidate.id == next[i].id; });
            if (found == shown.end()) {
                model.beginInsertRows({}, row, row);
                shown.insert(shown.begin() + row, next[i]);
                model.endInsertRows();
                continue;
            }
            const int from = static_cast<int>(found - shown.begin());
            model.beginMoveRows({}, from, from, {}, row);
            std::rotate(shown.begin() + row, found, found + 1);
            model.endMoveRows();
        }
        if (!(shown[i] == next[i])) {
            shown[i] = next[i];
            emit model.dataChanged(model.index(row), model.index(row));
        }
    }
}
