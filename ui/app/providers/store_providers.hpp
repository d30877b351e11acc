#pragma once
// Application-wide holders of the document store and the repositories over
// it. All are kept for the whole run.

#include "core/state/provider_container.hpp"
#include "core/store/local_store.hpp"

extern const Provider<LocalStore> localStoreProvider;
