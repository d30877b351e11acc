#pragma once
// Turns the body of a streamed generation into answer pieces. The body holds
// one JSON object per line; bytes are buffered until a line is complete and
// only whole lines are decoded, so a character split between two pieces of the
// body arrives intact.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "api/error.hpp"

namespace quillfen::ollama {

// Takes one piece of the answer; false when the receiver is gone.
using AnswerSink = std::function<bool(std::string_view piece)>;

class AnswerStream {
public:
    explicit AnswerStream(AnswerSink sink) : sink_(std::move(sink)) {}

    // Takes the next piece of the body; false once reading should stop (the
    // receiver is gone or the server reported an error).
    bool feed(std::string_view bytes);

    // The error the server reported inside the stream, if any.
    const std::optional<Error>& server_error() const { return server_error_; }

private:
    bool take_line(std::string_view line);

    AnswerSink sink_;
    std::string pending_;
    std::optional<Error> server_error_;
};

}  // namespace quillfen::ollama
