/*
 * Adds special tokens around an encoded text and sets its type ids. Both processors reduce to a
 * list of pieces, in which a null pointer stands for the sequence and any other points at special
 * tokens that the processor owns; apply_template walks that list to build the result. Names,
 * matching counts and sizes are checked at load, since process has no way to report an error.
 * added_tokens gives the number of tokens to leave room for when a text is truncated first.
 */
#include "embedding/tokenizer/post_processors.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace quillfen::tokenizer {

namespace {

// Ids are kept as 32 bits, so a larger number is refused at load rather than cut short by a cast.
constexpr uint64_t kMaxId = std::numeric_limits<uint32_t>::max();

// A template is applied to every encoding; a definition must not be able to
// make each one gigabytes long. Real templates add a handful of tokens and
// hold the sequence once.
constexpr std::size_t kMaxTemplateSpecialTokens = 1024;
constexpr std::size_t kMaxTemplateSpecialBytes = 64 * 1024;
// Within these bounds a text of n tokens becomes at most 8 * n + 1024 entries.
constexpr std::size_t kMaxTemplateSequences = 8;

// One name in a template may stand for several tokens. The two lists share an index and must be
// equally long, which the loaders below ensure.
struct SpecialTokens {
    std::vector<uint32_t> ids;
    std::vector<std::string> tokens;
};

// One piece of a template: the sequence itself (`special` empty) or special tokens.
struct TemplatePiece {
    // Points into the processor that holds the piece; the piece does not own the tokens.
    const SpecialTokens* special = nullptr;
    uint32_t type_id = 0;
};

// Whether `pieces` hold the sequence once and nothing is added around it.
bool keeps_sequence_alone(const std::vector<TemplatePiece>& pieces, bool add_special_tokens) {
    // Special tokens count only when they would be added, so a template of start token, sequence
    // and separator passes when add_special_tokens is false. A template that holds the sequence
    // twice, or not at all, does not pass.
    std::size_t sequences = 0;
    for (const TemplatePiece& piece : pieces) {
        if (!piece.special) ++sequences;
        else if (add_special_tokens && !piece.special->ids.empty()) return false;
    }
    return sequences == 1;
}

// Builds the encoding that `pieces` describe around the sequence.
void apply_template(const std::vector<TemplatePiece>& pieces, Encoding& encoding, bool add_special_tokens) {
    if (keeps_sequence_alone(pieces, add_special_tokens)) {
        // Only the sequence's type changes: the tokens (of a long text, a great
        // many strings) stay where they are.
        for (const TemplatePiece& piece : pieces)
            if (!piece.special) std::fill(encoding.type_ids.begin(), encoding.type_ids.end(), piece.type_id);
        return;
    }
    // A first walk adds up entries and bytes so that the output is reserved once. One token on
    // each side of a sequence of 10 gives a length of 1 + 10 + 1 = 12.
    std::size_t length = 0;
    std::size_t token_bytes = 0;
    for (const TemplatePiece& piece : pieces) {
        if (!piece.special) {
            length += encoding.size();
            token_bytes += encoding.tokens.bytes();
        } else if (add_special_tokens) {
            length += piece.special->ids.size();
            for (const std::string& token : piece.special->tokens) token_bytes += token.size();
        }
    }
    Encoding out;
    out.reserve(length, token_bytes);
    for (const TemplatePiece& piece : pieces) {
        if (!piece.special) {
            // The ids and the mask come from the encoding but the type comes from the piece, so
            // each repeat of the sequence can have a type of its own.
            for (std::size_t i = 0; i < encoding.size(); ++i) {
                out.ids.push_back(encoding.ids[i]);
                out.type_ids.push_back(piece.type_id);
                out.attention_mask.push_back(encoding.attention_mask[i]);
                // Copied: the template may hold the sequence more than once.
                out.tokens.push_back(encoding.tokens[i]);
            }
        } else if (add_special_tokens) {
            for (std::size_t i = 0; i < piece.special->ids.size(); ++i) {
                out.ids.push_back(piece.special->ids[i]);
                out.type_ids.push_back(piece.type_id);
                // Special tokens are input the model should attend to, unlike padding, which gets
                // 0.
                out.attention_mask.push_back(1);
                out.tokens.push_back(piece.special->tokens[i]);
            }
        }
    }
    // Replaced only now, because the loop above goes back to the old encoding for every piece that
    // holds the sequence.
    encoding = std::move(out);
}

class TemplateProcessing final : public PostProcessor {
public:
    TemplateProcessing(std::map<std::string, SpecialTokens> specials, std::vector<std::pair<std::string, uint32_t>> single)
        : specials_(std::move(specials)) {
        // The map is already in its final place here, and a std::map does not move its entries, so
        // their addresses can be kept. An empty name stands for the sequence; at() throws for an
        // unknown name, which read_single_template has ruled out.
        for (const auto& [name, type_id] : single)
            pieces_.push_back({name.empty() ? nullptr : &specials_.at(name), type_id});
    }

