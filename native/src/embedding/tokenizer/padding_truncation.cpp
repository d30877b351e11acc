/*
 * Reads the truncation and padding settings, checks their ranges at load, and cuts or lengthens
 * encodings by them. An encoding has four parallel lists (ids, type ids, attention mask, token
 * strings), so both apply methods put each list through the same helper with the same length and
 * side. Truncation leaves room for special tokens and so has to run before they are added. Padding
 * has to run after, or its filler would end up between the text and those tokens.
 */
#include "embedding/tokenizer/padding_truncation.hpp"

#include <algorithm>
#include <limits>

namespace quillfen::tokenizer {

namespace {

// Padding allocates this many entries per list, and a copy of the pad token
// per entry, for every encoding; a hostile definition must not be able to ask
// for gigabytes.
constexpr uint64_t kMaxPaddedLength = 1u << 17;
// With both limits reached, a fixed length gives an empty encoding 131072 * 64 bytes = 8 MiB of
// pad token text.
constexpr std::size_t kMaxPadTokenBytes = 64;

// Truncation and padding share this, and both work on the right when the definition names no
// direction. `where` tells the two apart in the error.
Result<Side> read_side(const Json& definition, std::string_view where) {
    auto name = read_string(definition, "direction", where, std::string("Right"));
    if (!name) return std::move(name).error();
    if (*name == "Right") return Side::Right;
    if (*name == "Left") return Side::Left;
    return Error(std::string(where) + ": unknown direction \"" + *name + "\"");
}

// `side` is the end that loses entries: [1, 2, 3, 4] cut to 2 gives [1, 2] for Right and [3, 4]
// for Left. `length` must not be more than the current size, or the iterator below would point
// before the start.
template <typename T>
void keep(std::vector<T>& values, std::size_t length, Side side) {
    if (side == Side::Right) {
        values.resize(length);
    } else {
        values.erase(values.begin(), values.end() - static_cast<std::ptrdiff_t>(length));
    }
}

// `side` is the end that gains entries: [5, 6] grown to 4 with filler 0 gives [5, 6, 0, 0] for
// Right and [0, 0, 5, 6] for Left. `length` must be at least the current size, or the unsigned
// subtraction wraps to a huge count.
template <typename T>
void grow(std::vector<T>& values, std::size_t length, const T& filler, Side side) {
    const std::size_t missing = length - values.size();
    values.insert(side == Side::Right ? values.end() : values.begin(), missing, filler);
}

// The same for the token strings, which are kept end to end: a cut on the
// left or padding on the left moves them all.
void keep(TextList& texts, std::size_t length, Side side) {
    if (side == Side::Right) return texts.truncate(length);
    TextList kept;
    // With 5 strings and a length of 2 this copies indexes 3 and 4. As above, `length` must not be
    // more than the size.
    for (std::size_t i = texts.size() - length; i < texts.size(); ++i) kept.push_back(texts[i]);
    texts = std::move(kept);
}

void grow(TextList& texts, std::size_t length, std::string_view filler, Side side) {
    const std::size_t missing = length - texts.size();
    TextList grown;
    // The number of strings and their total bytes are both known here, so room is reserved once.
    grown.reserve(length, texts.bytes() + missing * filler.size());
    if (side == Side::Left)
        for (std::size_t i = 0; i < missing; ++i) grown.push_back(filler);
    for (std::size_t i = 0; i < texts.size(); ++i) grown.push_back(texts[i]);
    if (side == Side::Right)
        for (std::size_t i = 0; i < missing; ++i) grown.push_back(filler);
    texts = std::move(grown);
}

}  // namespace

Result<Truncation> Truncation::load(const Json& definition) {
    constexpr std::string_view where = "truncation";
    if (!definition.is_object()) return Error("\"truncation\" must be an object or null");
    Truncation truncation;
    // The one field here without a fallback; the others have a default.
    auto max_length = read_uint(definition, "max_length", where, std::numeric_limits<std::size_t>::max());
    if (!max_length) return std::move(max_length).error();
    truncation.max_length = *max_length;
    auto stride = read_uint(definition, "stride", where, std::numeric_limits<std::size_t>::max(), 0);
    if (!stride) return std::move(stride).error();
    // The stride only shapes the overflowing windows, which nothing here uses.
    if (*stride != 0) return Error("truncation: only a stride of 0 is supported");
    auto strategy = read_string(definition, "strategy", where, std::string("LongestFirst"));
    if (!strategy) return std::move(strategy).error();
    if (*strategy == "LongestFirst") {
        truncation.strategy = Strategy::LongestFirst;
    } else if (*strategy == "OnlyFirst") {
        truncation.strategy = Strategy::OnlyFirst;
    } else if (*strategy == "OnlySecond") {
        truncation.strategy = Strategy::OnlySecond;
    } else {
        return Error("truncation: unknown strategy \"" + *strategy + "\"");
    }
    auto direction = read_side(definition, where);
    if (!direction) return std::move(direction).error();
    truncation.direction = *direction;
    return truncation;
}

Status Truncation::apply(Encoding& encoding, std::size_t special_tokens_to_add) const {
    const std::size_t limit = kept_length(special_tokens_to_add);
    // With a max_length of 512 and 2 special tokens, up to 510 tokens stay. If the special tokens
    // alone fill max_length, the limit is 0 and the whole text goes.
    if (encoding.size() <= limit) return ok_status();
    // A single text has no second sequence to take the cut.
    if (strategy == Strategy::OnlySecond && limit > 0) return Error("Truncation error: Second sequence not provided");
    // The four lists are read by the same index and must stay equally long. LongestFirst and
    // OnlyFirst act alike here, as there is only one sequence to cut; OnlySecond gets this far
    // only with a limit of 0, which empties the encoding.
    keep(encoding.ids, limit, direction);
    keep(encoding.type_ids, limit, direction);
    keep(encoding.attention_mask, limit, direction);
    keep(encoding.tokens, limit, direction);
    return ok_status();
}

Result<Padding> Padding::load(const Json& definition) {
    constexpr std::string_view where = "padding";
    if (!definition.is_object()) return Error("\"padding\" must be an object or null");
    Padding padding;
    const Json* strategy = find_field(definition, "strategy");
    if (!strategy) return Error("padding field \"strategy\" is missing");
    // The JSON type tells the two forms apart: a string must be "BatchLongest", and an object must
    // hold "Fixed" as its only key, so {"Fixed": 128} sets a length of 128.
    if (strategy->is_string() && strategy->get<std::string>() == "BatchLongest") {
        padding.fixed_length.reset();
    } else if (strategy->is_object() && strategy->size() == 1 && strategy->contains("Fixed")) {
        auto length = as_uint(strategy->at("Fixed"), "padding length", kMaxPaddedLength);
        if (!length) return std::move(length).error();
        padding.fixed_length = *length;
    } else {
        return Error("padding field \"strategy\" must be \"BatchLongest\" or {\"Fixed\": length}");
    }
    auto multiple = read_uint(definition, "pad_to_multiple_of", where, kMaxPaddedLength, 0);
    if (!multiple) return std::move(multiple).error();
    padding.multiple_of = *multiple;
    // Rounding can push a length that passed its own check over the limit: 131072 with a multiple
    // of 100000 becomes 200000. For BatchLongest the length depends on the batch and is not known
    // yet.
    if (padding.fixed_length && padding.padded_length(*padding.fixed_length) > kMaxPaddedLength)
        return Error("padding: the fixed length rounded up to a multiple of " + std::to_string(padding.multiple_of) +
                     " is more than " + std::to_string(kMaxPaddedLength));
    auto direction = read_side(definition, where);
    if (!direction) return std::move(direction).error();
    padding.direction = *direction;
    // Read as 64 bits but limited to the 32-bit range, so the cast below loses nothing. The same
    // holds for the type id.
    auto pad_id = read_uint(definition, "pad_id", where, std::numeric_limits<uint32_t>::max(), 0);
    if (!pad_id) return std::move(pad_id).error();
    padding.pad_id = static_cast<uint32_t>(*pad_id);
    auto pad_type_id = read_uint(definition, "pad_type_id", where, std::numeric_limits<uint32_t>::max(), 0);
    if (!pad_type_id) return std::move(pad_type_id).error();
    padding.pad_type_id = static_cast<uint32_t>(*pad_type_id);
    auto pad_token = read_string(definition, "pad_token", where, std::string("[PAD]"));
    if (!pad_token) return std::move(pad_token).error();
    if (pad_token->size() > kMaxPadTokenBytes)
        return Error("padding: \"pad_token\" is longer than " + std::to_string(kMaxPadTokenBytes) + " bytes");
    padding.pad_token = std::move(*pad_token);
    return padding;
}

std::size_t Padding::padded_length(std::size_t length) const {
    // With a multiple of 8, a length of 13 leaves 5 over, so 3 is added to make 16, while 16
    // itself stays. Zero is tested first because the remainder would otherwise divide by zero.
    if (multiple_of > 0 && length % multiple_of != 0) length += multiple_of - length % multiple_of;
    return length;
}

void Padding::apply(std::span<Encoding> batch) const {
    if (batch.empty()) return;
    std::size_t length = 0;
    if (fixed_length) {
        length = *fixed_length;
    } else {
        // The longest encoding sets the length for the whole batch, before rounding: sizes 5 and
        // 13 with a multiple of 8 both become 16. A batch of empty encodings stays empty, since 0
        // needs no rounding.
        for (const Encoding& encoding : batch) length = std::max(length, encoding.size());
    }
    length = padded_length(length);
    for (Encoding& encoding : batch) {
        // Padding never cuts: a longer encoding stays as it is.
        if (encoding.size() >= length) continue;
        grow(encoding.ids, length, pad_id, direction);
        grow(encoding.type_ids, length, pad_type_id, direction);
        // A mask of 0 tells a model to ignore the filler. The value is spelled as uint32_t because
        // T is deduced from the list and from the filler, and both must agree.
        grow(encoding.attention_mask, length, uint32_t{0}, direction);
        grow(encoding.tokens, length, pad_token, direction);
    }
}

}  // namespace quillfen::tokenizer
