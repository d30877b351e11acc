/*
 * Turns a decoded ONNX graph into a plan of numbered value slots and steps, then evaluates that
 * plan. Loading goes through from_proto to build, which gives each named value a slot, resolves
 * every node's kernel and inputs, fuses steps and records where values can be dropped. Evaluation
 * copies the plan's slot pointers into local state and runs the steps in order, so the plan stays
 * as it was for the next run. Failures travel as EvalError inside and become a Result error at the
 * edge, in from_proto and run. Steps point into the protocol buffer, so the model keeps it for its
 * whole life.
 */
#include "embedding/onnx/model.hpp"

#include <fstream>
#include <limits>
#include <new>
#include <unordered_map>

#include <onnx/onnx_pb.h>

#include "embedding/onnx/fusion.hpp"
#include "embedding/onnx/tensor_proto.hpp"

namespace quillfen::onnx {

// Both bounds are inclusive; default_opset refuses a model outside them.
inline constexpr int64_t kMinOpset = 9;
inline constexpr int64_t kMaxOpset = 18;
// What any evaluation may hold in values, whatever the model's size: a
// sentence-embedding encoder at 512 tokens needs a fraction of it.
inline constexpr size_t kMemoryAllowance = size_t{64} << 20;

// These members are defined here, where ModelProto is a complete type, because destroying the
// unique_ptr that holds it requires that.
Model::Model() = default;
Model::Model(Model&&) noexcept = default;
Model& Model::operator=(Model&&) noexcept = default;
Model::~Model() = default;

namespace {

std::string node_label(const ::onnx::NodeProto& node) {
    return "node '" + node.name() + "' (" + node.op_type() + ")";
}

// A dimension without a fixed value becomes -1. A missing shape leaves has_shape false, which
// differs from a shape with no dimensions: the first accepts any tensor, the second only a scalar.
ValueInfo value_info(const ::onnx::ValueInfoProto& proto) {
    ValueInfo info;
    info.name = proto.name();
    if (!proto.type().has_tensor_type()) throw EvalError("graph value '" + proto.name() + "' is not a tensor");
    const auto& tensor_type = proto.type().tensor_type();
    info.dtype = dtype_from_onnx(tensor_type.elem_type(), "graph value '" + proto.name() + "'");
    if (tensor_type.has_shape()) {
        info.has_shape = true;
        for (const auto& dim : tensor_type.shape().dim()) info.dims.push_back(dim.has_dim_value() ? dim.dim_value() : -1);
    }
    return info;
}

// The empty string and "ai.onnx" name the same domain, and the first import of it decides. Imports
// of other domains are passed over here; build refuses the nodes that use them.
int64_t default_opset(const ::onnx::ModelProto& proto) {
    for (const auto& opset : proto.opset_import())
        if (opset.domain().empty() || opset.domain() == "ai.onnx") {
            if (opset.version() < kMinOpset || opset.version() > kMaxOpset)
                throw EvalError("opset " + std::to_string(opset.version()) + " is not supported (supported: " +
                                std::to_string(kMinOpset) + " to " + std::to_string(kMaxOpset) + ")");
            return opset.version();
        }
    throw EvalError("the model imports no opset of the default operator domain");
}

// Slots that only get a value during evaluation are null in the plan and add nothing.
size_t weight_bytes(const Plan& plan) {
    size_t bytes = 0;
    for (const TensorPtr& tensor : plan.initial_slots)
        if (tensor) bytes += tensor->bytes();
    for (const Step& step : plan.steps)
        for (const auto& [name, tensor] : step.tensor_attributes) bytes += tensor->bytes();
    return bytes;
}

void check_input(const ValueInfo& info, const Tensor& tensor) {
    if (tensor.dtype != info.dtype)
        throw EvalError(std::string("input '") + info.name + "' must be " + dtype_name(info.dtype) + ", got " +
                        dtype_name(tensor.dtype));
    if (!info.has_shape) return;
    bool fits = tensor.shape.size() == info.dims.size();
    // A differing rank leaves fits false, so the loop never indexes past the shorter shape.
    // Declared dims {-1, 8} accept {3, 8} and refuse {3, 7}.
    for (size_t d = 0; fits && d < info.dims.size(); ++d) fits = info.dims[d] < 0 || info.dims[d] == tensor.shape[d];
    if (!fits)
        throw EvalError("input '" + info.name + "' has shape " + shape_text(tensor.shape) + ", the model expects " +
                        shape_text(info.dims));
}

}  // namespace

Result<Model> Model::load_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error("cannot open the model file '" + path + "'");
    auto proto = std::make_unique<::onnx::ModelProto>();
    if (!proto->ParseFromIstream(&file)) return Error("'" + path + "' is not an ONNX model (protocol-buffer decoding failed)");
    return from_proto(std::move(proto));
}

Result<Model> Model::load_bytes(std::string_view bytes) {
    auto proto = std::make_unique<::onnx::ModelProto>();
    // ParseFromArray takes its length as an int, so larger input has to be refused before the
    // cast.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !proto->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        return Error("not an ONNX model (protocol-buffer decoding failed)");
    return from_proto(std::move(proto));
}

