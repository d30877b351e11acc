#pragma once
// The context panel's presets section: the two mode entries and one entry
// per preset, keyed by the entry's id ("virtual-…" for the modes, "preset-"
// + the preset's id), holding what its tile shows, so that the tiles only
// lay them out. Every other entry of the panel's list is a source, shown by
// ContextSourceListModel.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_panel/panel_list.hpp"

struct ContextPresetRow {
    Q_GADGET

public:
    enum class Role { key = Qt::UserRole, displayName, icon, selected, isPreset };
    Q_ENUM(Role)

    QString id;  // the entry's id ("id" is QML's own, so QML reads it as key)
    QString displayName;
    QString icon;           // the Material icon of the entry's type
    bool selected = false;  // the entry of the current mode or of the active preset
    bool isPreset = false;  // a saved preset (which may be deleted)

    QVariant data(Role role) const;
    bool operator==(const ContextPresetRow&) const = default;
};

class ContextPresetListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the context session")

public:
    explicit ContextPresetListModel(QObject* parent = nullptr);

    // Shows the mode and preset entries of the panel's list.
    void show(const PanelList& list);

private:
    KeyedRows<ContextPresetRow> rows_{*this};
};

// Whether an entry of the panel's list belongs to the presets section.
bool isPresetSectionEntry(const ContextSource& entry);
