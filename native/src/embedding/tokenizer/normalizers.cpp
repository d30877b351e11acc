/*
 * Turns a JSON definition into a tree of normalizers, each of which rewrites a UTF-8 string in
 * place. load_normalizer picks the class from the type tag, and a Sequence calls back into it for
 * each of its steps. Several classes rebuild the text one code point at a time through
 * rewrite_code_points. Replace and Sequence check the caller's max_size and can fail; the others
 * ignore that argument and return success, so the check after each step of a Sequence is what
 * bounds them.
 */
#include "embedding/tokenizer/normalizers.hpp"

#include <optional>
#include <vector>

#include "embedding/tokenizer/unicode.hpp"

namespace quillfen::tokenizer {

namespace {

constexpr std::string_view kWhere = "normalizer";

// A text of 100 bytes may grow to 100 * 16 + 65536 = 67136 bytes. The fixed allowance lets a short
// text take a long replacement.
constexpr std::size_t kGrowthFactor = 16;
constexpr std::size_t kGrowthAllowance = 64 * 1024;

Error too_long(std::size_t max_size) {
    return Error("the normalized text would grow past " + std::to_string(max_size) + " bytes");
}

// Calls `rewrite(c, out)` for every code point; it appends whatever should
// replace the character.
template <typename Rewrite>
void rewrite_code_points(std::string& text, Rewrite rewrite) {
    // Built in a second string because a replacement can be longer than the character it stands
    // for. The extra eighth leaves room for slight growth without a new allocation.
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // An ASCII byte is a whole code point and skips the decoder; for the rest, unicode::next
        // moves `pos` past the sequence it reads.
        if (byte < 0x80) {
            ++pos;
            rewrite(static_cast<char32_t>(byte), out);
        } else {
            rewrite(unicode::next(text, pos), out);
        }
    }
    text.swap(out);
}

// BertNormalizer uses this only when accents stay, since its accent pass lowercases for itself.
void lowercase_all(std::string& text) {
    rewrite_code_points(text, [](char32_t c, std::string& out) { unicode::append_lowercase(out, c); });
}

// Works in a fixed order: cleaning and ideograph spacing share one pass, then come accents and
// case. With all four options on, "É\t中" becomes "e  中 ": the tab turns into one space and the
// ideograph brings one on each side.
class BertNormalizer final : public Normalizer {
public:
    BertNormalizer(bool clean_text, bool cjk_spacing, bool strip_accents, bool lowercase)
        : clean_text_(clean_text), cjk_spacing_(cjk_spacing), strip_accents_(strip_accents), lowercase_(lowercase) {}

    Status normalize(std::string& text, std::size_t) const override {
        if (unicode::is_ascii(text)) {
            normalize_ascii(text);
            return ok_status();
        }
        // With both options off this pass would have nothing to do.
        if (clean_text_ || cjk_spacing_) {
            rewrite_code_points(text, [this](char32_t c, std::string& out) {
                if (clean_text_) {
                    // is_bert_control leaves out tab, line feed and carriage return, so those get
                    // past this test and become spaces on the next line.
                    if (c == 0 || c == 0xFFFD || is_bert_control(c)) return;
                    if (is_bert_whitespace(c)) c = ' ';
                }
                // Each ideograph brings its own two spaces, so two in a row end up with two spaces
                // between them.
                if (cjk_spacing_ && unicode::is_cjk_ideograph(c)) {
                    out += ' ';
                    unicode::append(out, c);
                    out += ' ';
                } else {
                    unicode::append(out, c);
                }
            });
        }
        if (strip_accents_) {
            // Decomposing first splits an accented letter into its base and a combining mark: "é"
            // becomes "e" and U+0301, and the mark can then be dropped. Without this step a
            // precomposed letter would pass unchanged.
            text = unicode::nfd(text);
            rewrite_code_points(text, [this](char32_t c, std::string& out) {
                if (unicode::is_nonspacing_mark(c)) return;
                // Lowercasing in the same pass saves another walk over the text.
                if (lowercase_) {
                    unicode::append_lowercase(out, c);
                } else {
                    unicode::append(out, c);
                }
            });
        } else if (lowercase_) {
            lowercase_all(text);
        }
        return ok_status();
    }

private:
    // The same steps in one pass for ASCII text, where accents and CJK
    // characters cannot occur.
    void normalize_ascii(std::string& text) const {
        // Writes over the text it is reading. `kept` never gets ahead of the read position, since
        // a byte is either dropped or written once. With cleaning and lowercasing on, "Hi\tU"
        // becomes "hi u".
        std::size_t kept = 0;
        for (char byte : text) {
            const auto c = static_cast<char32_t>(byte);
            if (clean_text_) {
                if (c == 0 || is_bert_control(c)) continue;
                if (is_bert_whitespace(c)) byte = ' ';
            }
            // In ASCII a capital and its small letter are 32 apart: 'A' is 65 and 'a' is 97.
            if (lowercase_ && byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte + 32);
            text[kept++] = byte;
        }
        text.resize(kept);
    }

