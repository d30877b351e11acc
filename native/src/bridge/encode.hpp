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

inline void encode(wire::Writer&, Unit) {}
inline void encode(wire::Writer& w, bool v) { w.flag(v); }
inline void encode(wire::Writer& w, int32_t v) { w.i32(v); }
inline void encode(wire::Writer& w, const std::string& v) { w.text(v); }
inline void encode(wire::Writer& w, const std::vector<float>& v) {
    w.list(v, [&w](float f) { w.f32(f); });
}
inline void encode(wire::Writer& w, const std::vector<std::string>& v) {
    w.list(v, [&w](const std::string& s) { w.text(s); });
}
template <typename Record>
auto encode(wire::Writer& w, const Record& v) -> decltype(w.record(v)) {
    w.record(v);
}
template <typename Record>
auto encode(wire::Writer& w, const std::vector<Record>& v) -> decltype(w.record(v.front())) {
    w.list(v, [&w](const Record& r) { w.record(r); });
}

template <typename T>
std::vector<uint8_t> message_for(const T& value) {
    return success([&value](wire::Writer& w) { encode(w, value); });
}

template <typename T>
std::vector<uint8_t> message_for(const Result<T>& outcome) {
    if (!outcome.ok()) return with_text(QUILLFEN_RESULT_ERROR, outcome.error().to_text());
    return message_for(outcome.value());
}

}  // namespace quillfen::bridge
