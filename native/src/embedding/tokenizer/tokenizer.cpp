/*
 * Turns text into encodings with the components that a JSON definition names. from_json fills a
 * Parts object once and encoding afterwards only reads it, while the buffers that change live in a
 * Scratch made for each text. encode_unpadded sends the text, whole or in pieces, through
 * encode_piece, which appends tokens in text order; it then truncates and runs the post-processor.
 * Padding comes last, in encode for one text and once more in encode_batch for all of them
 * together. Exceptions raised while parsing, encoding a text or padding are returned as errors.
 */
#include "embedding/tokenizer/tokenizer.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>

#include "common/utf8.hpp"
#include "embedding/tokenizer/added_tokens.hpp"
#include "embedding/tokenizer/json_fields.hpp"
#include "embedding/tokenizer/normalizers.hpp"
#include "embedding/tokenizer/padding_truncation.hpp"
#include "embedding/tokenizer/post_processors.hpp"
#include "embedding/tokenizer/pre_tokenizers.hpp"
#include "embedding/tokenizer/truncated_reading.hpp"
#include "embedding/tokenizer/unicode.hpp"
#include "embedding/tokenizer/wordpiece.hpp"

namespace quillfen::tokenizer {

// Filled by from_json and read-only afterwards. A null normalizer, pre-tokenizer or post-processor
// means that the definition has none, and its step is skipped.
struct Tokenizer::Parts {
    std::unique_ptr<Normalizer> normalizer;
    std::unique_ptr<PreTokenizer> pre_tokenizer;
    WordPiece model;
    AddedVocabulary added;
    std::unique_ptr<PostProcessor> post_processor;
    std::optional<Truncation> truncation;
    std::optional<Padding> padding;
    // See truncated_reading.hpp.
    bool encodes_in_pieces = false;
    // Set only when `encodes_in_pieces` is set and `truncation` has a value; encode_unpadded
    // relies on this when it uses `truncation` without testing it.
    bool reads_only_to_cut = false;
};

namespace {

// A missing component is a success that holds a null pointer, which keeps it apart from a
// component that failed to load. Code that uses the result has to test the pointer.
template <typename Component>
Result<std::unique_ptr<Component>> load_optional(const Json& definition, std::string_view key,
                                                 Result<std::unique_ptr<Component>> (*load)(const Json&)) {
    const Json* component = find_field(definition, key);
    if (!component) return std::unique_ptr<Component>();
    return load(*component);
}

// Whether the model gives every word a token (an unknown word becomes the
// unknown token), so that no word after a cut could have failed the text.
bool model_never_fails(const Json& definition, const WordPiece& model) {
    // The "model" field is used without a test, so this may only be called once load_model has
    // succeeded, which fails when the field is missing. Naming an unknown token is not enough: the
    // model must also have an id for it.
    const Json* unknown = find_field(*find_field(definition, "model"), "unk_token");
    return unknown && unknown->is_string() && model.token_to_id(unknown->get_ref<const std::string&>());
}

// A text read in pieces keeps the buffers of its steps (the normalised
// text, its words) the size of a piece, however long the text is.
constexpr std::size_t kLongestPiece = 64 * 1024;

// Pieces of this many bytes mostly give enough tokens at once (a definition
// may ask for any number of tokens; the product must not wrap), and are never
// longer than the longest piece.
std::size_t piece_length(std::size_t tokens) {
    // 10 tokens ask for 80 bytes and get the minimum of 256, 100 tokens get 800, and 10,000 tokens
    // would be 80,000 but are held to 65,536. piece_end then moves on to the next space or line
    // feed, so the piece actually read can be longer.
    return std::clamp<std::size_t>(8 * std::min<std::size_t>(tokens, std::size_t{1} << 40), 256, kLongestPiece);
}

// After the first piece of a longer text: room for the tokens of the rest,
// and their bytes, at the first piece's rate and an eighth more, so that the
// lists of a long text are moved to a larger block about once rather than at
// every doubling.
void reserve_for_rest(Encoding& encoding, std::size_t read, std::size_t left, std::size_t needed) {
    // `read` must not be zero. With 1,000 bytes read and 8,000 left, growth is 1 + 8 * 1.125 = 10,
    // so 50 tokens so far reserve room for 500, or for `needed` if that is less. Working in double
    // keeps a large `needed` from overflowing.
    const double growth = 1.0 + static_cast<double>(left) / static_cast<double>(read) * 1.125;
    const double tokens = std::min(static_cast<double>(encoding.size()) * growth, static_cast<double>(needed));
    const double bytes = static_cast<double>(encoding.tokens.bytes()) * growth;
    encoding.reserve(static_cast<std::size_t>(tokens), static_cast<std::size_t>(bytes));
}

Result<WordPiece> load_model(const Json& definition) {
    const Json* model = find_field(definition, "model");
    if (!model) return Error("the definition has no \"model\"");
    auto type = component_type(*model, "model");
    if (!type) return std::move(type).error();
    if (*type != "WordPiece") return Error("unsupported model \"" + *type + "\"; only WordPiece is implemented");
    return WordPiece::load(*model);
}

}  // namespace

Tokenizer::Tokenizer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// The move operations and the destructor are defined here because the header only declares Parts,
// and destroying a unique_ptr needs the complete type. A moved-from tokenizer has no parts and
// must not be used to encode.
Tokenizer::Tokenizer(Tokenizer&&) noexcept = default;
Tokenizer& Tokenizer::operator=(Tokenizer&&) noexcept = default;
Tokenizer::~Tokenizer() = default;

Result<Tokenizer> Tokenizer::from_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Error("cannot open " + path + ": " + std::strerror(errno));
    std::string text;
    std::vector<char> buffer(1 << 16);
    std::size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) text.append(buffer.data(), count);
    // The reason is saved before the file is closed, since fclose may change errno.
    const int read_error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read_error != 0) return Error("cannot read " + path + ": " + std::strerror(read_error));
    return from_json(text);
}

