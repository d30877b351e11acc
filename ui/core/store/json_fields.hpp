/*
 * Each read goes through member, which folds a missing member and a null one into a single null
 * pointer, so the optional reads need just one test for absence. The required reads wrap the
 * optional ones and turn absence into the same error that a wrong kind raises. nullable goes the
 * other way and writes absence as an explicit null, which these reads take as absent again.
 */
#pragma once
// Typed reads of a stored document's members. A required member that is
// missing or of another JSON kind, and an optional member of another kind,
// raise DocumentDecodeError; an optional member that is missing or null is
// absent. Integers must be JSON integers (3.0 is not one).

#include <QList>
#include <QString>
#include <optional>

#include "core/errors/document_decode_error.hpp"
#include "core/store/json.hpp"

namespace json_fields {

// The pointer refers into the object itself, so it must not outlive the object or a change of its
// members.
inline const Json* member(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] inline void fail(const char* key, const char* expected) {
    throw DocumentDecodeError(std::string("Document member \"") + key + "\" is not " + expected);
}

// The kind is checked before the conversion because get would otherwise raise the library's own
// exception, or quietly turn 3.7 into 3 for an integer.
template <class T>
std::optional<T> optionalOf(const Json& object, const char* key, bool (Json::*isKind)() const noexcept,
                            const char* expected) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!(value->*isKind)()) {
        fail(key, expected);
    }
    return value->get<T>();
}

inline std::optional<QString> optionalText(const Json& object, const char* key) {
    const auto value = optionalOf<std::string>(object, key, &Json::is_string, "a text");
    return value ? std::optional<QString>(fromStd(*value)) : std::nullopt;
}

// A wrong kind has already thrown inside optionalText, so the test here catches a missing or null
// member; an empty text counts as present.
inline QString requiredText(const Json& object, const char* key) {
    auto value = optionalText(object, key);
    if (!value) {
        fail(key, "a text");
    }
    return *value;
}

inline std::optional<qint64> optionalInteger(const Json& object, const char* key) {
    return optionalOf<qint64>(object, key, &Json::is_number_integer, "an integer");
}

inline qint64 requiredInteger(const Json& object, const char* key) {
    auto value = optionalInteger(object, key);
    if (!value) {
        fail(key, "an integer");
    }
    return *value;
}

// An empty array gives an empty list, not an absent one. One element that is no text, null
// included, rejects the whole list: ["a", null] throws.
inline std::optional<QList<QString>> optionalTextList(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        fail(key, "a list of texts");
    }
    QList<QString> texts;
    for (const Json& element : *value) {
        if (!element.is_string()) {
            fail(key, "a list of texts");
        }
        texts.append(fromStd(element.get<std::string>()));
    }
    return texts;
}

inline QList<QString> requiredTextList(const Json& object, const char* key) {
    auto value = optionalTextList(object, key);
    if (!value) {
        fail(key, "a list of texts");
    }
    return *value;
}

inline Json nullable(const std::optional<QString>& value) { return value ? Json(toStd(*value)) : Json(nullptr); }
inline Json nullable(const std::optional<qint64>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace json_fields
