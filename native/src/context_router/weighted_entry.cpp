/*
 * Maps a tier to a string literal, so the returned view does not dangle; a value outside the four
 * enumerators reads as "full".
 */
#include "context_router/weighted_entry.hpp"

namespace quillfen::context_router {

std::string_view tier_name(ContextTier tier) {
    switch (tier) {
        case ContextTier::full:
            return "full";
        case ContextTier::detailed:
            return "detailed";
        case ContextTier::brief:
            return "brief";
        case ContextTier::headline:
            return "headline";
    }
    return "full";
}

}  // namespace quillfen::context_router
