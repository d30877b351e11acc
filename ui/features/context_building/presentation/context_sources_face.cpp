/*
 * Feeds the context panel: one merged list is split into preset rows and source rows, and a
 * summary is computed from the same list. A state change from the followed holders runs show(),
 * which refreshes both models, while state() and mode() are worked out when read. Taps and reloads
 * go to the sources notifier and are not applied to the models directly.
 */
#include "features/context_building/presentation/context_sources_face.hpp"

#include <algorithm>

#include "app/providers/context_providers.hpp"
#include "features/context_building/presentation/context_panel_rows.hpp"
#include "features/context_building/presentation/context_panel_rules.hpp"

ContextSourcesFace::ContextSourcesFace(ProviderContainer& container)
    : list_(*this, contextSourcesWithRecentProvider, container),
      overflowed_(*this, overflowedSourcesProvider, container),
      notifier_(*this, contextSourcesProvider, container),
      mode_(*this, contextModeProvider, container),
      presetEntries_(presetEntryRoleNames()) {
    connect(this, &StateFace::stateChanged, this, &ContextSourcesFace::show);
    // Fills the models with a list that is already there, without waiting for a first change
    // signal.
    show();
}

void ContextSourcesFace::show() {
    const ContextSourcesWithSelectionState* list = list_.get();
    // While no list is available the models keep the rows they last showed.
    if (list == nullptr) {
        return;
    }
    // A missing overflow holder counts as nothing overflowed, so it does not hold back the list.
    const QSet<QString> overflowed = overflowed_.get() != nullptr ? overflowed_.get()->state() : QSet<QString>{};
    presetEntries_.setRows(presetEntryRows(*list));
    sources_.show(*list, overflowed);
}

ContextSourcesValue ContextSourcesFace::state() const {
    ContextSourcesValue value;
    const ContextSourcesWithSelectionState* list = list_.get();
    if (list == nullptr) {
        return value;
    }
    value.includedTokensText = formatTokenCount(list->totalIncludedTokens());
    value.totalTokensText = formatTokenCount(list->totalTokens());
    value.hasIncluded = !list->selection.includedSourceIds().isEmpty();
    // Modes and presets are left out: two modes, one preset and five sources give 5.
    value.sourceCount = static_cast<int>(
        std::count_if(list->sources.begin(), list->sources.end(),
                      [](const ContextSource& entry) { return !isPresetSectionEntry(entry); }));
    return value;
}

QString ContextSourcesFace::mode() const {
    // Empty while the mode holder has no value, which differs from the name of the mode none.
    return mode_.get() != nullptr ? name(mode_.get()->state()) : QString();
}

void ContextSourcesFace::toggleSource(const QString& id) {
    if (ContextSourcesNotifier* notifier = notifier_.get()) {
        runTask(notifier->toggleSource(id));
    }
}

void ContextSourcesFace::loadSources() {
    if (ContextSourcesNotifier* notifier = notifier_.get()) {
        runTask(notifier->loadSources());
    }
}
