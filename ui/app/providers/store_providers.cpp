#include "app/providers/store_providers.hpp"

const Provider<LocalStore> localStoreProvider{"localStoreProvider", ProviderLifetime::kept,
                                              [](Ref&) { return std::make_shared<LocalStore>(); }};
