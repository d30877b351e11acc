#pragma once
// The mirrored records' field lists (see quillfen_record_fields.hpp), with the
// UI's list type. A double crosses as a 32-bit float.

#include <QList>

#include "quillfen_record_fields.hpp"

template <class T>
inline constexpr bool isList = false;
template <class T>
inline constexpr bool isList<QList<T>> = true;
