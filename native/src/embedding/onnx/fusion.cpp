/*
 * Shortens a plan by replacing known chains of steps with single fused steps. The readers of each
 * slot are gathered once, then each step is tried as the start of a chain. A match overwrites the
 * chain's last step and marks the others as removed, and the marked steps are dropped at the end.
 * Step indexes therefore stay valid throughout, and the Matcher sees both the replaced steps and
 * the marks through its references.
 */
#include "embedding/onnx/fusion.hpp"

#include <cmath>
#include <set>

#include "embedding/onnx/kernels.hpp"
#include "embedding/onnx/packed_weights.hpp"
#include "embedding/onnx/thread_pool.hpp"
#include "embedding/onnx/vector_math.hpp"

namespace quillfen::onnx {

namespace {

// The grain handed to parallel_for, 32768 elements.
constexpr int64_t kGeluGrain = int64_t{1} << 15;

// x * (erf(x / divisor) + 1) * 0.5, in the order and precision of the chain
// it replaces, so that the result is the same to the bit.
std::vector<TensorPtr> fused_gelu(NodeContext& ctx) {
    const Tensor& x = ctx.input(0);
    x.floats("input");
    const float divisor = ctx.attr_float("divisor", 0.0f);
    TensorPtr out = ctx.float_output_like_first_input(x.shape);
    const float* px = x.f.data();
    float* po = out->f.data();
    // Each range reads and writes the same span of elements, so the ranges need no locking among
    // themselves.
    parallel_for(static_cast<int64_t>(x.f.size()), kGeluGrain, [&](int64_t first, int64_t last) {
        gelu_array(px + first, po + first, static_cast<size_t>(last - first), divisor);
    });
    return {out};
}

// Who reads each slot, and which slots must survive the plan.
struct Readers {
    // Holds step indexes by slot, in step order. A step that reads a slot twice is listed twice,
    // so it does not count as a single reader.
    std::vector<std::vector<int>> of_slot;
    std::set<int> kept;
};

Readers find_readers(const Plan& plan) {
    Readers readers;
    readers.of_slot.resize(plan.initial_slots.size());
    for (size_t s = 0; s < plan.steps.size(); ++s)
        for (int slot : plan.steps[s].inputs)
            if (slot >= 0) readers.of_slot[slot].push_back(static_cast<int>(s));
    // A plan output has to survive even when one step reads it, so fusing must not swallow the
    // step that produces it.
    readers.kept.insert(plan.output_slots.begin(), plan.output_slots.end());
    return readers;
}

// Answers questions about the plan while it is being rewritten. The steps and the removed marks
// are current, but the reader lists still describe the plan as it was at the start. A listed
// reader that has since been removed is turned away by is().
class Matcher {
public:
    Matcher(const Plan& plan, const Readers& readers, const std::vector<bool>& removed)
        : plan_(plan), readers_(readers), removed_(removed) {}

    const Step& step(int s) const { return plan_.steps[s]; }
    const std::vector<int>& readers(int slot) const { return readers_.of_slot[slot]; }
    bool is(int s, const char* op) const { return !removed_[s] && step(s).node->op_type() == op; }

    // The single step reading the slot, or -1 when there are others or the
    // value leaves the plan.
    int only_reader(int slot) const {
        if (slot < 0 || readers_.kept.count(slot) || readers_.of_slot[slot].size() != 1) return -1;
        return readers_.of_slot[slot][0];
    }

    // A scalar float initialiser's value.
    bool constant(int slot, float& value) const {
        if (slot < 0 || !plan_.initial_slots[slot]) return false;
        const Tensor& t = *plan_.initial_slots[slot];
        // Any shape with one element passes, so {1} is accepted as well as a true scalar.
        if (t.dtype != DType::Float || t.size() != 1) return false;
        value = t.f[0];
        return true;
    }

    bool constant_is(int slot, float expected) const {
        float value;
        // Exact comparison is enough, because the values asked for, 2, 1 and 0.5, have exact float
        // representations.
        return constant(slot, value) && value == expected;
    }

