#pragma once
// The weight the latest assembly gave each source, for the context panel.
// Starts empty every run; never stored.

#include "core/state/state_notifier.hpp"
#include "core/utils/ordered_map.hpp"

using ContextWeights = OrderedMap<double>;

class ContextWeightsNotifier : public StateNotifier<ContextWeights> {
public:
    ContextWeightsNotifier() : StateNotifier<ContextWeights>(ContextWeights{}) {}

    void updateWeights(ContextWeights weights);
};
