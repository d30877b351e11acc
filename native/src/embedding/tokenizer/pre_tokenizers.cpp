/*
 * Cuts words into smaller words as a JSON definition describes. load_pre_tokenizer turns the
 * definition's type into a splitter object, and a sequence loads its steps through that same
 * function, so definitions can nest. A splitter replaces the whole word list by way of split_each,
 * and a sequence hands the list from step to step, so a later step sees only what the earlier ones
 * left. The resulting words are views into the caller's text, which must outlive them. Splitting
 * changes nothing but the list it is given.
 */
#include "embedding/tokenizer/pre_tokenizers.hpp"

#include <algorithm>

#include "embedding/tokenizer/unicode.hpp"

namespace quillfen::tokenizer {

namespace {

// What happens to the characters a splitting rule matches.
enum class Delimiter { Removed, Isolated, MergedWithPrevious, MergedWithNext, Contiguous };

// Byte offsets into the word, with `end` one past the last byte. They always fall on character
// boundaries, because they come from positions before or after a decoded character.
struct Span {
    std::size_t begin;
    std::size_t end;
    bool matched;
};

// Cuts `word` into maximal runs of unmatched characters and single matched
// characters, then combines them as `delimiter` says.
void split_on(std::string_view word, bool (*matches)(char32_t), Delimiter delimiter,
              std::vector<std::string_view>& out) {
    // With '-' as the matched character, "a--b" becomes the four spans "a", "-", "-" and "b". The
    // cases below only differ in how they join or drop these.
    std::vector<Span> spans;
    std::size_t run_start = 0;
    std::size_t pos = 0;
    while (pos < word.size()) {
        const std::size_t at = pos;
        if (matches(unicode::next(word, pos))) {
            // The test prevents an empty run when a match opens the word or directly follows
            // another match.
            if (run_start < at) spans.push_back({run_start, at, false});
            spans.push_back({at, pos, true});
            run_start = pos;
        }
    }
    if (run_start < word.size()) spans.push_back({run_start, word.size(), false});

    std::vector<Span> pieces;
    switch (delimiter) {
        case Delimiter::Removed:
            for (const Span& span : spans)
                if (!span.matched) pieces.push_back(span);
            break;
        case Delimiter::Isolated:
            pieces = spans;
            break;
        // A match joins the piece before it unless that piece ends in a match too: "a--b" gives
        // "a-", "-", "b". A match at the start of the word has nothing to join and stands alone.
        case Delimiter::MergedWithPrevious: {
            bool previous_matched = false;
            for (const Span& span : spans) {
                if (span.matched && !previous_matched && !pieces.empty()) {
                    pieces.back().end = span.end;
                } else {
                    pieces.push_back(span);
                }
                previous_matched = span.matched;
            }
            break;
        }
        // The mirror image of the case above, so the spans are walked from the back and a match
        // joins the piece that follows it: "a--b" gives "a", "-", "-b".
        case Delimiter::MergedWithNext: {
            bool previous_matched = false;
            for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
                if (span->matched && !previous_matched && !pieces.empty()) {
                    pieces.back().begin = span->begin;
                } else {
                    pieces.push_back(*span);
                }
                previous_matched = span->matched;
            }
            // The pieces were collected last to first, and callers rely on text order.
            std::reverse(pieces.begin(), pieces.end());
            break;
        }
        // Neighbouring matches are joined into one piece: "a--b" gives "a", "--", "b". Unmatched
        // runs are already as long as they can be.
        case Delimiter::Contiguous: {
            bool previous_matched = false;
            for (const Span& span : spans) {
                // The check for an empty list matters when the word opens with an unmatched run:
                // that run equals the initial `previous_matched`, yet there is no piece to extend.
                if (span.matched == previous_matched && !pieces.empty()) {
                    pieces.back().end = span.end;
                } else {
                    pieces.push_back(span);
                }
                previous_matched = span.matched;
            }
            break;
        }
    }
    for (const Span& piece : pieces)
        if (piece.end > piece.begin) out.push_back(word.substr(piece.begin, piece.end - piece.begin));
}

// Applies `split_word` to every word of the list.
template <typename SplitWord>
void split_each(std::vector<std::string_view>& words, SplitWord split_word) {
    // Words are gathered in a second list because one word may yield none or several, so the old
    // list cannot be overwritten while it is read. The views point into the text, not into the
    // list, so they survive the swap.
    std::vector<std::string_view> out;
    out.reserve(words.size() * 2);
    for (std::string_view word : words) split_word(word, out);
    words.swap(out);
}

// White space separates words and is dropped; every punctuation character
// becomes a word of its own. One pass, for speed on long texts.
class BertPreTokenizer final : public PreTokenizer {
public:
    void split(std::vector<std::string_view>& words) const override {
        // For "Hi, you" the words are "Hi", "," and "you": the comma closes "Hi" and is added
        // itself, and the space moves `start` on without adding anything.
        split_each(words, [](std::string_view word, std::vector<std::string_view>& out) {
            std::size_t start = 0;
            std::size_t pos = 0;
            while (pos < word.size()) {
                const std::size_t at = pos;
                const char32_t c = unicode::next(word, pos);
                if (unicode::is_whitespace(c)) {
                    if (start < at) out.push_back(word.substr(start, at - start));
                    start = pos;
                } else if (unicode::is_bert_punctuation(c)) {
                    if (start < at) out.push_back(word.substr(start, at - start));
                    out.push_back(word.substr(at, pos - at));
                    start = pos;
                }
            }
            // The last word has no separator after it to close it.
            if (start < word.size()) out.push_back(word.substr(start));
        });
    }
};

// Runs of word characters and runs of other non-space characters, as the
// pattern \w+|[^\w\s]+ finds them.
class WhitespacePreTokenizer final : public PreTokenizer {
public:
    void split(std::vector<std::string_view>& words) const override {
        split_each(words, [](std::string_view word, std::vector<std::string_view>& out) {
            enum Kind { kSpace, kWord, kSymbol };
            // Starting in the space state means that nothing is added before the first visible
            // character, so leading white space disappears.
            Kind current = kSpace;
            std::size_t start = 0;
            std::size_t pos = 0;
            while (pos < word.size()) {
                const std::size_t at = pos;
                const char32_t c = unicode::next(word, pos);
                // The word test comes first, so white space and symbols are only what is left
                // over. For "don't!" the runs are "don", "'", "t" and "!".
                const Kind kind = unicode::is_regex_word(c) ? kWord : unicode::is_whitespace(c) ? kSpace : kSymbol;
                if (kind == current) continue;
                if (current != kSpace) out.push_back(word.substr(start, at - start));
                current = kind;
                start = at;
            }
            // The final run is not followed by a change of kind, so it is added here.
            if (current != kSpace) out.push_back(word.substr(start));
        });
    }
};

// Serves every rule that can decide on one character alone; the loader pairs a character test with
// a delimiter for "WhitespaceSplit", "Punctuation" and "Digits".
class CharacterClassPreTokenizer final : public PreTokenizer {
public:
    CharacterClassPreTokenizer(bool (*matches)(char32_t), Delimiter delimiter)
        : matches_(matches), delimiter_(delimiter) {}

