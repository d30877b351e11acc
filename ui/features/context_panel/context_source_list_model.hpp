#pragma once
// The context panel's sources section: one row per source (the modes and the
// presets have a section of their own), keyed by the source's id, holding
// what its tile and mixer bar show. Rows are replaced by key, so a change of
// one source's mixer settings is one dataChanged of its row.

#include <QSet>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_panel/panel_list.hpp"

class ContextSourceListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the context session")

public:
    enum Role {
        KeyRole = Qt::UserRole,  // the source's id ("id" is QML's own)
        DisplayNameRole,
        IconRole,
        TokenCountRole,  // the estimated tokens, -1 when the source has none
        IncludedRole,    // whether the next message carries it
        WeightRole,      // what the last assembly gave it, 0 when none
        LockedRole,
        LockedRelevanceRole,  // 0 when unlocked
        MutedRole,
        SoloedRole,
        OverflowedRole,  // locked but left out of the last assembly for lack of room
        SilencedRole,    // left out of the next message because another source is soloed
    };
    Q_ENUM(Role)

    explicit ContextSourceListModel(QObject* parent = nullptr);

    // Shows the sources of the panel's list with their mixer settings, and
    // the overflow of the last assembly.
    void show(const PanelList& list, const QSet<QString>& overflowed);
};
