#pragma once
// The summaries the document panel writes of the builder's document: three
// one-shot requests to the OpenAI service's "gpt-4" with the stored key. The
// key is read at each call, so that a key stored since the last try is used.

#include <QCoroTask>
#include <memory>

#include "features/context_builder/context_document.hpp"
#include "features/context_builder/document_summaries.hpp"
#include "features/models/data/secure_storage_service.hpp"

// Fails with "No API key configured for openai" without a stored key, and
// with "Document cannot be empty" for a blank document.
QCoro::Task<DocumentSummaries> summarizeForDocumentPanel(std::shared_ptr<SecureStorageService> keys,
                                                         ContextDocument document);
