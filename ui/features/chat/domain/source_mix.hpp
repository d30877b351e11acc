#pragma once
// One source's place in the mixer.

#include <optional>

struct SourceMix {
    bool included = false;
    std::optional<double> lockedRelevance;
    bool muted = false;
    bool soloed = false;
};
