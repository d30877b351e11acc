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
