#include "api/api.hpp"

namespace quillfen::api {

awaitable<ContextAssemblyResult> assemble_context_from_router(std::optional<std::string>, std::optional<int32_t>) {
    co_return ContextAssemblyResult{};
}

awaitable<ContextAssemblyResult> assemble_context_with_locks(std::optional<std::string>, std::optional<int32_t>,
                                                             std::vector<SourceLock>) {
    co_return ContextAssemblyResult{};
}

}  // namespace quillfen::api
