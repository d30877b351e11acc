#pragma once
// Turns a function's outcome into its result message: a value as kind 0, an
// error as kind 1 with the error's whole text.

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "api/records.hpp"
#include "bridge/result_message.hpp"
#include "bridge/wire_writer.hpp"

namespace quillfen::bridge {

// Each takes a writer or a wire::ByteCounter.
template <typename W>
void encode(W&, Unit) {}
template <typename W>
void encode(W& w, bool v) {
    w.flag(v);
}
template <typename W>
void encode(W& w, int32_t v) {
    w.i32(v);
}
template <typename W>
void encode(W& w, const std::string& v) {
    w.text(v);
}
template <typename W>
void encode(W& w, const std::vector<float>& v) {
    w.list(v, [&w](float f) { w.f32(f); });
}
template <typename W>
void encode(W& w, const std::vector<std::string>& v) {
    w.list(v, [&w](const std::string& s) { w.text(s); });
}
template <typename W, typename Record>
auto encode(W& w, const Record& v) -> decltype(w.record(v)) {
    w.record(v);
}
template <typename W, typename Record>
auto encode(W& w, const std::vector<Record>& v) -> decltype(w.record(v.front())) {
    w.list(v, [&w](const Record& r) { w.record(r); });
}

template <typename T>
Message message_for(const T& value) {
    return success([&value](auto& w) { encode(w, value); });
}

template <typename T>
Message message_for(const Result<T>& outcome) {
    if (!outcome.ok()) return with_text(QUILLFEN_RESULT_ERROR, outcome.error().to_text());
    return message_for(outcome.value());
}

}  // namespace quillfen::bridge
