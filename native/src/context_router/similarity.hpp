#pragma once
// Weighting sources by the embedding similarity of their full text to a query.

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "context_router/loaded_source.hpp"

namespace quillfen::context_router {

// The dot product in single precision, index order; 0 for vectors of different
// lengths or two empty ones. On unit vectors this is their cosine.
float similarity(const std::vector<float>& query, const std::vector<float>& source);

// The similarity when it is above 0, otherwise 0 (NaN included).
float similarity_weight(float similarity);

// The steps of one weighing, for an assembly that reports them as they happen;
// every step is passed over in silence unless overridden.
class WeighingTrace {
public:
    virtual ~WeighingTrace() = default;
    virtual void no_engine() {}
    virtual void engine_ready(std::string_view /*query*/) {}
    virtual void query_failed(const Error& /*error*/) {}
    virtual void query_embedded(size_t /*dimensions*/, size_t /*sources*/) {}
    virtual void embedding(size_t /*index*/, const LoadedSource& /*source*/) {}
    virtual void embedding_failed(size_t /*index*/, const Error& /*error*/) {}
    virtual void embedded(size_t /*index*/, float /*similarity*/) {}
};

struct Weighing {
    enum class Outcome { no_engine, query_failed, weighed } outcome;
    std::vector<size_t> unembedded;  // indices of the sources whose text failed to embed
};

// Sets each source's weight to the similarity weight of its full text, holding
// the engine lock across all embeddings. A missing engine, a broken engine lock
// (which counts as no engine: an assembly must never fail) or a failed
// embedding leaves weights as they were.
Weighing weigh(std::string_view query, std::vector<LoadedSource>& sources, WeighingTrace& trace);

// The weighing that prints nothing.
void weigh_silently(std::string_view query, std::vector<LoadedSource>& sources);

}  // namespace quillfen::context_router
