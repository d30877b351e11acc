#pragma once
// A caller's input that the operation cannot take (an empty text). Its text
// form is "Invalid argument(s): " followed by the message.

#include <stdexcept>
#include <string>

class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message) : std::invalid_argument("Invalid argument(s): " + message) {}
};
