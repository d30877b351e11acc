#pragma once
// A tokenizer loaded from a definition in the published tokenizer JSON format
// (the tokenizer.json that sentence-embedding models ship with), limited to
// the WordPiece family. A definition that names any component or option not
// implemented here fails to load with a message naming it, so that no text is
// ever encoded differently from what the definition means.
//
// Encoding runs: split out added tokens found in the raw text; normalise the
// rest; split out added tokens found in the normalised text; pre-tokenise;
// WordPiece; truncate; add special tokens; pad.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "embedding/tokenizer/encoding.hpp"

namespace quillfen::tokenizer {

class Tokenizer {
public:
    // Reads and parses a definition file. Errors carry the reason alone (the
    // system's message for a file that cannot be read, the faulty component
    // for a definition that cannot be used); callers put their own context
    // ("Failed to load tokenizer: ") in front.
    static Result<Tokenizer> from_file(const std::string& path);
    static Result<Tokenizer> from_json(std::string_view json);

    Tokenizer(Tokenizer&&) noexcept;
    Tokenizer& operator=(Tokenizer&&) noexcept;
    ~Tokenizer();

    // Encodes one text as a single sequence; `add_special_tokens` adds those
    // of the post-processor. Fails on text that is not UTF-8, or when the
    // definition cannot encode it (an unknown word without an unknown token).
    Result<Encoding> encode(std::string_view text, bool add_special_tokens) const;
    // Encodes each text, then pads them together when the definition pads to
    // the longest of a batch.
    Result<std::vector<Encoding>> encode_batch(std::span<const std::string> texts, bool add_special_tokens) const;

private:
    struct Parts;
    struct Scratch;
    explicit Tokenizer(std::unique_ptr<Parts> parts);
    Result<Encoding> encode_unpadded(std::string_view text, bool add_special_tokens) const;
    // Appends the tokens of one stretch of text, before truncation.
    Status encode_piece(std::string_view text, Encoding& encoding, Scratch& scratch) const;

    std::unique_ptr<Parts> parts_;
};

}  // namespace quillfen::tokenizer
