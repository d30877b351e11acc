#pragma once
// Turns the body of a streamed generation into answer pieces. The body holds
// one JSON object per line; bytes are buffered until a line is complete and
// only whole lines are decoded, so a character split between two pieces of the
// body arrives intact. Each byte is scanned for the line end once, and a line
// may hold at most kMaxLineBytes: a peer that never ends its line cannot make
// the reader slow down or hold the whole body.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.hpp"

namespace quillfen::ollama {

// Takes one piece of the answer; false when the receiver is gone.
using AnswerSink = std::function<bool(std::string_view piece)>;

class AnswerStream {
public:
    static constexpr size_t kMaxLineBytes = size_t{16} << 20;

    explicit AnswerStream(AnswerSink sink) : sink_(std::move(sink)) {}

    // Takes the next piece of the body; false once reading should stop (the
    // receiver is gone, the server reported an error or a line is too long).
    bool feed(std::string_view bytes);
    // The body ended in full: a last line without a line feed is taken too.
    // A body without the server's closing line ("done": true) fails: the
    // server or something between it and us ended the answer early.
    void finish();

    // Why the stream failed, if it did: the error the server reported inside
    // it, a line longer than kMaxLineBytes, or an answer left unfinished.
    const std::optional<Error>& failure() const { return failure_; }

private:
    bool take_line(std::string_view line);

    AnswerSink sink_;
    std::string pending_;
    size_t scanned_ = 0;  // bytes of pending_ known to hold no line feed
    bool reading_ = true;
    bool closed_ = false;  // the closing line has arrived
    std::optional<Error> failure_;
};

}  // namespace quillfen::ollama
