# The tokenizer, the ONNX evaluator and the embedding engine.
list(APPEND QUILLFEN_CORE_SOURCES
  src/embedding/embedding_api.cpp
  src/embedding/engine_slot.hpp src/embedding/engine_slot.cpp
  src/embedding/onnx/broadcast.hpp src/embedding/onnx/broadcast.cpp
  src/embedding/onnx/buffer_bin.hpp src/embedding/onnx/buffer_bin.cpp
  src/embedding/onnx/fusion.hpp src/embedding/onnx/fusion.cpp
  src/embedding/onnx/kernel.hpp src/embedding/onnx/kernel.cpp
  src/embedding/onnx/kernel_table.cpp
  src/embedding/onnx/kernels.hpp
  src/embedding/onnx/kernels_attention.cpp
  src/embedding/onnx/kernels_elementwise.cpp
  src/embedding/onnx/kernels_index.cpp
  src/embedding/onnx/kernels_linear.cpp
  src/embedding/onnx/kernels_normalize.cpp
  src/embedding/onnx/kernels_shape.cpp
  src/embedding/onnx/lanes.hpp
  src/embedding/onnx/model.hpp src/embedding/onnx/model.cpp
  src/embedding/onnx/packed_weights.hpp src/embedding/onnx/packed_weights.cpp
  src/embedding/onnx/plan.hpp
  src/embedding/onnx/tensor.hpp src/embedding/onnx/tensor.cpp
  src/embedding/onnx/tensor_proto.hpp src/embedding/onnx/tensor_proto.cpp
  src/embedding/onnx/thread_pool.hpp src/embedding/onnx/thread_pool.cpp
  src/embedding/onnx/vector_math.hpp src/embedding/onnx/vector_math.cpp
  src/embedding/onnx/vector_math_variants.hpp src/embedding/onnx/vector_math_avx512.cpp
  src/embedding/onnx_embedding_engine.hpp src/embedding/onnx_embedding_engine.cpp
  src/embedding/pooling.hpp src/embedding/pooling.cpp
  src/embedding/tokenizer/added_tokens.hpp src/embedding/tokenizer/added_tokens.cpp
  src/embedding/tokenizer/byte_trie.hpp src/embedding/tokenizer/byte_trie.cpp
  src/embedding/tokenizer/encoding.hpp
  src/embedding/tokenizer/json_fields.hpp src/embedding/tokenizer/json_fields.cpp
  src/embedding/tokenizer/loaded_definitions.hpp src/embedding/tokenizer/loaded_definitions.cpp
  src/embedding/tokenizer/normalizers.hpp src/embedding/tokenizer/normalizers.cpp
  src/embedding/tokenizer/padding_truncation.hpp src/embedding/tokenizer/padding_truncation.cpp
  src/embedding/tokenizer/post_processors.hpp src/embedding/tokenizer/post_processors.cpp
  src/embedding/tokenizer/pre_tokenizers.hpp src/embedding/tokenizer/pre_tokenizers.cpp
  src/embedding/tokenizer/tokenizer.hpp src/embedding/tokenizer/tokenizer.cpp
  src/embedding/tokenizer/truncated_reading.hpp src/embedding/tokenizer/truncated_reading.cpp
  src/embedding/tokenizer/unicode.hpp src/embedding/tokenizer/unicode.cpp
  src/embedding/tokenizer/wordpiece.hpp src/embedding/tokenizer/wordpiece.cpp
  src/embedding/tokenizer_api.cpp)

# Its functions must round like the narrower ones, so no multiply and add may
# be fused into one instruction there (the compiler would, as AVX-512 has them).
set_source_files_properties(src/embedding/onnx/vector_math_avx512.cpp PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
