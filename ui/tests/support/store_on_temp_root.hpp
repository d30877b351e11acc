#pragma once
// Points a container's document store at a temporary root. The path is held
// by value: a store job still queued on a worker when the test ends must not
// reach into the root object after it is gone.

#include "app/providers/store_providers.hpp"
#include "temp_store_root.hpp"

inline void useStoreRoot(ProviderContainer& container, const TempStoreRoot& root) {
    container.overrideWith(localStoreProvider,
                           [path = root.path()](Ref&) { return std::make_shared<LocalStore>([path] { return path; }); });
}