// A failure part-way through build discards the half-built model; the caller sees either a
// complete one or an error.
Result<Model> Model::from_proto(std::unique_ptr<::onnx::ModelProto> proto) {
    Model model;
    try {
        model.build(std::move(proto));
    } catch (const EvalError& e) {
        return Error(e.what());
    } catch (const std::bad_alloc&) {
        return Error("out of memory while loading the model");
    }
    return model;
}

void Model::build(std::unique_ptr<::onnx::ModelProto> proto) {
    // Ownership is taken first because the steps below keep pointers to nodes inside this message.
    // It lives on the heap, so moving the Model leaves those pointers valid.
    proto_ = std::move(proto);
    if (!proto_->has_graph()) throw EvalError("the model has no graph");
    opset_ = default_opset(*proto_);
    auto& graph = *proto_->mutable_graph();
    if (graph.sparse_initializer_size() > 0) throw EvalError("sparse initialisers are not supported");

    std::unordered_map<std::string, int> slots;
    // A new value's slot is the current length of initial_slots, so the third name defined gets
    // slot 2. Names must be unique, since a second definition would leave it unclear which value a
    // reader means.
    auto define = [&](const std::string& name, const std::string& by) {
        if (name.empty()) throw EvalError(by + " defines a value without a name");
        if (!slots.emplace(name, static_cast<int>(plan_.initial_slots.size())).second)
            throw EvalError(by + " defines '" + name + "', which is already defined");
        plan_.initial_slots.emplace_back();
        return static_cast<int>(plan_.initial_slots.size()) - 1;
    };

    for (auto& initializer : *graph.mutable_initializer()) {
        const int slot = define(initializer.name(), "initialiser '" + initializer.name() + "'");
        plan_.initial_slots[slot] = std::make_shared<Tensor>(tensor_from_proto(initializer));
    }
    graph.clear_initializer();  // the evaluator's copies are all that is kept

    // An input skipped here is not listed in inputs_, so run ignores a value passed under its name
    // and uses the initialiser.
    for (const auto& input : graph.input()) {
        if (slots.count(input.name())) continue;  // an input with an initialiser as its default
        inputs_.push_back(value_info(input));
        input_slots_.push_back(define(input.name(), "graph input"));
    }

    // Names are looked up among those defined so far, which forces dependency order and rules out
    // cycles. A node's outputs are defined after its inputs are resolved, so it cannot read its
    // own result.
    for (auto& node : *graph.mutable_node()) {
        const std::string label = node_label(node);
        if (!node.domain().empty() && node.domain() != "ai.onnx")
            throw EvalError(label + ": operator domain '" + node.domain() + "' is not supported");
        Step step;
        step.node = &node;
        step.kernel = find_kernel(node.op_type());
        if (!step.kernel) throw EvalError("unsupported operator '" + node.op_type() + "' in " + label);
        for (const auto& name : node.input()) {
            // An empty name marks an optional input left out; the -1 keeps later inputs in
            // position and reaches the kernel as a null pointer.
            if (name.empty()) {
                step.inputs.push_back(-1);
                continue;
            }
            const auto it = slots.find(name);
            if (it == slots.end()) throw EvalError(label + " reads '" + name + "' before anything produces it");
            step.inputs.push_back(it->second);
        }
        for (auto& attr : *node.mutable_attribute()) {
            if (attr.type() == ::onnx::AttributeProto::GRAPH || attr.type() == ::onnx::AttributeProto::GRAPHS)
                throw EvalError(label + ": subgraph attributes are not supported");
            // Tensor attributes are decoded once here and shared by every run, instead of being
            // decoded at each evaluation.
            if (attr.has_t()) {
                try {
                    step.tensor_attributes[attr.name()] = std::make_shared<Tensor>(tensor_from_proto(*attr.mutable_t()));
                } catch (const EvalError& e) {
                    throw EvalError(label + ": attribute '" + attr.name() + "': " + e.what());
                }
            }
        }
        // An output with an empty name gets no slot, and run discards the matching result.
        for (const auto& name : node.output()) step.outputs.push_back(name.empty() ? -1 : define(name, label));
        plan_.steps.push_back(std::move(step));
    }

    // An output may also name an initialiser or a graph input directly, since those have slots
    // too.
    for (const auto& output : graph.output()) {
        const auto it = slots.find(output.name());
        if (it == slots.end()) throw EvalError("graph output '" + output.name() + "' is never produced");
        outputs_.push_back(value_info(output));
        plan_.output_slots.push_back(it->second);
    }

    // Fusion comes before the last reads are worked out, because those must refer to the steps
    // that will really run.
    fuse_steps(plan_);

    // Each value is dropped by the step that reads it last; outputs are kept.
    const auto steps = static_cast<int>(plan_.steps.size());
    // A value read by steps 2 and 5 ends with 5, as later steps overwrite earlier ones. Outputs
    // get the step count, one past the last step, so no step releases them; -1 marks a value no
    // step reads, which stays until the run ends.
    std::vector<int> last_read(plan_.initial_slots.size(), -1);
    for (int s = 0; s < steps; ++s)
        for (int slot : plan_.steps[s].inputs)
            if (slot >= 0) last_read[slot] = s;
    for (int slot : plan_.output_slots) last_read[slot] = steps;
    for (size_t slot = 0; slot < last_read.size(); ++slot)
        if (last_read[slot] >= 0 && last_read[slot] < steps) plan_.steps[last_read[slot]].releases.push_back(static_cast<int>(slot));
    memory_budget_ = kMemoryAllowance + weight_bytes(plan_);
}

