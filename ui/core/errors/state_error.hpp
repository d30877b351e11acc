#pragma once
// An operation asked of something that is not in a state to carry it out
// (an entry that names a preset that no longer exists). Its text form is
// "Bad state: " followed by the message.

#include <stdexcept>
#include <string>

class StateError : public std::logic_error {
public:
    explicit StateError(const std::string& message) : std::logic_error("Bad state: " + message) {}
};
