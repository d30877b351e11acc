/*
 * Embeds the query once, then each source's full text with the same engine, and turns the dot
 * product of the two vectors into that source's weight. Weights are written into the caller's list
 * in place, while the returned outcome and failed indices tell the caller which of them were
 * really set. A trace object hears of each step as it happens, so one loop serves both a reporting
 * caller and a silent one.
 */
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

Weighing weigh(std::string_view query, std::vector<LoadedSource>& sources, WeighingTrace& trace) {
    auto held = embedding::embedding_engine_slot().lock();
    if (!held || !held->engine()) {
        trace.no_engine();
        return {Weighing::Outcome::no_engine, {}};
    }
    const auto& engine = *held->engine();
    trace.engine_ready(query);
    const auto query_vector = embedding::embed(engine, query);
    if (!query_vector) {
        trace.query_failed(query_vector.error());
        return {Weighing::Outcome::query_failed, {}};
    }
    trace.query_embedded(query_vector->size(), sources.size());
    Weighing weighing{Weighing::Outcome::weighed, {}};
    for (size_t i = 0; i < sources.size(); ++i) {
        auto& source = sources[i];
        trace.embedding(i, source);
        const auto source_vector = embedding::embed(engine, source.data.content);
        if (!source_vector) {
            trace.embedding_failed(i, source_vector.error());
            // The source stays in the list with its old weight, so later indices keep their
            // meaning. They are pushed in ascending order, which the similarity assembly needs to
            // drop them in one pass.
            weighing.unembedded.push_back(i);
            continue;
        }
        const float score = similarity(*query_vector, *source_vector);
        trace.embedded(i, score);
        source.weight = similarity_weight(score);
    }
    return weighing;
}

void weigh_silently(std::string_view query, std::vector<LoadedSource>& sources) {
    WeighingTrace silent;
    weigh(query, sources, silent);
}

}  // namespace quillfen::context_router
