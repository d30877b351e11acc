#!/usr/bin/python3
"""Writes a BERT-family encoder graph with random weights in the node pattern
that an exporter produces for a sentence-embedding model (MiniLM shape by
default: 6 layers, hidden 384, 12 heads, feed-forward 1536, vocabulary 30,522),
together with one input set and the expected outputs computed independently
in float64 numpy. The layout is that of the ONNX reference node tests:

    <out>/model.onnx
    <out>/test_data_set_0/input_{0,1,2}.pb   input_ids, attention_mask, token_type_ids
    <out>/test_data_set_0/output_{0,1}.pb    last_hidden_state, pooler_output
"""

import argparse
import os

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 14


class Graph:
    def __init__(self):
        self.nodes, self.initializers, self.count = [], [], 0

    def name(self, base):
        self.count += 1
        return "%s_%d" % (base, self.count)

    def const(self, value, base="const"):
        name = self.name(base)
        self.initializers.append(numpy_helper.from_array(np.asarray(value), name))
        return name

    def weight(self, name, array):
        self.initializers.append(numpy_helper.from_array(array.astype(np.float32), name))
        return name

    def op(self, op_type, inputs, outputs=1, **attrs):
        names = [self.name(op_type) for _ in range(outputs)]
        self.nodes.append(helper.make_node(op_type, inputs, names, name=self.name(op_type + "_node"), **attrs))
        return names[0] if outputs == 1 else names

    def layer_norm(self, x, gamma, beta, eps):
        # The decomposed form exporters emit below opset 17.
        mean = self.op("ReduceMean", [x], axes=[-1])
        centred = self.op("Sub", [x, mean])
        variance = self.op("ReduceMean", [self.op("Pow", [centred, self.const(np.float32(2.0))])], axes=[-1])
        std = self.op("Sqrt", [self.op("Add", [variance, self.const(np.float32(eps))])])
        return self.op("Add", [self.op("Mul", [self.op("Div", [centred, std]), gamma]), beta])

    def linear(self, x, weight, bias):
        return self.op("Add", [bias, self.op("MatMul", [x, weight])])

    def dim(self, x, index):
        shape = self.op("Shape", [x])
        return self.op("Unsqueeze", [self.op("Gather", [shape, self.const(np.int64(index))], axis=0),
                                     self.const(np.array([0], dtype=np.int64))])


def make_weights(cfg, rng):
    h, f, v = cfg.hidden, cfg.ffn, cfg.vocab
    normal = lambda *shape: rng.normal(0.0, 0.05, shape).astype(np.float32)
    w = {"word": normal(v, h), "position": normal(cfg.max_positions, h), "type": normal(2, h),
         "emb_gamma": 1.0 + normal(h), "emb_beta": normal(h), "layers": []}
    for _ in range(cfg.layers):
        w["layers"].append({k: normal(*s) for k, s in {
            "q": (h, h), "bq": (h,), "k": (h, h), "bk": (h,), "v": (h, h), "bv": (h,), "o": (h, h), "bo": (h,),
            "g1": (h,), "b1": (h,), "up": (h, f), "bup": (f,), "down": (f, h), "bdown": (h,), "g2": (h,), "b2": (h,)}.items()})
        w["layers"][-1]["g1"] += 1.0
        w["layers"][-1]["g2"] += 1.0
    w["pool"], w["bpool"] = normal(h, h), normal(h)
    return w