    void split(std::vector<std::string_view>& words) const override {
        split_each(words, [this](std::string_view word, std::vector<std::string_view>& out) {
            split_on(word, matches_, delimiter_, out);
        });
    }

private:
    bool (*matches_)(char32_t);
    Delimiter delimiter_;
};

class SequencePreTokenizer final : public PreTokenizer {
public:
    explicit SequencePreTokenizer(std::vector<std::unique_ptr<PreTokenizer>> steps) : steps_(std::move(steps)) {}

    void split(std::vector<std::string_view>& words) const override {
        // The order of the steps is part of the definition's meaning. With no steps the words stay
        // as they are.
        for (const auto& step : steps_) step->split(words);
    }

private:
    std::vector<std::unique_ptr<PreTokenizer>> steps_;
};

// "Isolated" is passed as the default. Names are compared exactly, and an unknown one is an error
// rather than a fall back to the default.
Result<Delimiter> read_delimiter(const Json& definition, std::string_view where) {
    auto name = read_string(definition, "behavior", where, std::string("Isolated"));
    if (!name) return std::move(name).error();
    if (*name == "Removed") return Delimiter::Removed;
    if (*name == "Isolated") return Delimiter::Isolated;
    if (*name == "MergedWithPrevious") return Delimiter::MergedWithPrevious;
    if (*name == "MergedWithNext") return Delimiter::MergedWithNext;
    if (*name == "Contiguous") return Delimiter::Contiguous;
    return Error(std::string(where) + ": unknown behavior \"" + *name + "\"");
}

Result<std::unique_ptr<PreTokenizer>> load_sequence(const Json& definition) {
    auto steps =
        load_components<PreTokenizer>(definition, "pretokenizers", "Sequence pre_tokenizer", load_pre_tokenizer);
    if (!steps) return std::move(steps).error();
    return std::unique_ptr<PreTokenizer>(std::make_unique<SequencePreTokenizer>(std::move(*steps)));
}

}  // namespace

// Accepts just the types listed here; anything else fails with the type's name in the message, so
// a definition is not loaded with a step left out.
Result<std::unique_ptr<PreTokenizer>> load_pre_tokenizer(const Json& definition) {
    auto type = component_type(definition, "pre_tokenizer");
    if (!type) return std::move(type).error();
    if (*type == "BertPreTokenizer") return std::unique_ptr<PreTokenizer>(std::make_unique<BertPreTokenizer>());
    if (*type == "Whitespace") return std::unique_ptr<PreTokenizer>(std::make_unique<WhitespacePreTokenizer>());
    if (*type == "WhitespaceSplit")
        return std::unique_ptr<PreTokenizer>(
            std::make_unique<CharacterClassPreTokenizer>(unicode::is_whitespace, Delimiter::Removed));
    if (*type == "Punctuation") {
        auto delimiter = read_delimiter(definition, "Punctuation pre_tokenizer");
        if (!delimiter) return std::move(delimiter).error();
        return std::unique_ptr<PreTokenizer>(
            std::make_unique<CharacterClassPreTokenizer>(unicode::is_bert_punctuation, *delimiter));
    }
    if (*type == "Digits") {
        auto individual = read_bool(definition, "individual_digits", "Digits pre_tokenizer", false);
        if (!individual) return std::move(individual).error();
        // For "a12", individual digits give "a", "1", "2"; otherwise the digits stay together as
        // "a", "12".
        return std::unique_ptr<PreTokenizer>(std::make_unique<CharacterClassPreTokenizer>(
            unicode::is_numeric, *individual ? Delimiter::Isolated : Delimiter::Contiguous));
    }
    if (*type == "Sequence") return load_sequence(definition);
    return Error("unsupported pre_tokenizer \"" + *type + "\"");
}

}  // namespace quillfen::tokenizer