Result<Tokenizer> Tokenizer::from_json(std::string_view json) {
    if (!is_valid_utf8(json)) return Error("the definition is not valid UTF-8");
    try {
        auto document = parse_json_document(json);
        if (!document) return std::move(document).error();
        const Json& definition = *document;
        if (!definition.is_object()) return Error("the definition must be a JSON object");

        auto parts = std::make_unique<Parts>();
        auto normalizer = load_optional<Normalizer>(definition, "normalizer", load_normalizer);
        if (!normalizer) return std::move(normalizer).error();
        parts->normalizer = std::move(*normalizer);
        auto pre_tokenizer = load_optional<PreTokenizer>(definition, "pre_tokenizer", load_pre_tokenizer);
        if (!pre_tokenizer) return std::move(pre_tokenizer).error();
        parts->pre_tokenizer = std::move(*pre_tokenizer);
        auto post_processor = load_optional<PostProcessor>(definition, "post_processor", load_post_processor);
        if (!post_processor) return std::move(post_processor).error();
        parts->post_processor = std::move(*post_processor);
        auto model = load_model(definition);
        if (!model) return std::move(model).error();
        parts->model = std::move(*model);
        // Must come after the normalizer and the model, as it is given both. The normalizer
        // pointer is null when the definition has none.
        auto added = AddedVocabulary::load(find_field(definition, "added_tokens"), parts->model, parts->normalizer.get());
        if (!added) return std::move(added).error();
        parts->added = std::move(*added);
        if (const Json* truncation = find_field(definition, "truncation")) {
            auto loaded = Truncation::load(*truncation);
            if (!loaded) return std::move(loaded).error();
            parts->truncation = *loaded;
        }
        if (const Json* padding = find_field(definition, "padding")) {
            auto loaded = Padding::load(*padding);
            if (!loaded) return std::move(loaded).error();
            parts->padding = std::move(*loaded);
        }
        parts->encodes_in_pieces = pieces_encode_like_whole(definition);
        // Stopping early needs more than reading in pieces. A cut on the left would keep the end
        // of the text, so that end has to be read, and a model that can fail on a word might have
        // failed on one that was never reached.
        parts->reads_only_to_cut = parts->encodes_in_pieces && parts->truncation &&
                                   parts->truncation->cuts_single_text_on_the_right() &&
                                   model_never_fails(definition, parts->model);
        // The decoder only turns ids back into text, which nothing here does.
        return Tokenizer(std::move(parts));
    } catch (const std::exception& error) {
        // Reading a value of an unexpected JSON type, or running out of memory.
        return Error(std::string("the definition could not be read: ") + error.what());
    }
}

// Buffers reused across the pieces of one text.
struct Tokenizer::Scratch {
    // The words are views into `normalized`, so they are valid only until the next raw segment
    // overwrites that string. The buffers are cleared or reassigned before use, which keeps their
    // memory for the next piece.
    std::vector<Segment> raw_segments;
    std::vector<Segment> normalized_segments;
    std::vector<std::string_view> words;
    std::string normalized;
};

