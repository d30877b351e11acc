#include "api/api.hpp"

namespace quillfen::api {

Result<std::vector<float>> embed_text_native(std::string) { return not_available("embed_text_native"); }

Result<std::string> init_embedding_engine(std::string, std::string) { return not_available("init_embedding_engine"); }

bool is_embedding_engine_initialized() { return false; }

}  // namespace quillfen::api
