#pragma once
// Error values of the native API: a message with a chain of causes, and the
// Result type every API function returns.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quillfen {

class Error {
public:
    explicit Error(std::string message) { chain_.push_back(std::move(message)); }

    // Wraps this error under a new outer message; the old messages become causes.
    Error context(std::string outer) && {
        chain_.insert(chain_.begin(), std::move(outer));
        return std::move(*this);
    }
    Error context(std::string outer) const& { return Error(*this).context(std::move(outer)); }

    const std::string& message() const { return chain_.front(); }
    // Outermost first; the first element is the message itself.
    const std::vector<std::string>& chain() const { return chain_; }

    // The text that crosses the bridge: message, then "Caused by:" and the causes.
    std::string to_text() const;

private:
    std::vector<std::string> chain_;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const& { return std::get<1>(state_); }
    Error&& error() && { return std::get<1>(std::move(state_)); }

    Result context(std::string outer) && {
        if (ok()) return std::move(*this);
        return std::move(*this).error().context(std::move(outer));
    }

private:
    std::variant<T, Error> state_;
};

// A function that answers nothing on success.
struct Unit {
    bool operator==(const Unit&) const = default;
};
using Status = Result<Unit>;

inline Status ok_status() { return Unit{}; }

}  // namespace quillfen
