#pragma once
// The records' field lists (see quillfen_record_fields.hpp), with the core's
// list type.

#include <vector>

#include "quillfen_record_fields.hpp"

namespace quillfen {

template <class T>
inline constexpr bool is_list = false;
template <class T>
inline constexpr bool is_list<std::vector<T>> = true;

}  // namespace quillfen
