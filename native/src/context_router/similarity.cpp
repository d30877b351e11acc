#include "context_router/similarity.hpp"

#include "embedding/engine_slot.hpp"

namespace quillfen::context_router {

float similarity(const std::vector<float>& query, const std::vector<float>& source) {
    if (query.size() != source.size() || query.empty()) return 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < query.size(); ++i) sum += query[i] * source[i];
    return sum;
}

float similarity_weight(float similarity) { return similarity > 0.0f ? similarity : 0.0f; }

void weigh_silently(std::string_view query, std::vector<LoadedSource>& sources) {
    auto held = embedding::embedding_engine_slot().lock();
    if (!held || !held->engine()) return;
    const auto& engine = *held->engine();
    const auto query_vector = embedding::embed(engine, query);
    if (!query_vector) return;
    for (auto& source : sources) {
        const auto source_vector = embedding::embed(engine, source.data.content);
        if (source_vector) source.weight = similarity_weight(similarity(*query_vector, *source_vector));
    }
}

}  // namespace quillfen::context_router