    // Counts a name each time the template uses it, with all of its tokens. Pieces for the
    // sequence add nothing.
    std::size_t added_tokens() const override {
        std::size_t count = 0;
        for (const TemplatePiece& piece : pieces_)
            if (piece.special) count += piece.special->ids.size();
        return count;
    }

    // Runs even without special tokens, because the template may still change the type of the
    // sequence or repeat it.
    void process(Encoding& encoding, bool add_special_tokens) const override {
        apply_template(pieces_, encoding, add_special_tokens);
    }

private:
    std::map<std::string, SpecialTokens> specials_;
    std::vector<TemplatePiece> pieces_;
};

// The classic layout: the start token, the sequence, the separator.
class BertProcessing final : public PostProcessor {
public:
    BertProcessing(SpecialTokens cls, SpecialTokens sep) : cls_(std::move(cls)), sep_(std::move(sep)) {
        // The pieces point at this object's own members, so they are set only after both have been
        // moved in.
        pieces_ = {{&cls_, 0}, {nullptr, 0}, {&sep_, 0}};
    }
    // The pieces of a copy would still point at the members of the object it was copied from.
    // Declaring this also keeps the compiler from adding a move constructor.
    BertProcessing(const BertProcessing&) = delete;

    // read_token_pair puts exactly one token in each of the two members.
    std::size_t added_tokens() const override { return 2; }

