// Attention, head by head and block of rows by block of rows: the scores of a
// block stay in cache from the product that makes them through the softmax to
// the product with the values, instead of going through memory as one tensor
// of batch x heads x rows x keys. Every value is computed by the same
// operations in the same order as by the three steps it replaces, so the
// results are the same to the bit.

#include <algorithm>

#include "embedding/onnx/broadcast.hpp"
#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"
#include "embedding/onnx/packed_weights.hpp"
#include "embedding/onnx/thread_pool.hpp"
#include "embedding/onnx/vector_math.hpp"

namespace quillfen::onnx {

namespace {

// Rows of one block: its scores (rows x keys) stay within the core's caches.
constexpr int64_t kBlockRows = 32;

Shape with_last_two(const Shape& batch, int64_t rows, int64_t columns) {
    Shape shape = batch;
    shape.push_back(rows);
    shape.push_back(columns);
    return shape;
}

// The shapes the blocks handle: the same batch dimensions on all three
// matrices, nothing broadcast between them, and a mask that does not widen the
// scores. Anything else runs as the three steps.
bool blockwise(const Tensor& q, const Tensor& kt, const Tensor& mask, const Tensor& v) {
    const size_t rank = q.shape.size();
    if (rank < 2 || kt.shape.size() != rank || v.shape.size() != rank) return false;
    if (!std::equal(q.shape.begin(), q.shape.end() - 2, kt.shape.begin()) ||
        !std::equal(q.shape.begin(), q.shape.end() - 2, v.shape.begin()))
        return false;
    const int64_t m = q.shape[rank - 2], d = q.shape[rank - 1], n = kt.shape[rank - 1];
    if (kt.shape[rank - 2] != d || v.shape[rank - 2] != n || m == 0 || n == 0 || v.shape[rank - 1] == 0) return false;
    const Shape scores = with_last_two(Shape(q.shape.begin(), q.shape.end() - 2), m, n);
    return broadcast_shape(scores, mask.shape) == scores;
}

std::vector<TensorPtr> step_by_step(NodeContext& ctx) {
    NodeContext scores = ctx.with_inputs({ctx.input_ptr(0), ctx.input_ptr(1)});
    NodeContext weights = ctx.with_inputs({kernel_mat_mul(scores)[0], ctx.input_ptr(2)});
    NodeContext product = ctx.with_inputs({kernel_scaled_masked_softmax(weights)[0], ctx.input_ptr(3)});
    return kernel_mat_mul(product);
}

}  // namespace

std::vector<TensorPtr> kernel_attention(NodeContext& ctx) {
    const Tensor& q = ctx.input(0);
    const Tensor& kt = ctx.input(1);
    const Tensor& mask = ctx.input(2);
    const Tensor& v = ctx.input(3);
    for (const Tensor* t : {&q, &kt, &mask, &v}) t->floats("input");
    if (!blockwise(q, kt, mask, v)) return step_by_step(ctx);

    const float divisor = ctx.attr_float("divisor", 1.0f);
    const size_t rank = q.shape.size();
    const Shape batch(q.shape.begin(), q.shape.end() - 2);
    const int64_t batches = element_count(batch);
    const int64_t m = q.shape[rank - 2], d = q.shape[rank - 1], n = kt.shape[rank - 1], dv = v.shape[rank - 1];
    const Shape scores_shape = with_last_two(batch, m, n);
    const TensorPtr result = ctx.overwritten_output(with_last_two(batch, m, dv));
    float* out = result->f.data();

    const int64_t groups = (m + kBlockRows - 1) / kBlockRows;
    const int64_t share_work = std::min(m, kBlockRows) * n * (d + dv);
    const int64_t grain = std::max<int64_t>(1, (int64_t{1} << 17) / std::max<int64_t>(1, share_work));
    parallel_for(batches * groups, grain, [&](int64_t first, int64_t last) {
        std::vector<float> packed_keys(static_cast<size_t>(panel_count(n) * d * kPanelColumns));
        std::vector<float> packed_values(static_cast<size_t>(panel_count(dv) * n * kPanelColumns));
        std::vector<float> scores(static_cast<size_t>(std::min(m, kBlockRows) * n));
        int64_t packed_batch = -1;
        for (int64_t share = first; share < last; ++share) {
            const int64_t p = share / groups;
            const int64_t row = p * m + share % groups * kBlockRows;  // among all rows of all batches
            const int64_t rows = std::min(kBlockRows, (p + 1) * m - row);
            if (packed_batch != p) {
                pack_panels(kt.f.data() + p * d * n, d, n, packed_keys.data());
                pack_panels(v.f.data() + p * n * dv, n, dv, packed_values.data());
                packed_batch = p;
            }
            panel_product(q.f.data() + row * d, rows, d, packed_keys.data(), n, scores.data());
            for_each_row_in<1>(scores_shape, {&mask.shape}, row, row + rows,
                               [&](int64_t start, const auto& offsets, const auto& strides, int64_t length) {
                                   float* s = scores.data() + (start / n - row) * n;
                                   const float* mk = mask.f.data() + offsets[0];
                                   // Divided, then added, as the unfused steps do.
                                   if (strides[0] == 1)
                                       divide_add_array(s, divisor, mk, s, static_cast<size_t>(length));
                                   else
                                       for (int64_t j = 0; j < length; ++j) s[j] = s[j] / divisor + mk[j * strides[0]];
                               });
            softmax_rows(scores.data(), scores.data(), static_cast<size_t>(rows), static_cast<size_t>(n));
            panel_product(scores.data(), rows, n, packed_values.data(), dv, out + row * dv);
        }
    });
    return {result};
}

}  // namespace quillfen::onnx