def build_graph(cfg, w):
    g = Graph()
    h, heads = cfg.hidden, cfg.heads
    head = h // heads
    eps = 1e-12

    # Embeddings: word + token type + position (a slice of the position-id buffer).
    seq = g.dim("input_ids", 1)
    positions = g.op("Slice", [g.const(np.arange(cfg.max_positions, dtype=np.int64)[None, :], "position_ids"),
                               g.const(np.array([0], dtype=np.int64)), seq, g.const(np.array([1], dtype=np.int64)),
                               g.const(np.array([1], dtype=np.int64))])
    x = g.op("Add", [g.op("Gather", [g.weight("embeddings.word_embeddings.weight", w["word"]), "input_ids"]),
                     g.op("Gather", [g.weight("embeddings.token_type_embeddings.weight", w["type"]), "token_type_ids"])])
    x = g.op("Add", [x, g.op("Gather", [g.weight("embeddings.position_embeddings.weight", w["position"]), positions])])
    x = g.layer_norm(x, g.weight("embeddings.LayerNorm.weight", w["emb_gamma"]),
                     g.weight("embeddings.LayerNorm.bias", w["emb_beta"]), eps)

    # Extended attention mask: (1 - mask[:, None, None, :]) * float32 min.
    mask = g.op("Unsqueeze", [g.op("Unsqueeze", ["attention_mask", g.const(np.array([1], dtype=np.int64))]),
                              g.const(np.array([2], dtype=np.int64))])
    mask = g.op("Cast", [mask], to=TensorProto.FLOAT)
    mask = g.op("Mul", [g.op("Sub", [g.const(np.float32(1.0)), mask]), g.const(np.finfo(np.float32).min)])

    for i, lw in enumerate(w["layers"]):
        p = "encoder.layer.%d." % i
        batch, length = g.dim(x, 0), g.dim(x, 1)
        split_shape = g.op("Concat", [batch, length, g.const(np.array([heads], dtype=np.int64)),
                                      g.const(np.array([head], dtype=np.int64))], axis=0)

        def heads_of(name, weight, bias, perm):
            projected = g.linear(x, g.weight(p + name + ".weight", weight), g.weight(p + name + ".bias", bias))
            return g.op("Transpose", [g.op("Reshape", [projected, split_shape])], perm=perm)

        q = heads_of("attention.self.query", lw["q"], lw["bq"], [0, 2, 1, 3])
        k = heads_of("attention.self.key", lw["k"], lw["bk"], [0, 2, 3, 1])
        v = heads_of("attention.self.value", lw["v"], lw["bv"], [0, 2, 1, 3])
        scores = g.op("Div", [g.op("MatMul", [q, k]), g.const(np.float32(np.sqrt(head)))])
        probs = g.op("Softmax", [g.op("Add", [scores, mask])], axis=-1)
        context = g.op("Transpose", [g.op("MatMul", [probs, v])], perm=[0, 2, 1, 3])
        merge_shape = g.op("Concat", [batch, length, g.const(np.array([h], dtype=np.int64))], axis=0)
        context = g.op("Reshape", [context, merge_shape])
        attended = g.linear(context, g.weight(p + "attention.output.dense.weight", lw["o"]),
                            g.weight(p + "attention.output.dense.bias", lw["bo"]))
        x = g.layer_norm(g.op("Add", [attended, x]), g.weight(p + "attention.output.LayerNorm.weight", lw["g1"]),
                         g.weight(p + "attention.output.LayerNorm.bias", lw["b1"]), eps)

        up = g.linear(x, g.weight(p + "intermediate.dense.weight", lw["up"]),
                      g.weight(p + "intermediate.dense.bias", lw["bup"]))
        # Exact GELU as exporters write it: x * 0.5 * (1 + erf(x / sqrt(2))).
        erf = g.op("Erf", [g.op("Div", [up, g.const(np.float32(1.4142135381698608))])])
        gelu = g.op("Mul", [g.op("Mul", [up, g.op("Add", [erf, g.const(np.float32(1.0))])]), g.const(np.float32(0.5))])
        down = g.linear(gelu, g.weight(p + "output.dense.weight", lw["down"]), g.weight(p + "output.dense.bias", lw["bdown"]))
        x = g.layer_norm(g.op("Add", [down, x]), g.weight(p + "output.LayerNorm.weight", lw["g2"]),
                         g.weight(p + "output.LayerNorm.bias", lw["b2"]), eps)

    g.nodes.append(helper.make_node("Identity", [x], ["last_hidden_state"], name="last_hidden_state_node"))
    first = g.op("Gather", ["last_hidden_state", g.const(np.int64(0))], axis=1)
    pooled = g.op("Gemm", [first, g.weight("pooler.dense.weight", w["pool"].T.copy()),
                           g.weight("pooler.dense.bias", w["bpool"])], transB=1)
    g.nodes.append(helper.make_node("Tanh", [pooled], ["pooler_output"], name="pooler_tanh"))

    inputs = [helper.make_tensor_value_info(n, TensorProto.INT64, ["batch", "sequence"])
              for n in ("input_ids", "attention_mask", "token_type_ids")]
    outputs = [helper.make_tensor_value_info("last_hidden_state", TensorProto.FLOAT, ["batch", "sequence", h]),
               helper.make_tensor_value_info("pooler_output", TensorProto.FLOAT, ["batch", h])]
    model = helper.make_model(helper.make_graph(g.nodes, "bert", inputs, outputs, g.initializers),
                              opset_imports=[helper.make_opsetid("", OPSET)], producer_name="make_minilm_graph")
    model.ir_version = 8
    return model


