/*
 * Passes each registry call to the native core's global function of the same name, reached through
 * the leading ::.
 */
#include "features/context_panel/context_router_registry.hpp"

#include "bridge/native_core_api.hpp"

QCoro::Task<> NativeContextRouterRegistry::clearContext() { co_await ::clearContext(); }

QCoro::Task<> NativeContextRouterRegistry::pushContextUpdate(QString sourceId, QString label, QString sourcesDir) {
    co_await ::pushContextUpdate(sourceId, label, sourcesDir);
}
