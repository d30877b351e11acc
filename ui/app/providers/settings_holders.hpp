#pragma once
// The holders of the settings feature: deleting all local data over the
// store, the features' loaded state and the native router, and the settings
// page's object.

#include "core/state/provider_container.hpp"
#include "features/settings/local_data_deletion.hpp"
#include "features/settings/settings.hpp"

// Each step reads its holders when it runs, so that it reaches the store and
// the state of that moment.
extern const Provider<LocalDataDeletion> localDataDeletionHolder;
extern const Provider<Settings> settingsHolder;
