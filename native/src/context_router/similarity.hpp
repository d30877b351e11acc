#pragma once
// Weighting sources by the embedding similarity of their full text to a query.

#include <string_view>
#include <vector>

#include "context_router/loaded_source.hpp"

namespace quillfen::context_router {

// The dot product in single precision, index order; 0 for vectors of different
// lengths or two empty ones. On unit vectors this is their cosine.
float similarity(const std::vector<float>& query, const std::vector<float>& source);

// The similarity when it is above 0, otherwise 0 (NaN included).
float similarity_weight(float similarity);

// Sets each source's weight to the similarity weight of its full text, holding
// the engine lock across all embeddings. A missing engine, a broken engine lock
// or a failed embedding leaves weights at 0.0; nothing is printed.
void weigh_silently(std::string_view query, std::vector<LoadedSource>& sources);

}  // namespace quillfen::context_router
