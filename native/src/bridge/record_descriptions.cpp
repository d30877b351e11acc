// Holds the records' field lists, and the embedding engine's arguments, to the
// text of the public header at compile time, so that the header, the reader
// and the writer cannot drift apart.

#include <string>
#include <string_view>
#include <type_traits>

#include "api/api.hpp"
#include "api/records.hpp"
#include "quillfen_native.h"
#include "quillfen_record_fields.hpp"

namespace quillfen::bridge {
namespace {

template <class T>
constexpr std::string_view wire_name = {};
#define QUILLFEN_RECORD_NAME(name, text) \
    template <>                          \
    constexpr std::string_view wire_name<name> = #name;
QUILLFEN_RECORDS(QUILLFEN_RECORD_NAME)
#undef QUILLFEN_RECORD_NAME

// A field type of the core's records in the header's words.
struct TypeWords {
    template <class T>
    constexpr HeaderWords operator()(std::type_identity<T>) const {
        if constexpr (std::is_same_v<T, bool>) return HeaderWords("flag");
        else if constexpr (std::is_same_v<T, int32_t>) return HeaderWords("i32");
        else if constexpr (std::is_same_v<T, uint32_t>) return HeaderWords("u32");
        else if constexpr (std::is_same_v<T, uint64_t>) return HeaderWords("u64");
        else if constexpr (std::is_same_v<T, float>) return HeaderWords("f32");
        else if constexpr (std::is_same_v<T, std::string>) return HeaderWords("text");
        else if constexpr (std::is_same_v<T, TextList>) return HeaderWords("list text");
        else if constexpr (is_optional<T>) return "opt " + (*this)(std::type_identity<typename T::value_type>{});
        else if constexpr (is_list<T>) return "list " + (*this)(std::type_identity<typename T::value_type>{});
        else return HeaderWords(wire_name<T>);
    }
};

#define QUILLFEN_RECORD_CHECK(name, text)                                 \
    static_assert(describe<name>(TypeWords{}) == std::string_view(text), \
                  "the fields of " #name " must be the public header's, in its order");
QUILLFEN_RECORDS(QUILLFEN_RECORD_CHECK)
#undef QUILLFEN_RECORD_CHECK

static_assert(describe<api::EmbeddingModelFiles>(TypeWords{}) == header_arguments("init_embedding_engine"),
              "the embedding engine's files cross in the order the public header lists them");

}  // namespace
}  // namespace quillfen::bridge
