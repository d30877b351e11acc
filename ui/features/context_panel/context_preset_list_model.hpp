#pragma once
// The context panel's presets section: the two mode entries and one entry
// per preset, keyed by the entry's id ("virtual-…" for the modes, "preset-"
// + the preset's id), holding what its tile shows, so that the tiles only
// lay them out. Every other entry of the panel's list is a source, shown by
// ContextSourceListModel.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_panel/panel_list.hpp"

class ContextPresetListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the context session")

public:
    enum Role {
        KeyRole = Qt::UserRole,  // the entry's id ("id" is QML's own)
        DisplayNameRole,
        IconRole,      // the Material icon of the entry's type
        SelectedRole,  // the entry of the current mode or of the active preset
        IsPresetRole,  // a saved preset (which may be deleted)
    };
    Q_ENUM(Role)

    explicit ContextPresetListModel(QObject* parent = nullptr);

    // Shows the mode and preset entries of the panel's list.
    void show(const PanelList& list);
};

// Whether an entry of the panel's list belongs to the presets section.
bool isPresetSectionEntry(const ContextSource& entry);
