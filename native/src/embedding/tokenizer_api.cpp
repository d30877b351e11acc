// The three tokenizer functions of the native API. Each names the definition
// by its path; loaded definitions are kept (see loaded_definitions.hpp).

#include <algorithm>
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
// the token strings stay as the tokenizer gave them. The ids and mask kept are
// copied, so that a long text's full lists go back to the thread's spare
// buffers with the encoding.
Result<TokenizationResult> tokenize_one(const tokenizer::Tokenizer& tokenizer, const std::string& text,
                                        uint64_t max_length) {
    auto encoding = tokenizer.encode(text, false);
    if (!encoding) return Error("Failed to tokenize text: " + encoding.error().message());
    const auto first = [&](const std::vector<uint32_t>& values) {
        std::vector<uint32_t> kept(values.begin(), values.begin() + std::min<std::size_t>(values.size(), max_length));
        kept.resize(max_length, 0);
        return kept;
    };
    return TokenizationResult{std::move(encoding->tokens), first(encoding->ids), first(encoding->attention_mask)};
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