    // A binary step's operand other than `slot`, or -1.
    int other_operand(int s, int slot) const {
        const auto& in = step(s).inputs;
        if (in.size() != 2) return -1;
        // A step that takes the slot on both sides has no other operand, so x + x gives -1.
        // Callers can pass that on, since the constant and parameter tests reject negative slots.
        if (in[0] == slot && in[1] != slot) return in[1];
        if (in[1] == slot && in[0] != slot) return in[0];
        return -1;
    }

    bool last_axis_mean(int s) const {
        // Newer ONNX versions pass the axes as a second input; that form is not matched here.
        if (!is(s, "ReduceMean") || step(s).inputs.size() != 1) return false;
        // The context has no inputs and serves just to read the node's attributes.
        NodeContext ctx(*step(s).node, 0, {}, step(s).tensor_attributes);
        const auto axes = ctx.attr_ints("axes");
        // The axis must be written as -1. A positive index is not matched, even where it would
        // name the last axis.
        return ctx.attr_int("keepdims", 1) == 1 && axes && axes->size() == 1 && (*axes)[0] == -1;
    }

    // A float initialiser of rank 0 or 1, as LayerNormalization takes.
    bool vector_parameter(int slot) const {
        return slot >= 0 && plan_.initial_slots[slot] && plan_.initial_slots[slot]->dtype == DType::Float &&
               plan_.initial_slots[slot]->rank() <= 1;
    }

    bool last_axis_softmax(int s) const {
        if (!is(s, "Softmax") || step(s).inputs.size() != 1) return false;
        NodeContext ctx(*step(s).node, 0, {}, step(s).tensor_attributes);
        // The axis must be given explicitly, because the default for Softmax differs between ONNX
        // operator versions.
        return ctx.has_attr("axis") && ctx.attr_int("axis", 0) == -1;
    }

    // A float initialiser of the given rank.
    const Tensor* float_constant(int slot, int64_t rank) const {
        if (slot < 0 || !plan_.initial_slots[slot]) return nullptr;
        const Tensor& t = *plan_.initial_slots[slot];
        // The pointer refers to the tensor held by the plan, so it must not be used after that
        // slot is reset.
        return t.dtype == DType::Float && t.rank() == rank ? &t : nullptr;
    }

