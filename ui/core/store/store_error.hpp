#pragma once
// A document store operation that could not be carried out: a write or
// delete the file system refused, a document locked by another writer, or a
// collection name or document id that is not one plain path component.

#include <stdexcept>
#include <string>

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A write refused because the document, its collection or what it belongs to
// was deleted after the write's action began: the user's delete won. Nothing
// failed, and nothing is to be shown as "could not save".
class DocumentDeletedMeanwhile : public StoreError {
public:
    explicit DocumentDeletedMeanwhile(const std::string& key)
        : StoreError("The document " + key + " was deleted meanwhile") {}
};
