// The three tokenizer functions of the native API. Each names the definition
// by its path; loaded definitions are kept (see loaded_definitions.hpp).

#include <filesystem>

#include "api/api.hpp"
#include "embedding/tokenizer/loaded_definitions.hpp"

namespace quillfen::api {

namespace {

constexpr uint64_t kDefaultMaxLength = 128;

Result<std::shared_ptr<const tokenizer::Tokenizer>> load(const std::string& path) {
    auto loaded = tokenizer::loaded_definition(path);
    if (!loaded) return Error("Failed to load tokenizer: " + loaded.error().message());
    return loaded;
}

// Encodes without the special tokens and brings ids and mask to `max_length`;
// the token strings stay as the tokenizer gave them.
Result<TokenizationResult> tokenize_one(const tokenizer::Tokenizer& tokenizer, const std::string& text,
                                        uint64_t max_length) {
    auto encoding = tokenizer.encode(text, false);
    if (!encoding) return Error("Failed to tokenize text: " + encoding.error().message());
    TokenizationResult result{std::move(encoding->tokens), std::move(encoding->ids),
                              std::move(encoding->attention_mask)};
    if (result.ids.size() > max_length) {
        result.ids.resize(max_length);
        if (result.attention_mask.size() >= max_length) result.attention_mask.resize(max_length);
        // The ids of a long text past the cut are given back before the
        // result is written, whose block can then take their place rather
        // than new memory.
        result.ids.shrink_to_fit();
        result.attention_mask.shrink_to_fit();
    } else {
        const std::size_t missing = max_length - result.ids.size();
        result.ids.resize(max_length, 0);
        result.attention_mask.resize(result.attention_mask.size() + missing, 0);
    }
    return result;
}

}  // namespace

Result<std::vector<TokenizationResult>> batch_tokenize(std::vector<std::string> texts, std::string tokenizer_path,
                                                       std::optional<uint64_t> max_length) {
    auto tokenizer = load(tokenizer_path);
    if (!tokenizer) return std::move(tokenizer).error();
    std::vector<TokenizationResult> results;
    results.reserve(texts.size());
    for (const std::string& text : texts) {
        auto result = tokenize_one(**tokenizer, text, max_length.value_or(kDefaultMaxLength));
        if (!result) return std::move(result).error();
        results.push_back(std::move(*result));
    }
    return results;
}

Result<std::string> init_tokenizer(std::string tokenizer_path) {
    std::error_code ignored;
    if (!std::filesystem::exists(tokenizer_path, ignored))
        return Error("Tokenizer file not found at: " + tokenizer_path);
    auto tokenizer = load(tokenizer_path);
    if (!tokenizer) return std::move(tokenizer).error();
    return "Tokenizer initialized from " + tokenizer_path;
}

Result<TokenizationResult> tokenize_text(std::string text, std::string tokenizer_path,
                                         std::optional<uint64_t> max_length) {
    auto tokenizer = load(tokenizer_path);
    if (!tokenizer) return std::move(tokenizer).error();
    return tokenize_one(**tokenizer, text, max_length.value_or(kDefaultMaxLength));
}

}  // namespace quillfen::api
