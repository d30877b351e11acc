// Matrix products through OpenBLAS sgemm, shared out among the evaluator's
// threads.

#include <cblas.h>

#include <algorithm>

#include "embedding/onnx/broadcast.hpp"
#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"
#include "embedding/onnx/packed_weights.hpp"
#include "embedding/onnx/thread_pool.hpp"

namespace quillfen::onnx {

namespace {

// Rows of one share of a batched product.
constexpr int64_t kAttentionRows = 64;

int blas_int(const NodeContext& ctx, int64_t v) {
    if (v > (int64_t{1} << 31) - 1) throw ctx.error("matrix dimension too large");
    return static_cast<int>(v);
}

// Row-major C = alpha * op(A) * op(B) + beta * C with C of m x n, on the
// calling thread.
void sgemm(const NodeContext& ctx, bool trans_a, bool trans_b, int64_t m, int64_t n, int64_t k, float alpha,
           const float* a, int64_t lda, const float* b, int64_t ldb, float beta, float* c, int64_t ldc) {
    if (m == 0 || n == 0) return;
    if (k == 0) {
        if (beta == 0)
            for (int64_t row = 0; row < m; ++row) std::fill(c + row * ldc, c + row * ldc + n, 0.0f);
        return;
    }
    cblas_sgemm(CblasRowMajor, trans_a ? CblasTrans : CblasNoTrans, trans_b ? CblasTrans : CblasNoTrans,
                blas_int(ctx, m), blas_int(ctx, n), blas_int(ctx, k), alpha, a, blas_int(ctx, lda), b,
                blas_int(ctx, ldb), beta, c, blas_int(ctx, ldc));
}

// C[m x n] = A[m x k] * B[k x n], the columns of C shared out among the
// evaluator's threads (each packs only its own slice of B).
void parallel_sgemm(const NodeContext& ctx, int64_t m, int64_t n, int64_t k, const float* a, const float* b, float* c) {
    constexpr int64_t kColumnBlock = 16;
    const int64_t blocks = (n + kColumnBlock - 1) / kColumnBlock;
    // Small products are not worth waking the workers for.
    const int64_t grain = std::max<int64_t>(1, (int64_t{1} << 18) / std::max<int64_t>(1, m * k * kColumnBlock));
    parallel_for(blocks, grain, [&](int64_t first, int64_t last) {
        const int64_t n0 = first * kColumnBlock;
        const int64_t n1 = std::min(n, last * kColumnBlock);
        sgemm(ctx, false, false, m, n1 - n0, k, 1.0f, a, k, b + n0, n, 0.0f, c + n0, n);
    });
}

}  // namespace

std::vector<TensorPtr> kernel_mat_mul(NodeContext& ctx) {
    const Tensor& a = ctx.input(0);
    const Tensor& b = ctx.input(1);
    a.floats("A");
    b.floats("B");
    if (a.rank() == 0 || b.rank() == 0) throw ctx.error("inputs must have at least one dimension");
    // 1-D operands are promoted to matrices and the added dimension dropped after.
    Shape sa = a.rank() == 1 ? Shape{1, a.shape[0]} : a.shape;
    Shape sb = b.rank() == 1 ? Shape{b.shape[0], 1} : b.shape;
    const int64_t m = sa[sa.size() - 2], k = sa.back(), n = sb.back();
    if (sb[sb.size() - 2] != k)
        throw ctx.error("shapes " + shape_text(a.shape) + " and " + shape_text(b.shape) + " cannot be multiplied");
    const Shape batch_a(sa.begin(), sa.end() - 2);
    const Shape batch_b(sb.begin(), sb.end() - 2);
    const Shape batch = broadcast_shape(batch_a, batch_b);

    Shape shape = batch;
    if (a.rank() > 1) shape.push_back(m);
    if (b.rank() > 1) shape.push_back(n);
    const TensorPtr result = ctx.overwritten_output(shape);
    Tensor& out = *result;
    const int64_t batches = element_count(batch);
    blas_int(ctx, std::max({batches * m, n, k}));  // fail here, not inside a worker

    if ((batch_b.empty() || element_count(batch_b) == 1) && batch_a == batch) {
        // The common weight product: every row of every batch of A times one B.
        parallel_sgemm(ctx, batches * m, n, k, a.f.data(), b.f.data(), out.f.data());
        return {result};
    }
    const auto strides_a = broadcast_strides(batch_a, batch);
    const auto strides_b = broadcast_strides(batch_b, batch);
    // Attention products: many small independent matrices, one per head, cut
    // into groups of rows so that there are shares enough for all threads;
    // where the processor allows, through the same panels as the weight
    // products (packing a head's B costs little next to the product).
    const bool panels = packed_weights_supported();
    const int64_t groups = (m + kAttentionRows - 1) / kAttentionRows;
    const int64_t share_work = std::min(m, kAttentionRows) * n * k;
    const int64_t grain = std::max<int64_t>(1, (int64_t{1} << 17) / std::max<int64_t>(1, share_work));
    parallel_for(batches * groups, grain, [&](int64_t first, int64_t last) {
        std::vector<float> packed(panels ? static_cast<size_t>(panel_count(n) * k * kPanelColumns) : 0);
        int64_t packed_batch = -1;
        for (int64_t share = first; share < last; ++share) {
            const int64_t p = share / groups;
            const int64_t row = share % groups * kAttentionRows;
            const int64_t rows = std::min(kAttentionRows, m - row);
            int64_t off_a = 0, off_b = 0, rest = p;
            for (size_t d = batch.size(); d-- > 0;) {
                const int64_t i = rest % batch[d];
                rest /= batch[d];
                off_a += i * strides_a[d];
                off_b += i * strides_b[d];
            }
            const float* pa = a.f.data() + off_a * m * k + row * k;
            const float* pb = b.f.data() + off_b * k * n;
            float* pc = out.f.data() + (p * m + row) * n;
            if (panels) {
                if (packed_batch != p) pack_panels(pb, k, n, packed.data());
                packed_batch = p;
                panel_product(pa, rows, k, packed.data(), n, pc);
            } else {
                sgemm(ctx, false, false, rows, n, k, 1.0f, pa, k, pb, n, 0.0f, pc, n);
            }
        }
    });
    return {result};
}

std::vector<TensorPtr> kernel_packed_mat_mul(NodeContext& ctx) {
    const Tensor& a = ctx.input(0);
    a.floats("A");
    const Tensor& packed = *ctx.attr_tensor("packed");
    const Tensor* bias = ctx.attr_tensor("bias");
    const int64_t k = packed.shape[1], n = ctx.attr_int("n", 0);
    if (a.rank() == 0 || a.shape.back() != k)
        throw ctx.error("shapes " + shape_text(a.shape) + " and " + shape_text({k, n}) + " cannot be multiplied");
    Shape shape(a.shape.begin(), a.shape.end() - 1);
    const int64_t m = element_count(shape);
    shape.push_back(n);
    TensorPtr out = ctx.overwritten_output(shape);
    packed_product(a.f.data(), m, packed, n, bias ? bias->f.data() : nullptr, out->f.data());
    return {out};
}

std::vector<TensorPtr> kernel_gemm(NodeContext& ctx) {
    const Tensor& a = ctx.input(0);
    const Tensor& b = ctx.input(1);
    a.floats("A");
    b.floats("B");
    if (a.rank() != 2 || b.rank() != 2) throw ctx.error("A and B must be matrices");
    const bool trans_a = ctx.attr_int("transA", 0) != 0;
    const bool trans_b = ctx.attr_int("transB", 0) != 0;
    const float alpha = ctx.attr_float("alpha", 1.0f);
    const float beta = ctx.attr_float("beta", 1.0f);
    const int64_t m = trans_a ? a.shape[1] : a.shape[0];
    const int64_t k = trans_a ? a.shape[0] : a.shape[1];
    const int64_t n = trans_b ? b.shape[0] : b.shape[1];
    if ((trans_b ? b.shape[1] : b.shape[0]) != k)
        throw ctx.error("shapes " + shape_text(a.shape) + " and " + shape_text(b.shape) + " cannot be multiplied");
    const Shape shape{m, n};
    Tensor out = Tensor::zeros(DType::Float, shape);
    float c_beta = 0.0f;
    if (ctx.has_input(2) && beta != 0.0f) {
        const Tensor& c = ctx.input(2);
        c.floats("C");
        if (broadcast_shape(c.shape, shape) != shape)
            throw ctx.error("C of shape " + shape_text(c.shape) + " does not broadcast to " + shape_text(shape));
        for_each_row<1>(shape, {&c.shape}, [&](int64_t start, const auto& offs, const auto& strides, int64_t len) {
            for (int64_t j = 0; j < len; ++j) out.f[start + j] = beta * c.f[offs[0] + j * strides[0]];
        });
        c_beta = 1.0f;
    }
    sgemm(ctx, trans_a, trans_b, m, n, k, alpha, a.f.data(), a.shape[1], b.f.data(), b.shape[1], c_beta, out.f.data(), n);
    return {make_tensor(std::move(out))};
}

}  // namespace quillfen::onnx