    // True when the step is the slot's only reader and the slot is no output.
    bool read_only_by(int slot, int s) const { return only_reader(slot) == s; }

private:
    const Plan& plan_;
    const Readers& readers_;
    const std::vector<bool>& removed_;
};

::onnx::NodeProto& make_node(Plan& plan, const Step& last, const char* op) {
    // The plan owns the node through a pointer, so the address kept in a step stays valid when
    // this vector grows or the steps are moved.
    plan.made_nodes.push_back(std::make_unique<::onnx::NodeProto>());
    auto& node = *plan.made_nodes.back();
    node.set_op_type(op);
    node.set_name(last.node->name() + "_fused");
    return node;
}

void add_float(::onnx::NodeProto& node, const char* name, float value) {
    auto& attr = *node.add_attribute();
    attr.set_name(name);
    attr.set_type(::onnx::AttributeProto::FLOAT);
    attr.set_f(value);
}

void add_int(::onnx::NodeProto& node, const char* name, int64_t value) {
    auto& attr = *node.add_attribute();
    attr.set_name(name);
    attr.set_type(::onnx::AttributeProto::INT);
    attr.set_i(value);
}

// Puts a step of `kernel` over `inputs` in place of step `last`, taking its
// outputs, with a made node of the operator `op` that carries the divisor.
void replace_with_divided(Plan& plan, int last, const char* op, float divisor, Kernel kernel, std::vector<int> inputs) {
    // The made node takes its name from the step being replaced, so it has to be created before
    // that step is overwritten.
    auto& node = make_node(plan, plan.steps[last], op);
    add_float(node, "divisor", divisor);
    Step fused;
    fused.node = &node;
    fused.kernel = kernel;
    fused.inputs = std::move(inputs);
    // Keeping the output slots means that later steps find the value where they did before and
    // need no change.
    fused.outputs = plan.steps[last].outputs;
    plan.steps[last] = std::move(fused);
}

// ReduceMean(x) -> Sub(x, mean) -> Pow(d, 2) -> ReduceMean -> Add(eps) -> Sqrt
// -> Div(d, std) -> Mul(gamma) -> Add(beta), all over the last axis.
bool fuse_layer_norm(Plan& plan, const Matcher& m, int first, std::vector<bool>& removed) {
    // From here to the last test nothing is modified, so a chain that fails to match leaves the
    // plan as it was.
    if (!m.last_axis_mean(first)) return false;
    const int x = m.step(first).inputs[0];
    const int sub = m.only_reader(m.step(first).outputs[0]);
    // The operand order counts: mean - x would flip the sign of the result.
    if (sub < 0 || !m.is(sub, "Sub") || m.step(sub).inputs[0] != x) return false;
    const int d = m.step(sub).outputs[0];
    if (d < 0 || m.readers(d).size() != 2 || m.only_reader(m.step(sub).outputs[0]) != -1) return false;
    // The difference feeds both the square and the final division. Either may be listed first, so
    // they are swapped when the second one is the Pow.
    int pow = m.readers(d)[0], div = m.readers(d)[1];
    if (m.is(div, "Pow")) std::swap(pow, div);
    if (!m.is(pow, "Pow") || m.step(pow).inputs[0] != d || !m.constant_is(m.step(pow).inputs[1], 2.0f)) return false;
    if (!m.is(div, "Div") || m.step(div).inputs[0] != d) return false;
    const int var = m.only_reader(m.step(pow).outputs[0]);
    if (var < 0 || !m.last_axis_mean(var)) return false;
    const int add_eps = m.only_reader(m.step(var).outputs[0]);
    float epsilon;
    // Addition commutes, so epsilon may stand on either side. It is set just when the constant is
    // found, and a failed test returns before it is used.
    if (add_eps < 0 || !m.is(add_eps, "Add") || !m.constant(m.other_operand(add_eps, m.step(var).outputs[0]), epsilon))
        return false;
    const int sqrt = m.only_reader(m.step(add_eps).outputs[0]);
    // This closes the loop: the root must be read by the same Div that divides the difference, and
    // as its divisor, not its dividend.
    if (sqrt < 0 || !m.is(sqrt, "Sqrt") || m.only_reader(m.step(sqrt).outputs[0]) != div ||
        m.step(div).inputs[1] != m.step(sqrt).outputs[0])
        return false;
    const int mul = m.only_reader(m.step(div).outputs[0]);
    if (mul < 0 || !m.is(mul, "Mul")) return false;
    const int gamma = m.other_operand(mul, m.step(div).outputs[0]);
    const int add = m.only_reader(m.step(mul).outputs[0]);
    if (add < 0 || !m.is(add, "Add")) return false;
    const int beta = m.other_operand(add, m.step(mul).outputs[0]);
    // These tests also reject the -1 that stands for a missing operand.
    if (!m.vector_parameter(gamma) || !m.vector_parameter(beta)) return false;

    auto& node = make_node(plan, m.step(add), "LayerNormalization");
    add_float(node, "epsilon", epsilon);
    Step fused;
    fused.node = &node;
    fused.kernel = kernel_layer_normalization;
    fused.inputs = {x, gamma, beta};
    // The fused step stands where the final Add stood and writes its slots. By that point x has
    // been computed, and gamma and beta are initialisers.
    fused.outputs = m.step(add).outputs;
    for (int s : {first, sub, pow, var, add_eps, sqrt, div, mul}) removed[s] = true;
    plan.steps[add] = std::move(fused);
    return true;
}

// Div(x, sqrt 2) -> Erf -> Add(1) -> Mul(x) -> Mul(0.5).
bool fuse_gelu(Plan& plan, const Matcher& m, int first, std::vector<bool>& removed) {
    if (!m.is(first, "Div") || m.step(first).inputs.size() != 2) return false;
    const int x = m.step(first).inputs[0];
    float divisor;
    // The tolerance admits a constant that was rounded differently. The model's own value is
    // passed on, not a fresh root, which keeps the result equal to that of the chain.
    if (!m.constant(m.step(first).inputs[1], divisor) || std::fabs(divisor - std::sqrt(2.0f)) > 1e-6f) return false;
    const int erf = m.only_reader(m.step(first).outputs[0]);
    if (erf < 0 || !m.is(erf, "Erf")) return false;
    const int add = m.only_reader(m.step(erf).outputs[0]);
    if (add < 0 || !m.is(add, "Add") || !m.constant_is(m.other_operand(add, m.step(erf).outputs[0]), 1.0f)) return false;
    const int mul = m.only_reader(m.step(add).outputs[0]);
    // The factor must be the very slot that was divided at the start; otherwise the chain is not x
    // times a function of x.
    if (mul < 0 || !m.is(mul, "Mul") || m.other_operand(mul, m.step(add).outputs[0]) != x) return false;
    const int half = m.only_reader(m.step(mul).outputs[0]);
    if (half < 0 || !m.is(half, "Mul") || !m.constant_is(m.other_operand(half, m.step(mul).outputs[0]), 0.5f))
        return false;

    for (int s : {first, erf, add, mul}) removed[s] = true;
    replace_with_divided(plan, half, "Gelu", divisor, fused_gelu, {x});
    return true;
}

// Div(scores, scalar) -> Add(mask) -> Softmax over the last axis: the
// attention weights, in one pass over the scores instead of three.
bool fuse_masked_softmax(Plan& plan, const Matcher& m, int first, std::vector<bool>& removed) {
    float divisor;
    // The scalar must be the divisor, so a constant divided by the scores does not match.
    if (!m.is(first, "Div") || m.step(first).inputs.size() != 2 || !m.constant(m.step(first).inputs[1], divisor))
        return false;
    const int scaled = m.step(first).outputs[0];
    const int add = m.only_reader(scaled);
    if (add < 0 || !m.is(add, "Add")) return false;
    const int mask = m.other_operand(add, scaled);
    const int softmax = m.only_reader(m.step(add).outputs[0]);
    // The mask can come from either side of the Add. It need not be a constant, but it must be a
    // different slot from the scores.
    if (mask < 0 || softmax < 0 || !m.last_axis_softmax(softmax)) return false;

    for (int s : {first, add}) removed[s] = true;
    replace_with_divided(plan, softmax, "Softmax", divisor, kernel_scaled_masked_softmax,
                         {m.step(first).inputs[0], mask});
    return true;
}

// MatMul(q, kt) -> Div(scalar) -> Add(mask) -> Softmax over the last axis ->
// MatMul(weights, v): attention, computed block by block of rows so that the
// scores never go through memory whole.
bool fuse_attention(Plan& plan, const Matcher& m, int first, std::vector<bool>& removed) {
    // This chain starts one step before the Div of the masked softmax. With steps in execution
    // order it is therefore tried first where the packed kernels are supported, and the shorter
    // fusion gets the chains that fail here.
    if (!m.is(first, "MatMul") || m.step(first).inputs.size() != 2) return false;
    const int scores = m.step(first).outputs[0];
    const int div = m.only_reader(scores);
    float divisor;
    if (div < 0 || !m.is(div, "Div") || m.step(div).inputs.size() != 2 || m.step(div).inputs[0] != scores ||
        !m.constant(m.step(div).inputs[1], divisor))
        return false;
    const int add = m.only_reader(m.step(div).outputs[0]);
    if (add < 0 || !m.is(add, "Add")) return false;
    const int mask = m.other_operand(add, m.step(div).outputs[0]);
    const int softmax = m.only_reader(m.step(add).outputs[0]);
    if (mask < 0 || softmax < 0 || !m.last_axis_softmax(softmax)) return false;
    const int weights = m.step(softmax).outputs[0];
    const int product = m.only_reader(weights);
    // The weights must be the left factor, since a matrix product does not commute.
    if (product < 0 || !m.is(product, "MatMul") || m.step(product).inputs.size() != 2 ||
        m.step(product).inputs[0] != weights || m.step(product).inputs[1] == weights)
        return false;

    for (int s : {first, div, add, softmax}) removed[s] = true;
    // Placing the fused step at the last product matters, because the mask and the right factor
    // may be computed by steps that lie between the first product and this one.
    replace_with_divided(plan, product, "Attention", divisor, kernel_attention,
                         {m.step(first).inputs[0], m.step(first).inputs[1], mask, m.step(product).inputs[1]});
    return true;
}

// MatMul(x, W) with constant 2-D weights, and the Add of a constant bias
// vector that follows it in a linear layer. The weights are packed here, once;
// initialisers no other step reads are dropped, the packed copy replacing them.
bool fuse_weight_product(Plan& plan, const Matcher& m, int first, std::vector<bool>& removed) {
    // The input count also turns away a step packed earlier: its made node is a MatMul too, but it
    // has a single input, and the loop reaches it again when it took the place of the Add.
    if (!m.is(first, "MatMul") || m.step(first).inputs.size() != 2) return false;
    const int weight_slot = m.step(first).inputs[1];
    const Tensor* weights = m.float_constant(weight_slot, 2);
    if (!weights || m.step(first).inputs[0] == weight_slot) return false;
    const int64_t n = weights->shape[1];
    const int product = m.step(first).outputs[0];
    int last = first, bias_slot = -1;
    // When something else reads the product, or it leaves the plan, there is no single reader and
    // the product is fused without the bias.
    const int add = m.only_reader(product);
    if (add >= 0 && m.is(add, "Add")) {
        const int other = m.other_operand(add, product);
        const Tensor* bias = m.float_constant(other, 1);
        // The bias must have one value per output column. With weights of shape {384, 1536} n is
        // 1536, so a bias of shape {1} stays a separate Add.
        if (bias && bias->shape[0] == n) last = add, bias_slot = other;
    }

    auto& node = make_node(plan, m.step(last), "MatMul");
    add_int(node, "n", n);
    Step fused;
    fused.node = &node;
    fused.kernel = kernel_packed_mat_mul;
    fused.inputs = {m.step(first).inputs[0]};
    fused.outputs = m.step(last).outputs;
    fused.tensor_attributes["packed"] = make_tensor(pack_weights(*weights));
    // The bias is padded to match the panels, so the weights have to be packed first.
    const int64_t panels = fused.tensor_attributes["packed"]->shape[0];
    if (bias_slot >= 0) fused.tensor_attributes["bias"] = make_tensor(pad_bias(*plan.initial_slots[bias_slot], panels));
    // Resetting must follow the packing and padding, which read these tensors. An initialiser that
    // another step reads or that is a plan output stays.
    if (m.read_only_by(weight_slot, first)) plan.initial_slots[weight_slot].reset();
    if (bias_slot >= 0 && m.read_only_by(bias_slot, last)) plan.initial_slots[bias_slot].reset();
    // Without a bias the product itself was the last step and is about to be replaced, so it must
    // not be marked.
    if (last != first) removed[first] = true;
    plan.steps[last] = std::move(fused);
    return true;
}

}  // namespace

void fuse_steps(Plan& plan) {
    const Readers readers = find_readers(plan);
    std::vector<bool> removed(plan.steps.size(), false);
    const Matcher matcher(plan, readers, removed);
    for (size_t s = 0; s < plan.steps.size(); ++s) {
        if (removed[s]) continue;
        const int step = static_cast<int>(s);
        // The tests stop at the first match, so a step starts at most one fused chain.
        if (fuse_layer_norm(plan, matcher, step, removed) || fuse_gelu(plan, matcher, step, removed) ||
            fuse_masked_softmax(plan, matcher, step, removed))
            continue;
        if (!packed_weights_supported()) continue;  // both below run on the AVX-512 panels
        // Both begin at a MatMul. Attention goes first, because packing the first product alone
        // would break up its chain.
        if (!fuse_attention(plan, matcher, step, removed)) fuse_weight_product(plan, matcher, step, removed);
    }
    // Compacting waits until matching is over, since the reader lists and the marks refer to steps
    // by index.
    std::vector<Step> kept;
    for (size_t s = 0; s < plan.steps.size(); ++s)
        if (!removed[s]) kept.push_back(std::move(plan.steps[s]));
    plan.steps = std::move(kept);
}

}  // namespace quillfen::onnx