Status Tokenizer::encode_piece(std::string_view text, Encoding& encoding, Scratch& scratch) const {
    // Checking piece by piece agrees with checking the same stretch at once, because a piece ends
    // right after a space or line feed or at the end of the text, never inside a character.
    if (!is_valid_utf8(text)) return Error("the text is not valid UTF-8");
    const Parts& parts = *parts_;
    // These names bind by position, so they must follow the order of the fields in Scratch.
    auto& [raw_segments, normalized_segments, words, normalized] = scratch;
    raw_segments.clear();
    parts.added.split_raw(text, raw_segments);
    for (const Segment& raw : raw_segments) {
        // An added token found in the raw text goes straight to the encoding, past the normalizer,
        // the pre-tokenizer and the model.
        if (raw.id) {
            encoding.push(*raw.id, raw.text);
            continue;
        }
        normalized.assign(raw.text);
        if (parts.normalizer) {
            auto status = parts.normalizer->normalize(normalized, normalized_size_limit(raw.text.size()));
            if (!status) return std::move(status).error();
        }
        normalized_segments.clear();
        parts.added.split_normalized(normalized, normalized_segments);
        for (const Segment& segment : normalized_segments) {
            if (segment.id) {
                encoding.push(*segment.id, segment.text);
                continue;
            }
            if (segment.text.empty()) continue;
            // Without a pre-tokenizer the whole segment goes to the model as a single word.
            words.assign(1, segment.text);
            if (parts.pre_tokenizer) parts.pre_tokenizer->split(words);
            for (std::string_view word : words) {
                if (word.empty()) continue;
                // Tokens pushed before a failure stay in `encoding`; encode_unpadded returns the
                // error and drops them.
                auto status = parts.model.tokenize(word, encoding);
                if (!status) return status;
            }
        }
    }
    return ok_status();
}

Result<Encoding> Tokenizer::encode_unpadded(std::string_view text, bool add_special_tokens) const {
    const Parts& parts = *parts_;
    // Zero when special tokens are not wanted or there is no post-processor, so that truncation
    // then sets no room aside.
    const std::size_t special = add_special_tokens && parts.post_processor ? parts.post_processor->added_tokens() : 0;
    Encoding encoding;
    Scratch scratch;
    if (parts.encodes_in_pieces) {
        // When the definition cuts, only the part before the cut is read (and
        // checked); the tokens are those of the whole text cut.
        const std::size_t needed =
            parts.reads_only_to_cut ? parts.truncation->kept_length(special) : std::numeric_limits<std::size_t>::max();
        const std::size_t length = text.size();
        // Without an early stop `needed` is the largest size, and the loop runs until the text is
        // used up. Otherwise the last piece may bring more tokens than needed, and truncation
        // below removes the surplus.
        while (!text.empty() && encoding.size() < needed) {
            const bool first = text.size() == length;
            // The length follows what is still missing: with 128 tokens needed and 100 present, 28
            // * 8 = 224 bytes are raised to 256. For non-empty text the end is at least 1, so each
            // round makes progress.
            const std::size_t end = piece_end(text, piece_length(needed - encoding.size()));
            auto status = encode_piece(text.substr(0, end), encoding, scratch);
            if (!status) return std::move(status).error();
            text.remove_prefix(end);
            if (first && !text.empty()) reserve_for_rest(encoding, end, text.size(), needed);
        }
    } else {
        auto status = encode_piece(text, encoding, scratch);
        if (!status) return std::move(status).error();
    }
    if (parts.truncation) {
        // Runs before the post-processor and is told how many tokens that will add, so the limit
        // can allow for them.
        auto status = parts.truncation->apply(encoding, special);
        if (!status) return std::move(status).error();
    }
    if (parts.post_processor) parts.post_processor->process(encoding, add_special_tokens);
    return encoding;
}

Result<Encoding> Tokenizer::encode(std::string_view text, bool add_special_tokens) const {
    try {
        auto encoding = encode_unpadded(text, add_special_tokens);
        // One text is padded as a batch of one.
        if (encoding && parts_->padding) parts_->padding->apply(std::span<Encoding>(&*encoding, 1));
        return encoding;
    } catch (const std::exception& error) {
        return Error(std::string("encoding failed: ") + error.what());
    }
}

Result<std::vector<Encoding>> Tokenizer::encode_batch(std::span<const std::string> texts,
                                                     bool add_special_tokens) const {
    std::vector<Encoding> encodings;
    encodings.reserve(texts.size());
    for (const std::string& text : texts) {
        // The first text that fails ends the whole batch, and the encodings made so far are
        // discarded.
        auto encoding = encode(text, add_special_tokens);
        if (!encoding) return std::move(encoding).error();
        encodings.push_back(std::move(*encoding));
    }
    try {
        // encode has already padded each text by itself; this pass sees them side by side, which
        // padding to the longest of the batch requires.
        if (parts_->padding) parts_->padding->apply(encodings);
    } catch (const std::exception& error) {
        return Error(std::string("padding failed: ") + error.what());
    }
    return encodings;
}

}  // namespace quillfen::tokenizer
