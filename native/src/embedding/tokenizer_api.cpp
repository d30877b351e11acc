#include "api/api.hpp"

namespace quillfen::api {

Result<std::vector<TokenizationResult>> batch_tokenize(std::vector<std::string>, std::string, std::optional<uint64_t>) {
    return not_available("batch_tokenize");
}

Result<std::string> init_tokenizer(std::string) { return not_available("init_tokenizer"); }

Result<TokenizationResult> tokenize_text(std::string, std::string, std::optional<uint64_t>) {
    return not_available("tokenize_text");
}

}  // namespace quillfen::api
