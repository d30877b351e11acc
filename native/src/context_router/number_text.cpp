#include "context_router/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillfen::context_router {

std::string fixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    char text[80];  // the largest float with a few decimals takes under 50
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return std::string(text, std::clamp<size_t>(static_cast<size_t>(std::max(length, 0)), 0, sizeof text - 1));
}

}  // namespace quillfen::context_router
