// The keyed list model reports only what changed, so that views keep the
// delegates of every other row.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/presentation/keyed_list_model.hpp"

// Rows are set or updated in a KeyedListModel while signal spies count what a view would be told.
// TextRow is the row type: its id identifies it, the keys of its Role enum become the model's role
// names, and data() answers for one role. TextRows ties such rows to a model, and apply() makes
// one change and returns the signal counts. The starting rows must be set before apply() is
// called, or their insertion would be counted as part of the change.
struct TextRow {
    Q_GADGET

public:
    // The values count up from Qt::UserRole, the first one Qt leaves to applications, so text is
    // Qt::UserRole + 1 and extra is Qt::UserRole + 2. RoleNamesAreTheRowsRoles expects exactly
    // these numbers and spellings, so reordering or renaming an entry breaks it.
    enum class Role { key = Qt::UserRole, text, extra };
    Q_ENUM(Role)

    QString id;
    QString text;
    int extra = 0;

    QVariant data(Role role) const {
        switch (role) {
        case Role::key:
            return id;
        case Role::text:
            return text;
        case Role::extra:
            return extra;
        }
        return {};
    }
    bool operator==(const TextRow&) const = default;
};

namespace {

// A list model that shows nothing but its rows.
struct TextRows : KeyedListModel {
    // The base class is constructed before this member, so the model already exists when the rows
    // receive their reference to it.
    KeyedRows<TextRow> rows{*this};
};

std::vector<TextRow> rows(std::initializer_list<std::pair<const char*, const char*>> items) {
    std::vector<TextRow> result;
    for (const auto& [id, text] : items) {
        // extra keeps its default of 0, so rows built here differ only in id and text.
        result.push_back({QString::fromUtf8(id), QString::fromUtf8(text)});
    }
    return result;
}

// Counts of signals, not of rows: one signal that covers a range counts once. moved comes last so
// that a case without moves can leave it out and still get 0.
struct Changes {
    int inserted = 0;
    int removed = 0;
    int changed = 0;
    int resets = 0;
    int moved = 0;
};

Changes apply(TextRows& model, std::vector<TextRow> next) {
    // The spies are connected before set() runs and live only for this call, so they count this
    // change alone.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    model.rows.set(std::move(next));
    // The values fill Changes by position and must follow the order of its fields. The casts are
    // needed because braces do not allow narrowing the spies' counts to int.
    return {static_cast<int>(inserted.count()), static_cast<int>(removed.count()), static_cast<int>(changed.count()),
            static_cast<int>(resets.count()), static_cast<int>(moved.count())};
}

}  // namespace

TEST(KeyedListModel, ReportsOnlyTheDifference) {
    struct Case {
        const char* name;
        std::vector<TextRow> before;
        std::vector<TextRow> after;
        Changes expected;
    };
    // Each expected list reads inserted, removed, changed, resets, moved. In "move, insert and
    // remove at once", a b c becomes d c a: b is removed, d is inserted, and c moves ahead of a,
    // one signal each. Two rows with the same id cannot be told apart by key, so that case expects
    // a single reset and no finer signals.
    const Case cases[] = {
        {"append one", rows({{"a", "1"}, {"b", "2"}}), rows({{"a", "1"}, {"b", "2"}, {"c", "3"}}), {1, 0, 0, 0}},
        {"update the last", rows({{"a", "1"}, {"b", "2"}}), rows({{"a", "1"}, {"b", "2 more"}}), {0, 0, 1, 0}},
        {"same rows", rows({{"a", "1"}}), rows({{"a", "1"}}), {0, 0, 0, 0}},
        {"remove the middle", rows({{"a", "1"}, {"b", "2"}, {"c", "3"}}), rows({{"a", "1"}, {"c", "3"}}), {0, 1, 0, 0}},
        {"insert at the front", rows({{"b", "2"}}), rows({{"a", "1"}, {"b", "2"}}), {1, 0, 0, 0}},
        {"clear", rows({{"a", "1"}, {"b", "2"}}), {}, {0, 2, 0, 0}},
        {"reorder", rows({{"a", "1"}, {"b", "2"}}), rows({{"b", "2"}, {"a", "1"}}), {0, 0, 0, 0, 1}},
        {"a changed row moves to the top", rows({{"a", "1"}, {"b", "2"}, {"c", "3"}}),
         rows({{"c", "3 new"}, {"a", "1"}, {"b", "2"}}), {0, 0, 1, 0, 1}},
        {"move, insert and remove at once", rows({{"a", "1"}, {"b", "2"}, {"c", "3"}}),
         rows({{"d", "4"}, {"c", "3"}, {"a", "1"}}), {1, 1, 0, 0, 1}},
        {"duplicate ids", {}, rows({{"a", "1"}, {"a", "2"}}), {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRows model;
        model.rows.set(c.before);
        const Changes got = apply(model, c.after);
        EXPECT_EQ(got.inserted, c.expected.inserted);
        EXPECT_EQ(got.removed, c.expected.removed);
        EXPECT_EQ(got.changed, c.expected.changed);
        EXPECT_EQ(got.resets, c.expected.resets);
        EXPECT_EQ(got.moved, c.expected.moved);
        // The right signals are not enough: the rows held afterwards must equal the new ones, in
        // order and in every field.
        EXPECT_EQ(model.rows.shown(), c.after);
    }
}

TEST(KeyedListModel, ChangedRowIsTheOnlyOneReported) {
    TextRows model;
    model.rows.set(rows({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The row is found by its id and replaced as a whole, so extra goes from 0 to 7 along with the
    // new text.
    model.rows.update({QStringLiteral("b"), QStringLiteral("two"), 7});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);

    const QHash<int, QByteArray> roles = model.roleNames();
    EXPECT_EQ(model.data(model.index(1), roles.key("key")), QStringLiteral("b"));
    EXPECT_EQ(model.data(model.index(1), roles.key("text")), QStringLiteral("two"));
    EXPECT_EQ(model.data(model.index(1), roles.key("extra")), 7);
    // An id that no row has is ignored: it adds no row and the count of dataChanged stays at 1.
    model.rows.update({QStringLiteral("unknown"), QStringLiteral("x"), 0});
    EXPECT_EQ(changed.count(), 1);
}

TEST(KeyedListModel, RoleNamesAreTheRowsRoles) {
    const TextRows model;
    const QHash<int, QByteArray> expected{
        {Qt::UserRole, "key"}, {Qt::UserRole + 1, "text"}, {Qt::UserRole + 2, "extra"}};
    EXPECT_EQ(model.roleNames(), expected);
}

TEST(KeyedListModel, CountChangesOnlyWithTheNumberOfRows) {
    TextRows model;
    QSignalSpy countChanged(&model, &KeyedListModel::countChanged);
    model.rows.set(rows({{"a", "1"}, {"b", "2"}}));
    // The same two ids with one new text: a row changes but the number of rows does not, so the
    // only countChanged is the one from filling the empty model.
    model.rows.set(rows({{"a", "1 more"}, {"b", "2"}}));
    EXPECT_EQ(countChanged.count(), 1);
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.indexOf(QStringLiteral("b")), 1);
    EXPECT_EQ(model.indexOf(QStringLiteral("c")), -1);
}

#include "keyed_list_model_test.moc"
