#pragma once
// The native router kept holding the sources one send registered, until the
// send lets it go (or the hold goes): meanwhile no synchronisation changes
// the router, so both of the send's assemblies read the sources it was asked
// with. An empty hold holds nothing.

#include <memory>

#include "core/state/once_latch.hpp"

class RouterHold {
public:
    RouterHold() = default;
    explicit RouterHold(std::shared_ptr<OnceLatch> released) : released_(std::move(released)) {}
    RouterHold(RouterHold&& other) noexcept = default;
    RouterHold& operator=(RouterHold&& other) noexcept {
        if (this != &other) {
            release();
            released_ = std::move(other.released_);
        }
        return *this;
    }
    RouterHold(const RouterHold&) = delete;
    RouterHold& operator=(const RouterHold&) = delete;
    ~RouterHold() { release(); }

    void release() {
        if (const std::shared_ptr<OnceLatch> released = std::move(released_)) {
            released->open();
        }
    }

private:
    std::shared_ptr<OnceLatch> released_;
};
