#pragma once
// A document store on a temporary root. The path is held by value: a store
// job still queued on a worker when the test ends must not reach into the
// root object after it is gone.

#include <memory>

#include "core/store/local_store.hpp"
#include "temp_store_root.hpp"

inline std::shared_ptr<LocalStore> storeOn(const TempStoreRoot& root) {
    return std::make_shared<LocalStore>([path = root.path()] { return path; });
}
