/*
 * Keeps services as name and pointer pairs in a vector, searched linearly, so registration order
 * survives. Nothing here locks, so registration must not overlap with lookups on other threads.
 */
#include "core/platform/platform_registry.hpp"

#include <algorithm>

PlatformRegistry& PlatformRegistry::instance() {
    static PlatformRegistry registry;
    return registry;
}

QStringList PlatformRegistry::names() const {
    QStringList names;
    for (const auto& [name, service] : services_) {
        names.append(name);
    }
    return names;
}

// A duplicate name throws before the vector changes, so the first registration stays in place.
void PlatformRegistry::addNamed(const QString& name, std::shared_ptr<PlatformService> service) {
    if (names().contains(name)) {
        throw PlainException(QStringLiteral("The platform service ") + name + QStringLiteral(" is registered already"));
    }
    services_.emplace_back(name, std::move(service));
}

// The returned pointer shares ownership, so a service a caller holds outlives clear().
std::shared_ptr<PlatformService> PlatformRegistry::named(const QString& name) const {
    const auto found = std::find_if(services_.begin(), services_.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (found == services_.end()) {
        throw PlainException(QStringLiteral("The platform service ") + name + QStringLiteral(" is not registered"));
    }
    return found->second;
}