def reference(cfg, w, ids, mask, types):
    """The same encoder written directly in float64 numpy."""
    f64 = lambda a: a.astype(np.float64)

    def layer_norm(x, gamma, beta):
        mean = x.mean(-1, keepdims=True)
        var = ((x - mean) ** 2).mean(-1, keepdims=True)
        return (x - mean) / np.sqrt(var + 1e-12) * f64(gamma) + f64(beta)

    def erf(x):
        from math import erf as scalar_erf
        return np.vectorize(scalar_erf)(x)

    seq = ids.shape[1]
    x = f64(w["word"])[ids] + f64(w["type"])[types] + f64(w["position"])[np.arange(seq)][None]
    x = layer_norm(x, w["emb_gamma"], w["emb_beta"])
    bias = (1.0 - mask[:, None, None, :].astype(np.float64)) * float(np.finfo(np.float32).min)
    head = cfg.hidden // cfg.heads
    split = lambda t: t.reshape(t.shape[0], seq, cfg.heads, head).transpose(0, 2, 1, 3)
    for lw in w["layers"]:
        q, k, v = (split(x @ f64(lw[n]) + f64(lw["b" + n])) for n in ("q", "k", "v"))
        scores = q @ k.transpose(0, 1, 3, 2) / np.sqrt(head) + bias
        scores = np.exp(scores - scores.max(-1, keepdims=True))
        probs = scores / scores.sum(-1, keepdims=True)
        context = (probs @ v).transpose(0, 2, 1, 3).reshape(x.shape)
        x = layer_norm(context @ f64(lw["o"]) + f64(lw["bo"]) + x, lw["g1"], lw["b1"])
        up = x @ f64(lw["up"]) + f64(lw["bup"])
        gelu = 0.5 * up * (1.0 + erf(up / np.sqrt(2.0)))
        x = layer_norm(gelu @ f64(lw["down"]) + f64(lw["bdown"]) + x, lw["g2"], lw["b2"])
    pooled = np.tanh(x[:, 0] @ f64(w["pool"]) + f64(w["bpool"]))
    return x.astype(np.float32), pooled.astype(np.float32)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--layers", type=int, default=6)
    parser.add_argument("--hidden", type=int, default=384)
    parser.add_argument("--heads", type=int, default=12)
    parser.add_argument("--ffn", type=int, default=1536)
    parser.add_argument("--vocab", type=int, default=30522)
    parser.add_argument("--max-positions", type=int, default=512)
    parser.add_argument("--tokens", type=int, default=128, help="length of the reference input")
    parser.add_argument("--padding", type=int, default=8, help="masked positions at its end")
    cfg = parser.parse_args()

    rng = np.random.default_rng(20240611)
    weights = make_weights(cfg, rng)
    model = build_graph(cfg, weights)
    onnx.checker.check_model(model)

    ids = rng.integers(0, cfg.vocab, size=(1, cfg.tokens), dtype=np.int64)
    mask = np.ones((1, cfg.tokens), dtype=np.int64)
    mask[:, cfg.tokens - cfg.padding:] = 0
    types = np.zeros((1, cfg.tokens), dtype=np.int64)
    hidden, pooled = reference(cfg, weights, ids, mask, types)

    data = os.path.join(cfg.out_dir, "test_data_set_0")
    os.makedirs(data, exist_ok=True)
    onnx.save(model, os.path.join(cfg.out_dir, "model.onnx"))
    for k, (name, array) in enumerate((("input_ids", ids), ("attention_mask", mask), ("token_type_ids", types))):
        onnx.save_tensor(numpy_helper.from_array(array, name), os.path.join(data, "input_%d.pb" % k))
    for k, (name, array) in enumerate((("last_hidden_state", hidden), ("pooler_output", pooled))):
        onnx.save_tensor(numpy_helper.from_array(array, name), os.path.join(data, "output_%d.pb" % k))


if __name__ == "__main__":
    main()
