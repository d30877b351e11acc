/*
 * Computes common shapes and the strides that let an input be read as if it had been expanded.
 */
#include "embedding/onnx/broadcast.hpp"

#include <algorithm>

namespace quillfen::onnx {

Shape broadcast_shape(const Shape& a, const Shape& b) {
    const size_t rank = std::max(a.size(), b.size());
    Shape out(rank);
    // Shapes are aligned at their last dimension and missing leading ones count as 1, so {4,1,3}
    // with {2,3} gives {4,2,3}.
    for (size_t k = 0; k < rank; ++k) {
        const int64_t da = k < rank - a.size() ? 1 : a[k - (rank - a.size())];
        const int64_t db = k < rank - b.size() ? 1 : b[k - (rank - b.size())];
        if (da != db && da != 1 && db != 1)
            throw EvalError("shapes " + shape_text(a) + " and " + shape_text(b) + " do not broadcast");
        out[k] = da == 1 ? db : da;
    }
    return out;
}

std::vector<int64_t> broadcast_strides(const Shape& in, const Shape& out) {
    std::vector<int64_t> strides(out.size(), 0);
    const size_t lead = out.size() - in.size();
    int64_t stride = 1;
    // Reading {4,1,3} as {4,2,3} gives strides {3,0,1}; added leading dimensions keep 0.
    for (size_t k = in.size(); k-- > 0;) {
        strides[lead + k] = in[k] == 1 ? 0 : stride;
        stride *= in[k];
    }
    return strides;
}

}  // namespace quillfen::onnx
