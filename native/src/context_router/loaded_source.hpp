#pragma once
// A registered source whose document loaded, as the assemblies weigh and
// select it.

#include <cstddef>
#include <optional>
#include <string>

#include "context_router/source_data.hpp"

namespace quillfen::context_router {

struct LoadedSource {
    std::string source_id;
    std::optional<std::string> label;
    SourceData data;
    size_t position = 0;  // among the entries asked for, failed loads counted
    float weight = 0.0f;
    bool locked = false;  // the source's lock carries a locked relevance
};

}  // namespace quillfen::context_router