Result<NamedTensors> Model::run(NamedTensors inputs) const {
    try {
        // No single tensor may exceed the budget, and after every step the
        // values held plus the buffers kept for reuse must fit it.
        const ElementLimit element_limit(static_cast<int64_t>(memory_budget_ / sizeof(int64_t)));
        // Copies pointers, not tensors. The plan keeps its own reference to each initialiser, so
        // resetting a slot here never frees a weight.
        std::vector<TensorPtr> slots = plan_.initial_slots;
        // Initialisers stay at 0 here, so releasing one subtracts nothing from the total.
        std::vector<size_t> held(slots.size(), 0);  // bytes counted per evaluated slot
        size_t held_bytes = 0;
        // A null value counts as 0 bytes. The size is stored per slot so that a release subtracts
        // exactly what was added.
        auto hold = [&](int slot) {
            held[slot] = slots[slot] ? slots[slot]->bytes() : 0;
            held_bytes += held[slot];
        };
        for (size_t k = 0; k < inputs_.size(); ++k) {
            const auto it = inputs.find(inputs_[k].name);
            if (it == inputs.end()) throw EvalError("missing input '" + inputs_[k].name + "'");
            check_input(inputs_[k], it->second);
            // The tensor is moved out of the caller's map, which run received by value, so its
            // data is not copied again.
            slots[input_slots_[k]] = std::make_shared<Tensor>(std::move(it->second));
            hold(input_slots_[k]);
        }
        BufferBin bin;
        for (const Step& step : plan_.steps) {
            std::vector<TensorPtr> args;
            args.reserve(step.inputs.size());
            // The arguments take their references before the slots are released. On a last read
            // that leaves args as the only holder of an otherwise unshared value, which allows the
            // kernel to reuse it in place; releasing after the kernel would force copies.
            for (int slot : step.inputs) args.push_back(slot < 0 ? nullptr : slots[slot]);
            for (int slot : step.releases) {
                slots[slot].reset();
                held_bytes -= held[slot];
                held[slot] = 0;
            }
            NodeContext ctx(*step.node, opset_, std::move(args), step.tensor_attributes, &bin);
            std::vector<TensorPtr> results;
            try {
                results = step.kernel(ctx);
            } catch (const EvalError& e) {
                throw EvalError(node_label(*step.node) + ": " + e.what());
            }
            // Surplus results are allowed and dropped, but too few would leave a requested output
            // without a value.
            if (results.size() < step.outputs.size())
                throw EvalError(node_label(*step.node) + ": " + std::to_string(step.outputs.size()) +
                                " outputs requested, the operator gives " + std::to_string(results.size()));
            for (size_t k = 0; k < step.outputs.size(); ++k)
                if (step.outputs[k] >= 0) {
                    slots[step.outputs[k]] = std::move(results[k]);
                    hold(step.outputs[k]);
                }
            // Clears the results nobody asked for. One that shares an input's tensor would
            // otherwise keep its use count above 1 and its buffer out of the bin.
            results.clear();
            // Inputs read for the last time, and not passed on as an output,
            // leave their buffers to later steps.
            for (TensorPtr& arg : ctx.take_inputs())
                if (arg && arg.use_count() == 1 && arg->dtype == DType::Float) bin.give(std::move(arg->f));
            // Buffers waiting in the bin count too, since they still occupy memory. The shift by
            // 20 turns bytes into MiB for the message.
            if (held_bytes + bin.bytes() > memory_budget_)
                throw EvalError(node_label(*step.node) + ": the evaluation needs more than its memory budget of " +
                                std::to_string(memory_budget_ >> 20) + " MiB");
        }
        NamedTensors outputs;
        for (size_t k = 0; k < outputs_.size(); ++k) {
            TensorPtr& value = slots[plan_.output_slots[k]];
            // A value still held elsewhere, such as an initialiser the plan also owns, is copied
            // so that later runs find it intact; otherwise its data is moved out.
            const bool sole_owner = value.use_count() == 1;
            outputs.emplace(outputs_[k].name, sole_owner ? std::move(*value) : *value);
        }
        return outputs;
    } catch (const EvalError& e) {
        return Error(e.what());
    } catch (const std::bad_alloc&) {
        return Error("out of memory while evaluating the model");
    }
}

}  // namespace quillfen::onnx
