// Feeds arbitrary bytes to the definition loader; whatever loads must also
// encode a few texts without fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "embedding/tokenizer/tokenizer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view definition(reinterpret_cast<const char*>(data), size);
    auto tokenizer = quillfen::tokenizer::Tokenizer::from_json(definition);
    if (!tokenizer) return 0;
    for (std::string_view text : {"", "Hello, World! [CLS] héllo 中文 x2024", "[SEP][PAD]  \t\n ##ab"}) {
        (void)tokenizer->encode(text, true);
        (void)tokenizer->encode(text, false);
    }
    return 0;
}
