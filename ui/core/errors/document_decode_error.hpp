#pragma once
// A stored document that does not have the shape its reader needs: a missing
// key, a value of the wrong kind or an unknown enumeration name.

#include <stdexcept>

class DocumentDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
