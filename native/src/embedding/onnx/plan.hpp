#pragma once
// A loaded model's evaluation plan: one step per node, in order, reading and
// writing numbered value slots.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

#include "embedding/onnx/kernel.hpp"

namespace quillfen::onnx {

struct Step {
    const ::onnx::NodeProto* node = nullptr;
    Kernel kernel = nullptr;
    std::vector<int> inputs;    // -1 for an omitted optional input
    std::vector<int> outputs;   // -1 for an unused optional output
    std::vector<int> releases;  // slots read for the last time here
    std::map<std::string, TensorPtr> tensor_attributes;
};

struct Plan {
    std::vector<Step> steps;
    std::vector<TensorPtr> initial_slots;  // initialisers; empty elsewhere
    std::vector<int> output_slots;
    // Nodes made by the plan itself (fused operators), owned here.
    std::vector<std::unique_ptr<::onnx::NodeProto>> made_nodes;
};

}  // namespace quillfen::onnx
