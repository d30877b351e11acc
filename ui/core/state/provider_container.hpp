#pragma once
// Holds the values of the state holders. A value is made on first use by its
// holder's create function, which may watch other holders through its Ref:
// when a watched holder is invalidated (or, for watchState, when a watched
// notifier changes its state) the watcher is invalidated too and made anew
// on its next use. Kept holders live until the container ends; holders
// disposed when unwatched are discarded once the last watcher lets go.
//
// Everything runs on the UI event loop; the container is not thread-safe.

#include <QMetaObject>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/state/provider.hpp"
#include "core/state/state_notifier.hpp"

class ProviderContainer;

// A watch of one holder from outside the container (a screen, a service, a
// test). It keeps a disposable holder alive and is told when the holder is
// invalidated; get() then gives the value made anew.
template <class T>
class ProviderSubscription {
public:
    ProviderSubscription(ProviderContainer* container, const Provider<T>* provider, std::uint64_t id)
        : container_(container), provider_(provider), id_(id) {}
    ProviderSubscription(ProviderSubscription&& other) noexcept
        : container_(std::exchange(other.container_, nullptr)), provider_(other.provider_), id_(other.id_) {}
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept {
        if (this != &other) {
            close();
            container_ = std::exchange(other.container_, nullptr);
            provider_ = other.provider_;
            id_ = other.id_;
        }
        return *this;
    }
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;
    ~ProviderSubscription() { close(); }

    std::shared_ptr<T> get() const;
    void close();

private:
    ProviderContainer* container_;
    const Provider<T>* provider_;
    std::uint64_t id_;
};

class Ref {
public:
    Ref(ProviderContainer& container, const ProviderBase& owner) : container_(container), owner_(owner) {}

    // The container the owner lives in, for values that invalidate holders later.
    ProviderContainer& container() const { return container_; }

    // The dependency's value; the owner is invalidated when the dependency is.
    template <class T>
    std::shared_ptr<T> watch(const Provider<T>& dependency);

    // As watch, and the owner is also invalidated on every state change of
    // the dependency, which must be a notifier.
    template <class T>
    std::shared_ptr<T> watchState(const Provider<T>& dependency);

private:
    ProviderContainer& container_;
    const ProviderBase& owner_;
};

class ProviderContainer {
public:
    ProviderContainer() = default;
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;
    ~ProviderContainer();

    // The application's container.
    static ProviderContainer& root();

    // Makes the holder's value with another function in this container; call
    // before the holder's first use.
    template <class T>
    void overrideWith(const Provider<T>& provider, typename Provider<T>::Create create) {
        overrides_[&provider] = [create = std::move(create)](Ref& ref) { return std::shared_ptr<void>(create(ref)); };
    }

    // The current value, made when needed. Reading does not watch: a
    // disposable holder that nothing watches is discarded right after, and
    // the caller's pointer is the only one left.
    template <class T>
    std::shared_ptr<T> read(const Provider<T>& provider) {
        auto value = std::static_pointer_cast<T>(obtain(provider, erasedCreate(provider)));
        disposeIfUnwatched(provider);
        return value;
    }

    template <class T>
    ProviderSubscription<T> watch(const Provider<T>& provider, std::function<void()> onInvalidated = {}) {
        obtain(provider, erasedCreate(provider));
        return ProviderSubscription<T>(this, &provider, addListener(provider, std::move(onInvalidated)));
    }

    // Drops the holder's value and that of every holder that watches it;
    // each is made anew on its next use. Watchers are told.
    void invalidate(const ProviderBase& provider);

    // Discards every value (the application's holders go before the
    // application object does). Holders are made anew on their next use.
    void clear();

    // Whether the holder currently has a value in this container.
    bool holds(const ProviderBase& provider) const;

private:
    using ErasedCreate = std::function<std::shared_ptr<void>(Ref&)>;

    struct Element {
        std::shared_ptr<void> value;
        std::vector<const ProviderBase*> dependencies;
        std::vector<QMetaObject::Connection> stateConnections;
        std::set<const ProviderBase*> dependents;
        std::map<std::uint64_t, std::function<void()>> listeners;
        int watchCount = 0;
    };

    template <class T>
    ErasedCreate erasedCreate(const Provider<T>& provider) {
        return [&provider](Ref& ref) { return std::shared_ptr<void>(provider.create()(ref)); };
    }

    std::shared_ptr<void> obtain(const ProviderBase& provider, const ErasedCreate& create);
    void addDependency(const ProviderBase& owner, const ProviderBase& dependency);
    void addStateConnection(const ProviderBase& owner, QMetaObject::Connection connection);
    std::uint64_t addListener(const ProviderBase& provider, std::function<void()> onInvalidated);
    void removeListener(const ProviderBase& provider, std::uint64_t id);
    void release(const ProviderBase& owner, const ProviderBase& dependency);
    void clearValue(const ProviderBase& provider);
    void disposeIfUnwatched(const ProviderBase& provider);

    std::unordered_map<const ProviderBase*, Element> elements_;
    std::unordered_map<const ProviderBase*, ErasedCreate> overrides_;
    std::uint64_t nextListenerId_ = 1;

    friend class Ref;
    template <class>
    friend class ProviderSubscription;
};

template <class T>
std::shared_ptr<T> ProviderSubscription<T>::get() const {
    return std::static_pointer_cast<T>(container_->obtain(*provider_, container_->erasedCreate(*provider_)));
}

template <class T>
void ProviderSubscription<T>::close() {
    if (container_ != nullptr) {
        std::exchange(container_, nullptr)->removeListener(*provider_, id_);
    }
}

template <class T>
std::shared_ptr<T> Ref::watch(const Provider<T>& dependency) {
    auto value = std::static_pointer_cast<T>(container_.obtain(dependency, container_.erasedCreate(dependency)));
    container_.addDependency(owner_, dependency);
    return value;
}

template <class T>
std::shared_ptr<T> Ref::watchState(const Provider<T>& dependency) {
    static_assert(std::is_base_of_v<StateNotifierBase, T>, "watchState needs a notifier holder");
    auto value = watch(dependency);
    ProviderContainer* container = &container_;
    const ProviderBase* owner = &owner_;
    container_.addStateConnection(owner_, QObject::connect(value.get(), &StateNotifierBase::stateChanged,
                                                           [container, owner] { container->invalidate(*owner); }));
    return value;
}
