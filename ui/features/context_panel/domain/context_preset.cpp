/*
 * Makes changed copies of a preset and orders lists of them by update time.
 */
#include "features/context_panel/domain/context_preset.hpp"

#include <algorithm>

ContextPreset ContextPreset::copyWith(const QDateTime& newUpdatedAt,
                                      const std::optional<QList<QString>>& newSourceIds) const {
    ContextPreset copy = *this;
    copy.updatedAt = newUpdatedAt;
    // Without new ids the copy keeps the old list; an empty list given here does replace it.
    if (newSourceIds) {
        copy.sourceIds = *newSourceIds;
    }
    return copy;
}

void sortNewestFirst(QList<ContextPreset>& presets) {
    std::stable_sort(presets.begin(), presets.end(),
                     [](const ContextPreset& a, const ContextPreset& b) { return a.updatedAt > b.updatedAt; });
}
