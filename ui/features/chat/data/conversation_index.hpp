#pragma once
// The stored conversation documents, kept in memory (see CollectionIndex) so
// that listing the conversations reads no file. A listing copies the table
// (shared until the next change, which replaces entries and never edits one)
// and decodes it off the UI thread.

#include <QHash>
#include <memory>

#include "core/store/collection_index.hpp"

struct ConversationDocuments {
    // By id, each document's object, shared with the write that stored it.
    QHash<QString, std::shared_ptr<const Json>> byId;

    void apply(const QString& documentId, const std::shared_ptr<const Json>& written);
};

using ConversationIndex = CollectionIndex<ConversationDocuments>;

// Starts building at once.
std::shared_ptr<ConversationIndex> makeConversationIndex(std::shared_ptr<LocalStore> store);
