/*
 * Looks up inclusion flags and lists the included ids.
 */
#include "features/context_panel/domain/mixer_settings.hpp"

bool MixerSettings::isIncluded(const QString& id) const {
    const bool* flag = selections.find(id);
    return flag != nullptr && *flag;
}

QList<QString> MixerSettings::includedSourceIds() const {
    QList<QString> ids;
    for (const QString& id : selections.keys()) {
        // An id may be stored with false, so having a key is not enough.
        if (selections.at(id)) {
            ids.append(id);
        }
    }
    return ids;
}

