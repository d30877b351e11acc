#pragma once
// One part the application's objects are built over (the store, a service
// client, a clock...): the application's own, unless a test put another in
// its place before the part's first use. Once used, a part stays what it is,
// as the objects made over it hold it.

#include <QtGlobal>
#include <type_traits>
#include <utility>

template <class T>
class Part {
public:
    Part() = default;
    // A part given from the start: AppParts{.store = store}.
    template <class Given, class = std::enable_if_t<std::is_constructible_v<T, Given&&>>>
    Part(Given&& given) : value_(std::forward<Given>(given)) {}

    // A replacement after the first use would reach no object already made
    // over the part: a mistake in the caller, not something to put up with.
    void replace(T given) {
        if (used_) {
            qFatal("A part of the application's objects was replaced after its first use");
        }
        value_ = std::move(given);
    }

    // The given part, else the one makeOwn makes; the same from then on.
    template <class MakeOwn>
    const T& use(MakeOwn makeOwn) {
        if (!used_) {
            if (!value_) {
                value_ = makeOwn();
            }
            used_ = true;
        }
        return value_;
    }

private:
    T value_{};
    bool used_ = false;
};
