/*
 * Builds the panel's list from the present state of its five inputs. It starts from a copy of the
 * mixer's settings, writes flags into it for the mode and preset entries, and in anonymous mode
 * clears those of the real sources last. The inputs are only read, so a change in one shows after
 * the next merge.
 */
#include "features/context_panel/merge_panel_list.hpp"

namespace {

ContextSource virtualEntry(const QString& id, ContextSourceType type, const QString& path,
                           const std::optional<QString>& content = std::nullopt) {
    ContextSource entry;
    entry.id = id;
    entry.type = type;
    entry.path = path;
    entry.content = content;
    return entry;
}

// Sources of type customMode count as real here; only the two mode types do not.
bool isRealSource(const ContextSource& source) {
    return source.type != ContextSourceType::globalContext && source.type != ContextSourceType::anonymousMode;
}

}  // namespace

PanelList mergePanelList(const ContextSourceListing& sources, const ContextModeSetting& modeSetting,
                         const ContextMixer& mixer, const ContextPresetList& presets, const ContextWeights& weights) {
    const ContextMode mode = modeSetting.mode();
    QList<ContextSource> entries{
        virtualEntry(virtualAnonymousModeId, ContextSourceType::anonymousMode, QStringLiteral("Anonymous (No Context)")),
        virtualEntry(virtualGlobalContextId, ContextSourceType::globalContext, QStringLiteral("Global Context (All)"))};
    MixerSettings selection = mixer.settings();
    OrderedMap<bool>& selections = selection.selections;
    selections.set(virtualGlobalContextId, mode == ContextMode::global);
    selections.set(virtualAnonymousModeId, mode == ContextMode::anonymous);
    for (const ContextPreset& preset : presets.presets()) {
        // The prefix keeps preset ids apart from source ids, as both are keys of the same
        // selections: preset "7" becomes "preset-7".
        const QString id = presetEntryPrefix + preset.id;
        entries.append(virtualEntry(id, ContextSourceType::customMode, preset.name, preset.description));
        selections.set(id, presets.activePresetId() == preset.id);
    }
    entries.append(sources.sources());
    // In the other two modes the sources keep the flags the mixer holds.
    if (mode == ContextMode::anonymous) {
        for (const ContextSource& source : sources.sources()) {
            if (isRealSource(source)) {
                selections.set(source.id, false);
            }
        }
    }
    return PanelList{std::move(entries), sources.isLoading() || mixer.isLoading(), sources.error(),
                     std::move(selection), weights};
}
