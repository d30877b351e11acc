/*
 * Builds the rows of the presets section from the panel's list. show() picks the entries by type,
 * keeps their order and copies what a tile needs into a row; the finished rows are handed over
 * together. ContextPresetRow::data() gives one field of a row by its role.
 */
#include "features/context_panel/context_preset_list_model.hpp"

namespace {

QString iconOf(ContextSourceType type) {
    // There is no default case, so compilers can warn when a new type lacks an icon; a value
    // outside the enum gives an empty name.
    switch (type) {
    case ContextSourceType::file:
        return QStringLiteral("description");
    case ContextSourceType::snippet:
        return QStringLiteral("code");
    case ContextSourceType::userDetails:
        return QStringLiteral("person");
    case ContextSourceType::recentChats:
        return QStringLiteral("history");
    case ContextSourceType::globalContext:
        return QStringLiteral("public");
    case ContextSourceType::anonymousMode:
        return QStringLiteral("privacy_tip");
    case ContextSourceType::customMode:
        return QStringLiteral("tune");
    }
    return {};
}

}  // namespace

QVariant ContextPresetRow::data(Role role) const {
    switch (role) {
    case Role::key:
        return id;
    case Role::displayName:
        return displayName;
    case Role::icon:
        return icon;
    case Role::selected:
        return selected;
    case Role::isPreset:
        return isPreset;
    }
    return {};
}

ContextPresetListModel::ContextPresetListModel(QObject* parent) : KeyedListModel(parent) {}

bool isPresetSectionEntry(const ContextSource& entry) {
    return entry.type == ContextSourceType::globalContext || entry.type == ContextSourceType::anonymousMode ||
           entry.type == ContextSourceType::customMode;
}

void ContextPresetListModel::show(const PanelList& list) {
    std::vector<ContextPresetRow> rows;
    for (const ContextSource& entry : list.sources) {
        if (isPresetSectionEntry(entry)) {
            // Filled by position, so the order must match the struct's fields; swapping the two
            // flags at the end would still compile.
            rows.push_back({entry.id, entry.displayName(), iconOf(entry.type), list.isSourceIncluded(entry.id),
                            entry.type == ContextSourceType::customMode});
        }
    }
    rows_.set(std::move(rows));
}