    // Tab, line feed and carriage return are control characters that BERT
    // text cleaning treats as white space.
    static bool is_bert_whitespace(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || unicode::is_whitespace(c); }
    // Without the three exceptions, cleaning would delete a line break or tab and join the words
    // on either side of it.
    static bool is_bert_control(char32_t c) {
        return c != '\t' && c != '\n' && c != '\r' && unicode::is_other(c);
    }

    bool clean_text_;
    bool cjk_spacing_;
    bool strip_accents_;
    bool lowercase_;
};

class LowercaseNormalizer final : public Normalizer {
public:
    Status normalize(std::string& text, std::size_t) const override {
        lowercase_all(text);
        return ok_status();
    }
};

// Does not decompose first, so a precomposed "é" passes through unchanged; a definition that wants
// plain "e" needs an NFD step before this one. It drops whatever is_mark accepts, where
// BertNormalizer tests is_nonspacing_mark.
class StripAccentsNormalizer final : public Normalizer {
public:
    Status normalize(std::string& text, std::size_t) const override {
        rewrite_code_points(text, [](char32_t c, std::string& out) {
            if (!unicode::is_mark(c)) unicode::append(out, c);
        });
        return ok_status();
    }
};

class NfdNormalizer final : public Normalizer {
public:
    Status normalize(std::string& text, std::size_t) const override {
        text = unicode::nfd(text);
        return ok_status();
    }
};

class NfkcNormalizer final : public Normalizer {
public:
    Status normalize(std::string& text, std::size_t) const override {
        text = unicode::nfkc(text);
        return ok_status();
    }
};

class StripNormalizer final : public Normalizer {
public:
    StripNormalizer(bool left, bool right) : left_(left), right_(right) {}

    Status normalize(std::string& text, std::size_t) const override {
        std::size_t begin = 0;
        std::size_t end = text.size();
        // next moves the position it is given, so it works on the copy `after`; `begin` follows
        // only once the character is known to be white space.
        while (left_ && begin < end) {
            std::size_t after = begin;
            if (!unicode::is_whitespace(unicode::next(text, after))) break;
            begin = after;
        }
        // Walks back one code point at a time and stops at `begin`, so a text of nothing but white
        // space becomes empty. "  hi " ends with begin 2 and end 4, which leaves "hi".
        while (right_ && end > begin) {
            const char32_t c = unicode::previous(text, end);
            if (!unicode::is_whitespace(c)) break;
            end -= unicode::encoded_length(c);
        }
        text = text.substr(begin, end - begin);
        return ok_status();
    }

private:
    bool left_;
    bool right_;
};

// Replaces occurrences from left to right without overlap and does not search the content it
// inserts. Replacing "a" with "aa" therefore ends: "ba" becomes "baa".
class ReplaceNormalizer final : public Normalizer {
public:
    ReplaceNormalizer(std::string pattern, std::string content)
        : pattern_(std::move(pattern)), content_(std::move(content)) {}

    Status normalize(std::string& text, std::size_t max_size) const override {
        std::string out;
        std::size_t from = 0;
        // The pattern must not be empty, which load_replace ensures: an empty one would be found
        // again at the same place and `from` would never move on.
        for (std::size_t at = text.find(pattern_); at != std::string::npos; at = text.find(pattern_, from)) {
            // Checked before appending, so the text never exceeds the limit.
            if (out.size() + (at - from) + content_.size() > max_size) return too_long(max_size);
            out.append(text, from, at - from);
            out += content_;
            from = at + pattern_.size();
        }
        // A match moves `from` past zero, so zero means there was none and the text can stay as it
        // is.
        if (from == 0) return ok_status();
        // The tail after the last match counts towards the limit too.
        if (out.size() + (text.size() - from) > max_size) return too_long(max_size);
        out.append(text, from, std::string::npos);
        text.swap(out);
        return ok_status();
    }

private:
    std::string pattern_;
    std::string content_;
};

class SequenceNormalizer final : public Normalizer {
public:
    explicit SequenceNormalizer(std::vector<std::unique_ptr<Normalizer>> steps) : steps_(std::move(steps)) {}

