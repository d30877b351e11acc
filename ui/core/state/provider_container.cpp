/*
 * Keeps type-erased values keyed by the address of their provider, together with the links between
 * them. obtain() builds a missing value, and the Ref it hands to the create function records
 * dependencies and signal connections on the owner's element. invalidate() carries the loss of a
 * value on to its dependents, while clearValue() gives back the watches that value held.
 * watchCount adds up listeners and dependency watches; a disposable element goes once it is zero.
 */
#include "core/state/provider_container.hpp"

ProviderContainer::~ProviderContainer() {
    clear();
}

void ProviderContainer::clear() {
    // Connections go first, so that a state change during the teardown below invalidates nothing.
    for (auto& [provider, element] : elements_) {
        for (const auto& connection : element.stateConnections) {
            QObject::disconnect(connection);
        }
    }
    // The values go when `values` does; a destructor that reaches back into
    // the container finds it empty.
    const auto values = std::exchange(elements_, {});
}

ProviderContainer& ProviderContainer::root() {
    static ProviderContainer container;
    return container;
}

std::shared_ptr<void> ProviderContainer::obtain(const ProviderBase& provider, const ErasedCreate& create) {
    if (auto found = elements_.find(&provider); found != elements_.end() && found->second.value) {
        return found->second.value;
    }
    // An element left behind by an invalidation is reused, with its listeners and watch count.
    elements_.try_emplace(&provider);
    Ref ref(*this, provider);
    auto override = overrides_.find(&provider);
    std::shared_ptr<void> value;
    try {
        value = override != overrides_.end() ? override->second(ref) : create(ref);
    } catch (...) {
        clearValue(provider);  // forget what the failed build watched
        disposeIfUnwatched(provider);
        throw;
    }
    // Looked up anew, since nested builds may have added elements and made iterators invalid.
    elements_[&provider].value = value;
    return value;
}

// An owner watching the same dependency twice stands once in `dependents` but adds 2 to watchCount
// and two entries to `dependencies`, so its two releases bring the count back to 0.
void ProviderContainer::addDependency(const ProviderBase& owner, const ProviderBase& dependency) {
    Element& watched = elements_[&dependency];
    watched.dependents.insert(&owner);
    ++watched.watchCount;
    elements_[&owner].dependencies.push_back(&dependency);
}

void ProviderContainer::addStateConnection(const ProviderBase& owner, QMetaObject::Connection connection) {
    elements_[&owner].stateConnections.push_back(std::move(connection));
}

std::uint64_t ProviderContainer::addListener(const ProviderBase& provider, std::function<void()> onInvalidated) {
    Element& element = elements_[&provider];
    // Ids are not reused, even after clear(), so an older subscription cannot remove a newer
    // listener.
    const std::uint64_t id = nextListenerId_++;
    element.listeners.emplace(id, std::move(onInvalidated));
    ++element.watchCount;
    return id;
}

void ProviderContainer::removeListener(const ProviderBase& provider, std::uint64_t id) {
    auto found = elements_.find(&provider);
    if (found == elements_.end() || found->second.listeners.erase(id) == 0) {
        return;
    }
    --found->second.watchCount;
    disposeIfUnwatched(provider);
}

void ProviderContainer::release(const ProviderBase& owner, const ProviderBase& dependency) {
    auto found = elements_.find(&dependency);
    if (found == elements_.end()) {
        return;
    }
    found->second.dependents.erase(&owner);
    --found->second.watchCount;
    disposeIfUnwatched(dependency);
}

void ProviderContainer::clearValue(const ProviderBase& provider) {
    auto found = elements_.find(&provider);
    if (found == elements_.end()) {
        return;
    }
    // Keep the value alive until the bookkeeping is done: its destructor may
    // reach back into the container.
    auto value = std::move(found->second.value);
    for (const auto& connection : std::exchange(found->second.stateConnections, {})) {
        QObject::disconnect(connection);
    }
    for (const ProviderBase* dependency : std::exchange(found->second.dependencies, {})) {
        release(provider, *dependency);
    }
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
    auto found = elements_.find(&provider);
    if (found == elements_.end() || !found->second.value) {
        return;
    }
    // A copy, because each dependent erases itself from the original as it is cleared. If B and C
    // watch A, and D watches both, D is cleared through B and thereby leaves C's dependents too.
    const auto dependents = found->second.dependents;
    clearValue(provider);
    for (const ProviderBase* dependent : dependents) {
        invalidate(*dependent);
    }
    // Clearing the last dependent may already have disposed of this element.
    found = elements_.find(&provider);
    if (found == elements_.end()) {
        return;
    }
    // Copied because a callback may subscribe or close a subscription.
    const auto listeners = found->second.listeners;
    for (const auto& [id, onInvalidated] : listeners) {
        if (onInvalidated) {
            onInvalidated();
        }
    }
}

bool ProviderContainer::holds(const ProviderBase& provider) const {
    auto found = elements_.find(&provider);
    return found != elements_.end() && found->second.value != nullptr;
}

void ProviderContainer::disposeIfUnwatched(const ProviderBase& provider) {
    auto found = elements_.find(&provider);
    if (found == elements_.end() || found->second.watchCount > 0 ||
        provider.lifetime() != ProviderLifetime::disposedWhenUnwatched) {
        return;
    }
    clearValue(provider);
    elements_.erase(&provider);
}
