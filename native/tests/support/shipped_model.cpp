#include "shipped_model.hpp"

namespace quillfen::test {

std::string shipped_tokenizer_path() { return QUILLFEN_SOURCE_DIR "/ui/assets/models/tokenizer.json"; }

std::string shipped_model_path() { return QUILLFEN_SOURCE_DIR "/ui/assets/models/model.onnx"; }

}  // namespace quillfen::test