    Status normalize(std::string& text, std::size_t max_size) const override {
        // Each step may grow the text by a bounded factor; checking between
        // steps keeps a long chain from compounding that.
        for (const auto& step : steps_) {
            // Each step works on what the one before it left, so the order of the steps matters.
            // On failure the text stays as the steps so far have made it.
            auto status = step->normalize(text, max_size);
            if (!status) return status;
            // Catches the steps that ignore max_size: one of them may take the text over the
            // limit, but the next step never sees it.
            if (text.size() > max_size) return too_long(max_size);
        }
        return ok_status();
    }

private:
    std::vector<std::unique_ptr<Normalizer>> steps_;
};

// With no options given, cleaning, ideograph spacing, lowercasing and accent stripping are all on.
// Setting only "lowercase" to false turns accent stripping off as well.
Result<std::unique_ptr<Normalizer>> load_bert(const Json& definition) {
    constexpr std::string_view where = "BertNormalizer";
    auto clean_text = read_bool(definition, "clean_text", where, true);
    if (!clean_text) return std::move(clean_text).error();
    auto cjk = read_bool(definition, "handle_chinese_chars", where, true);
    if (!cjk) return std::move(cjk).error();
    auto lowercase = read_bool(definition, "lowercase", where, true);
    if (!lowercase) return std::move(lowercase).error();
    // Accent stripping follows lowercasing unless the definition says otherwise.
    auto strip_accents = read_bool(definition, "strip_accents", where, *lowercase);
    if (!strip_accents) return std::move(strip_accents).error();
    return std::unique_ptr<Normalizer>(std::make_unique<BertNormalizer>(*clean_text, *cjk, *strip_accents, *lowercase));
}

Result<std::unique_ptr<Normalizer>> load_strip(const Json& definition) {
    auto left = read_bool(definition, "strip_left", "Strip normalizer", true);
    if (!left) return std::move(left).error();
    auto right = read_bool(definition, "strip_right", "Strip normalizer", true);
    if (!right) return std::move(right).error();
    return std::unique_ptr<Normalizer>(std::make_unique<StripNormalizer>(*left, *right));
}

Result<std::unique_ptr<Normalizer>> load_replace(const Json& definition) {
    constexpr std::string_view where = "Replace normalizer";
    auto pattern = read_object(definition, "pattern", where);
    if (!pattern) return std::move(pattern).error();
    // Looked up before "String" so that a regular expression gets its own message instead of one
    // about another field.
    if (find_field(**pattern, "Regex"))
        return Error("Replace normalizer: regular-expression patterns are not supported, only \"String\"");
    auto literal = read_string(**pattern, "String", "Replace normalizer pattern");
    if (!literal) return std::move(literal).error();
    if (literal->empty()) return Error("Replace normalizer: the pattern string is empty");
    auto content = read_string(definition, "content", where);
    if (!content) return std::move(content).error();
    return std::unique_ptr<Normalizer>(std::make_unique<ReplaceNormalizer>(std::move(*literal), std::move(*content)));
}

// Each step goes through load_normalizer, so a Sequence can hold another Sequence. The first step
// that cannot be loaded fails the whole.
Result<std::unique_ptr<Normalizer>> load_sequence(const Json& definition) {
    auto steps = load_components<Normalizer>(definition, "normalizers", "Sequence normalizer", load_normalizer);
    if (!steps) return std::move(steps).error();
    return std::unique_ptr<Normalizer>(std::make_unique<SequenceNormalizer>(std::move(*steps)));
}

}  // namespace

std::size_t normalized_size_limit(std::size_t input_size) {
    return input_size * kGrowthFactor + kGrowthAllowance;
}

Result<std::unique_ptr<Normalizer>> load_normalizer(const Json& definition) {
    auto type = component_type(definition, kWhere);
    if (!type) return std::move(type).error();
    if (*type == "BertNormalizer") return load_bert(definition);
    if (*type == "Sequence") return load_sequence(definition);
    if (*type == "NFD") return std::unique_ptr<Normalizer>(std::make_unique<NfdNormalizer>());
    if (*type == "NFKC") return std::unique_ptr<Normalizer>(std::make_unique<NfkcNormalizer>());
    if (*type == "Lowercase") return std::unique_ptr<Normalizer>(std::make_unique<LowercaseNormalizer>());
    if (*type == "StripAccents") return std::unique_ptr<Normalizer>(std::make_unique<StripAccentsNormalizer>());
    if (*type == "Strip") return load_strip(definition);
    if (*type == "Replace") return load_replace(definition);
    // An unknown type fails the load, because leaving a step out would change the text and so the
    // tokens.
    return Error("unsupported normalizer \"" + *type + "\"");
}

}  // namespace quillfen::tokenizer
