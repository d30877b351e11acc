// The similarity assembly: every source in full text, ranked by the similarity
// of its text to the query, traced step by step on the console.

#include "common/console.hpp"
#include "context_router/number_text.hpp"
#include "context_router/ranking.hpp"
#include "context_router/recency_assembly.hpp"
#include "context_router/similarity.hpp"
#include "context_router/source_loading.hpp"
#include "context_router/weighing_and_selection.hpp"

namespace quillfen::context_router {

namespace {

constexpr std::string_view kTrace = "🔍";

// Turns the steps of one weighing into console lines. A full run calls engine_ready, then
// query_embedded, then for each source embedding followed by either embedded or embedding_failed.
class ConsoleTrace final : public WeighingTrace {
public:
    void no_engine() override { console::line(kTrace, "Embedding engine is None, returning None"); }
    void engine_ready(std::string_view query) override {
        console::line(kTrace, "Embedding engine exists, proceeding with embeddings");
        console::line(kTrace, "Embedding query: " + std::to_string(query.size()) + " chars");
    }
    void query_failed(const Error& error) override {
        console::plain("❌ Failed to embed query: " + error.message() + ", falling back to recency");
    }
    void query_embedded(size_t dimensions, size_t sources) override {
        console::line(kTrace, "Query embedding successful: " + std::to_string(dimensions) + " dimensions");
        console::line(kTrace, "Processing " + std::to_string(sources) + " loaded entries");
    }
    void embedding(size_t index, const LoadedSource& source) override {
        console::line(kTrace, "Embedding entry " + std::to_string(index) + ": '" +
                                  std::string(display_label(source.label)) + "' (" +
                                  std::to_string(source.data.content.size()) + " chars)");
    }
    void embedding_failed(size_t index, const Error& error) override {
        console::plain("⚠️  Failed to embed context entry " + std::to_string(index) + ": " + error.message());
    }
    void embedded(size_t index, float similarity) override {
        const std::string entry = "Entry " + std::to_string(index);
        console::line(kTrace, entry + " embedded successfully");
        // The raw score, before negatives are cut to 0: a source printed as -0.1200 gets weight 0
        // and still stays in the list.
        console::line(kTrace, entry + " similarity: " + fixed(similarity, 4));
    }
};

// Leaves out the sources at the given ascending indices.
void drop(std::vector<LoadedSource>& sources, const std::vector<size_t>& indices) {
    // One pass that closes the gaps in place and keeps the order. With sources A, B, C, D and
    // indices 1 and 3, A stays, B is skipped, C moves to slot 1, D is skipped, and the list is cut
    // to 2.
    size_t kept = 0;
    for (size_t i = 0, next = 0; i < sources.size(); ++i) {
        if (next < indices.size() && indices[next] == i) {
            ++next;
            continue;
        }
        // Until the first gap both positions are equal, and moving a source onto itself could lose
        // its texts.
        if (kept != i) sources[kept] = std::move(sources[i]);
        ++kept;
    }
    sources.resize(kept);
}

}  // namespace

asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context_with_similarity(
    std::string query) const {
    // Held until the coroutine ends: the loading below works on pointers into this list across a
    // suspension, and the recency fallback reads the list again.
    const auto entries = co_await hot_state->read();
    console::line(kTrace, "assemble_context_with_similarity: hot_state has " + std::to_string(entries->size()) +
                              " entries");
    if (entries->empty()) {
        console::line(kTrace, "assemble_context_with_similarity: hot_state empty, returning None");
        co_return std::nullopt;
    }
    auto loading = load_sources(*entries);
    auto loaded = co_await std::move(loading);
    // Sources that failed to load are already left out, so this is reached only when none could be
    // read.
    if (loaded.empty()) co_return std::nullopt;

    ConsoleTrace trace;
    const Weighing weighing = weigh(query, loaded, trace);
    // Without an engine there is no answer at all; only a query that fails to embed falls back to
    // recency.
    if (weighing.outcome == Weighing::Outcome::no_engine) co_return std::nullopt;
    if (weighing.outcome == Weighing::Outcome::query_failed) {
        console::plain("⚠️  Embedding calculation failed, falling back to recency weights");
        // Runs under this assembly's own read lock: asking for it again could
        // wait forever behind a registration queued meanwhile.
        co_return co_await assemble_by_recency(*entries);
    }
    // Must come before ranking, since the indices refer to the order in which the sources were
    // loaded. A source without a fresh weight would otherwise be ranked by one that says nothing
    // about the query.
    drop(loaded, weighing.unembedded);
    console::line(kTrace, "Total entries with weights: " + std::to_string(loaded.size()));
    if (loaded.empty()) co_return std::nullopt;
    rank_by_weight(loaded);
    co_return in_full_text(loaded);
}

}  // namespace quillfen::context_router
