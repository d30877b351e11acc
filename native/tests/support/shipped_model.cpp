/*
 * Joins a directory literal defined by the build with each file name at compile time.
 */
#include "shipped_model.hpp"

namespace quillfen::test {

std::string shipped_tokenizer_path() { return BREVANTIS_EMBEDDING_MODEL_DIR "/tokenizer.json"; }

std::string shipped_model_path() { return BREVANTIS_EMBEDDING_MODEL_DIR "/model.onnx"; }

}  // namespace quillfen::test
