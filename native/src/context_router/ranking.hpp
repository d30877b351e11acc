#pragma once
// The ranking order of every assembly: highest weight first, ties in the order
// they came (registration order).

#include <algorithm>
#include <vector>

namespace quillfen::context_router {

template <typename Weighted>
void rank_by_weight(std::vector<Weighted>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Weighted& a, const Weighted& b) { return a.weight > b.weight; });
}

}  // namespace quillfen::context_router
