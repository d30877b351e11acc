// Holds the mirrored records' field lists, and the embedding engine's
// arguments, to the text of the public header at compile time, so that the
// header, the argument writer and the result reader cannot drift apart.

#include <string>
#include <string_view>
#include <type_traits>

#include "bridge/native_core_lib_api_impl.hpp"
#include "bridge/records.hpp"
#include "quillfen_record_fields.hpp"

namespace {

template <class T>
constexpr std::string_view wireName = T::name;
template <>
constexpr std::string_view wireName<ContextTierFFI> = "ContextTierFFI";

// A field type of the mirrored records in the header's words.
struct TypeWords {
    template <class T>
    constexpr quillfen::HeaderWords operator()(std::type_identity<T>) const {
        if constexpr (std::is_same_v<T, bool>) {
            return quillfen::HeaderWords("flag");
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return quillfen::HeaderWords("i32");
        } else if constexpr (std::is_same_v<T, double>) {
            return quillfen::HeaderWords("f32");
        } else if constexpr (std::is_same_v<T, QString>) {
            return quillfen::HeaderWords("text");
        } else if constexpr (quillfen::is_optional<T>) {
            return "opt " + (*this)(std::type_identity<typename T::value_type>{});
        } else if constexpr (isList<T>) {
            return "list " + (*this)(std::type_identity<typename T::value_type>{});
        } else {
            return quillfen::HeaderWords(wireName<T>);
        }
    }
};

template <class T>
constexpr bool isTheHeaders() {
    return quillfen::describe<T>(TypeWords{}) == quillfen::header_record_text(wireName<T>);
}

static_assert(isTheHeaders<SourceLock>(), "SourceLock must have the public header's fields, in its order");
static_assert(isTheHeaders<ContextTierFFI>(), "ContextTierFFI must have the public header's tiers, in its order");
static_assert(isTheHeaders<WeightedContextEntryFFI>(),
              "WeightedContextEntryFFI must have the public header's fields, in its order");
static_assert(isTheHeaders<ContextAssemblyResult>(),
              "ContextAssemblyResult must have the public header's fields, in its order");
static_assert(quillfen::describe<EmbeddingModelFiles>(TypeWords{}) ==
                  quillfen::header_arguments("init_embedding_engine"),
              "the embedding engine's files cross in the order the public header lists them");

}  // namespace
