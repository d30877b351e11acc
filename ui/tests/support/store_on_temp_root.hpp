#pragma once
// Points a container's document store at a temporary root.

#include "app/providers/store_providers.hpp"
#include "temp_store_root.hpp"

inline void useStoreRoot(ProviderContainer& container, const TempStoreRoot& root) {
    container.overrideWith(localStoreProvider,
                           [&root](Ref&) { return std::make_shared<LocalStore>([&root] { return root.path(); }); });
}
