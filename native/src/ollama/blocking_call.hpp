#pragma once
// Runs a blocking call of the model-server client on the runtime's blocking
// pool and answers its outcome to the awaiting task.

#include <optional>
#include <type_traits>
#include <utility>

#include <asio/awaitable.hpp>

#include "bridge/runtime.hpp"

namespace quillfen::ollama {

// The pool needs a result type with a default value; the optional gives the
// outcome one. The closure is named before it is awaited: g++ 12 mishandles a
// temporary closure inside a co_await expression.
template <typename F>
asio::awaitable<std::invoke_result_t<F&>> off_the_runtime(F call) {
    auto work = [call = std::move(call)]() mutable { return std::optional(call()); };
    auto outcome = co_await runtime::run_blocking(std::move(work));
    co_return std::move(*outcome);
}

}  // namespace quillfen::ollama
