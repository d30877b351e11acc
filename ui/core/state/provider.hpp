#pragma once
// A named state holder: how to make its value and how long the value lives.
// Holders are declared once as constants (see app/providers) and their values
// live in a ProviderContainer, which makes each one on first use.

#include <functional>
#include <memory>

class Ref;

enum class ProviderLifetime {
    kept,                   // lives until the container ends (or is invalidated)
    disposedWhenUnwatched,  // discarded as soon as nothing watches it any more
};

class ProviderBase {
public:
    ProviderBase(const char* name, ProviderLifetime lifetime) : name_(name), lifetime_(lifetime) {}
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const char* name() const { return name_; }
    ProviderLifetime lifetime() const { return lifetime_; }

private:
    const char* name_;
    ProviderLifetime lifetime_;
};

template <class T>
class Provider : public ProviderBase {
public:
    using Create = std::function<std::shared_ptr<T>(Ref&)>;

    Provider(const char* name, ProviderLifetime lifetime, Create create)
        : ProviderBase(name, lifetime), create_(std::move(create)) {}

    const Create& create() const { return create_; }

private:
    Create create_;
};