    void process(Encoding& encoding, bool add_special_tokens) const override {
        // Without special tokens the encoding is left alone, type ids included; with them, every
        // type id becomes 0.
        if (add_special_tokens) apply_template(pieces_, encoding, true);
    }

private:
    SpecialTokens cls_;
    SpecialTokens sep_;
    std::vector<TemplatePiece> pieces_;
};

// A ["token", id] pair of BertProcessing.
Result<SpecialTokens> read_token_pair(const Json& definition, const char* key) {
    const std::string what = std::string("BertProcessing field \"") + key + "\"";
    const Json* pair = find_field(definition, key);
    if (!pair) return Error(what + " is missing");
    // The size is tested before the elements are indexed, since reading past the end of a constant
    // JSON array is undefined. A pair such as ["[CLS]", 101] gives the ids {101} and the tokens
    // {"[CLS]"}.
    if (!pair->is_array() || pair->size() != 2 || !(*pair)[0].is_string())
        return Error(what + " must be a [token, id] pair");
    auto id = as_uint((*pair)[1], what + " id", kMaxId);
    if (!id) return std::move(id).error();
    return SpecialTokens{{static_cast<uint32_t>(*id)}, {(*pair)[0].get<std::string>()}};
}

Result<std::unique_ptr<PostProcessor>> load_bert(const Json& definition) {
    auto cls = read_token_pair(definition, "cls");
    if (!cls) return std::move(cls).error();
    auto sep = read_token_pair(definition, "sep");
    if (!sep) return std::move(sep).error();
    return std::unique_ptr<PostProcessor>(std::make_unique<BertProcessing>(std::move(*cls), std::move(*sep)));
}

Result<std::map<std::string, SpecialTokens>> read_special_tokens(const Json& definition) {
    constexpr std::string_view where = "TemplateProcessing special_tokens entry";
    std::map<std::string, SpecialTokens> specials;
    const Json* entries = find_field(definition, "special_tokens");
    // The field may be left out, as a template of the sequence alone needs no entries. One that
    // does name a special token then fails in read_single_template.
    if (!entries) return specials;
    if (!entries->is_object()) return Error("TemplateProcessing field \"special_tokens\" must be an object");
    for (const auto& [name, entry] : entries->items()) {
        if (!entry.is_object()) return Error(std::string(where) + " \"" + name + "\" must be an object");
        auto ids = read_array(entry, "ids", where);
        if (!ids) return std::move(ids).error();
        auto tokens = read_array(entry, "tokens", where);
        if (!tokens) return std::move(tokens).error();
        // apply_template walks both lists with one index that is bounded by the ids, so a shorter
        // token list would be read past its end.
        if ((*ids)->size() != (*tokens)->size())
            return Error("TemplateProcessing special token \"" + name + "\" has " + std::to_string((*ids)->size()) +
                         " ids but " + std::to_string((*tokens)->size()) + " tokens");
        SpecialTokens special;
        for (const Json& id : **ids) {
            auto value = as_uint(id, "TemplateProcessing special token id", kMaxId);
            if (!value) return std::move(value).error();
            special.ids.push_back(static_cast<uint32_t>(*value));
        }
        for (const Json& token : **tokens) {
            if (!token.is_string()) return Error("TemplateProcessing special token strings must be strings");
            special.tokens.push_back(token.get<std::string>());
        }
        specials.emplace(name, std::move(special));
    }
    return specials;
}

// The single-sequence template: a name per piece, empty for the sequence.
Result<std::vector<std::pair<std::string, uint32_t>>> read_single_template(
    const Json& definition, const std::map<std::string, SpecialTokens>& specials) {
    auto single = read_array(definition, "single", "TemplateProcessing");
    if (!single) return std::move(single).error();
    std::vector<std::pair<std::string, uint32_t>> pieces;
    for (const Json& item : **single) {
        const Json* sequence = find_field(item, "Sequence");
        const Json* special = find_field(item, "SpecialToken");
        // A size of 1 rules out a piece with both keys, so exactly one of the two pointers is set
        // below. A piece whose only value is null fails as well, since find_field treats null as
        // absent.
        if (!item.is_object() || item.size() != 1 || (!sequence && !special))
            return Error("TemplateProcessing pieces must be {\"Sequence\": ...} or {\"SpecialToken\": ...} objects");
        const Json& body = sequence ? *sequence : *special;
        auto name = read_string(body, "id", "TemplateProcessing piece");
        if (!name) return std::move(name).error();
        auto type_id = read_uint(body, "type_id", "TemplateProcessing piece", kMaxId, 0);
        if (!type_id) return std::move(type_id).error();
        if (sequence) {
            // One text is encoded at a time, so there is no second sequence to refer to.
            if (*name != "A")
                return Error("TemplateProcessing single template can only use sequence A, not \"" + *name + "\"");
            // The empty name marks the sequence from here on, both in check_template_size and in
            // the TemplateProcessing constructor.
            pieces.emplace_back(std::string(), static_cast<uint32_t>(*type_id));
        } else {
            if (!specials.count(*name))
                return Error("TemplateProcessing special token \"" + *name + "\" is not in special_tokens");
            // An empty key is valid JSON and may well be in special_tokens, but as a piece it
            // would be taken for the sequence.
            if (name->empty()) return Error("TemplateProcessing special token names cannot be empty");
            pieces.emplace_back(std::move(*name), static_cast<uint32_t>(*type_id));
        }
    }
    return pieces;
}

// Adds up what the template puts around every text, counting a name each time it is used: a name
// with 3 tokens used 400 times makes 1200, which is over 1024. The names must already be known to
// be in `specials`, or at() would throw.
Status check_template_size(const std::map<std::string, SpecialTokens>& specials,
                           const std::vector<std::pair<std::string, uint32_t>>& single) {
    std::size_t sequences = 0;
    std::size_t tokens = 0;
    std::size_t bytes = 0;
    for (const auto& [name, type_id] : single) {
        if (name.empty()) {
            ++sequences;
            continue;
        }
        const SpecialTokens& special = specials.at(name);
        tokens += special.ids.size();
        for (const std::string& token : special.tokens) bytes += token.size();
    }
    if (sequences > kMaxTemplateSequences)
        return Error("TemplateProcessing single template holds the sequence " + std::to_string(sequences) +
                     " times, more than " + std::to_string(kMaxTemplateSequences));
    // Either bound is enough to refuse: a few very long strings pass the count but not the byte
    // limit.
    if (tokens > kMaxTemplateSpecialTokens || bytes > kMaxTemplateSpecialBytes)
        return Error("TemplateProcessing single template adds " + std::to_string(tokens) + " special tokens of " +
                     std::to_string(bytes) + " bytes to every text, more than " +
                     std::to_string(kMaxTemplateSpecialTokens) + " tokens or " +
                     std::to_string(kMaxTemplateSpecialBytes) + " bytes");
    return ok_status();
}

// The special tokens are read first because the pieces are checked against their names, and the
// size check relies on those names being known. Pieces hold names rather than pointers up to this
// point, since the map still has to move into the processor.
Result<std::unique_ptr<PostProcessor>> load_template(const Json& definition) {
    auto specials = read_special_tokens(definition);
    if (!specials) return std::move(specials).error();
    auto single = read_single_template(definition, *specials);
    if (!single) return std::move(single).error();
    auto bounded = check_template_size(*specials, *single);
    if (!bounded) return std::move(bounded).error();
    return std::unique_ptr<PostProcessor>(std::make_unique<TemplateProcessing>(std::move(*specials), std::move(*single)));
}

}  // namespace

Result<std::unique_ptr<PostProcessor>> load_post_processor(const Json& definition) {
    auto type = component_type(definition, "post_processor");
    if (!type) return std::move(type).error();
    if (*type == "TemplateProcessing") return load_template(definition);
    if (*type == "BertProcessing") return load_bert(definition);
    // An unknown type fails the load, because going on without it would leave texts without the
    // special tokens the definition asks for.
    return Error("unsupported post_processor \"" + *type + "\"");
}

}  // namespace quillfen::tokenizer
