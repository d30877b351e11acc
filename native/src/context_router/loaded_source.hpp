#pragma once
// A registered source whose document loaded, as the budgeted assemblies weigh
// and select it.

#include <optional>
#include <string>

#include "context_router/source_data.hpp"

namespace quillfen::context_router {

struct LoadedSource {
    std::string source_id;
    std::optional<std::string> label;
    SourceData data;
    float weight = 0.0f;
    bool locked = false;  // the source's lock carries a locked relevance
};

}  // namespace quillfen::context_router
