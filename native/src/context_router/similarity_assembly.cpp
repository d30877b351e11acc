// The similarity assembly: every source in full text, ranked by the similarity
// of its text to the query, traced step by step on the console.

#include "common/console.hpp"
#include "context_router/context_block.hpp"
#include "context_router/number_text.hpp"
#include "context_router/ranking.hpp"
#include "context_router/recency_assembly.hpp"
#include "context_router/similarity.hpp"
#include "context_router/source_loading.hpp"
#include "embedding/engine_slot.hpp"

namespace quillfen::context_router {

namespace {

constexpr std::string_view kTrace = "🔍";

struct FullText {
    std::optional<std::string> label;
    std::string content;
};

struct Weighing {
    enum class Outcome { no_engine, query_failed, weighed } outcome;
    std::vector<WeightedContextEntry> entries;
};

// Holds the engine lock across the query and every source embedding. A broken
// engine lock counts as no engine: the assembly must never fail.
Weighing weigh_with_trace(std::string_view query, std::vector<FullText>& sources) {
    auto held = embedding::embedding_engine_slot().lock();
    if (!held || !held->engine()) {
        console::line(kTrace, "Embedding engine is None, returning None");
        return {Weighing::Outcome::no_engine, {}};
    }
    const auto& engine = *held->engine();
    console::line(kTrace, "Embedding engine exists, proceeding with embeddings");
    console::line(kTrace, "Embedding query: " + std::to_string(query.size()) + " chars");
    const auto query_vector = embedding::embed(engine, query);
    if (!query_vector) {
        console::plain("❌ Failed to embed query: " + query_vector.error().message() + ", falling back to recency");
        return {Weighing::Outcome::query_failed, {}};
    }
    console::line(kTrace, "Query embedding successful: " + std::to_string(query_vector->size()) + " dimensions");
    console::line(kTrace, "Processing " + std::to_string(sources.size()) + " loaded entries");

    Weighing weighing{Weighing::Outcome::weighed, {}};
    for (size_t i = 0; i < sources.size(); ++i) {
        auto& source = sources[i];
        const std::string index = std::to_string(i);
        console::line(kTrace, "Embedding entry " + index + ": '" + std::string(display_label(source.label)) + "' (" +
                                  std::to_string(source.content.size()) + " chars)");
        const auto source_vector = embedding::embed(engine, source.content);
        if (!source_vector) {
            console::plain("⚠️  Failed to embed context entry " + index + ": " + source_vector.error().message());
            continue;
        }
        console::line(kTrace, "Entry " + index + " embedded successfully");
        const float score = similarity(*query_vector, *source_vector);
        console::line(kTrace, "Entry " + index + " similarity: " + fixed(score, 4));
        weighing.entries.push_back(
            {std::move(source.content), std::move(source.label), similarity_weight(score), ContextTier::full});
    }
    console::line(kTrace, "Total entries with weights: " + std::to_string(weighing.entries.size()));
    return weighing;
}

}  // namespace

asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context_with_similarity(
    std::string query) const {
    const auto entries = co_await hot_state->read();
    console::line(kTrace, "assemble_context_with_similarity: hot_state has " + std::to_string(entries->size()) +
                              " entries");
    if (entries->empty()) {
        console::line(kTrace, "assemble_context_with_similarity: hot_state empty, returning None");
        co_return std::nullopt;
    }
    auto loading = load_all_or_report(*entries);
    auto documents = co_await std::move(loading);
    std::vector<FullText> loaded;
    for (size_t i = 0; i < entries->size(); ++i) {
        auto& data = documents[i];
        if (data) loaded.push_back({(*entries)[i].label, std::move(data->content)});
    }
    if (loaded.empty()) co_return std::nullopt;

    auto weighing = weigh_with_trace(query, loaded);
    if (weighing.outcome == Weighing::Outcome::query_failed) {
        console::plain("⚠️  Embedding calculation failed, falling back to recency weights");
        // Runs under this assembly's own read lock: asking for it again could
        // wait forever behind a registration queued meanwhile.
        co_return co_await assemble_by_recency(*entries);
    }
    if (weighing.entries.empty()) co_return std::nullopt;
    rank_by_weight(weighing.entries);
    AssembledContext assembled{format_context_block(weighing.entries), std::move(weighing.entries)};
    co_return assembled;
}

}  // namespace quillfen::context_router
