#pragma once
// The context panel's sources section: one row per source (the modes and the
// presets have a section of their own), keyed by the source's id, holding
// what its tile and mixer bar show. Rows are replaced by key, so a change of
// one source's mixer settings is one dataChanged of its row.

#include <QSet>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_panel/panel_list.hpp"

struct ContextSourceRow {
    Q_GADGET

public:
    enum class Role {
        key = Qt::UserRole,
        displayName,
        icon,
        tokenCount,
        included,
        weight,
        locked,
        lockedRelevance,
        muted,
        soloed,
        overflowed,
        silenced,
    };
    Q_ENUM(Role)

    QString id;  // the source's id ("id" is QML's own, so QML reads it as key)
    QString displayName;
    QString icon;
    qint64 tokenCount = -1;  // the estimated tokens, -1 when the source has none
    bool included = false;   // whether the next message carries it
    double weight = 0.0;     // what the last assembly gave it, 0 when none
    bool locked = false;
    double lockedRelevance = 0.0;  // 0 when unlocked
    bool muted = false;
    bool soloed = false;
    bool overflowed = false;  // locked but left out of the last assembly for lack of room
    bool silenced = false;    // left out of the next message because another source is soloed

    QVariant data(Role role) const;
    bool operator==(const ContextSourceRow&) const = default;
};

class ContextSourceListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the context session")

public:
    explicit ContextSourceListModel(QObject* parent = nullptr);

    // Shows the sources of the panel's list with their mixer settings, and
    // the overflow of the last assembly.
    void show(const PanelList& list, const QSet<QString>& overflowed);

private:
    KeyedRows<ContextSourceRow> rows_{*this};
};
