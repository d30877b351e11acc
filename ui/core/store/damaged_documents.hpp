#pragma once
// Collection reads decode each document on its own: one that breaks its
// reading rules is skipped with a warning, so that one damaged file does not
// hide every other document of its collection. So is a document that is not
// stored under its own name: a copy under another name (a backup, a sync
// conflict) carries the id of another file, and an entry made from it would
// be a second entry of that id whose delete removes the other file. The file
// stays on disk as it is; nothing here deletes or rewrites it.

#include <optional>
#include <type_traits>

#include "core/errors/document_decode_error.hpp"
#include "core/store/document_store.hpp"

void warnDamagedDocument(const StoredDocument& document, const DocumentDecodeError& error);

// decode(document.object), or none (with the warning) when it fails.
template <class Decode>
auto decodeOrSkip(const StoredDocument& document, Decode&& decode)
    -> std::optional<std::invoke_result_t<Decode, const Json&>> {
    try {
        return decode(document.object);
    } catch (const DocumentDecodeError& error) {
        warnDamagedDocument(document, error);
        return std::nullopt;
    }
}

// Whether the document's file is named `ownName`, the name that the id it
// holds gives its file (for most collections the id itself); warns that
// `what` is skipped when not.
bool storedUnderItsOwnName(const StoredDocument& document, const QString& ownName, const char* what);
