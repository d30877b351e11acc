// Best latency over 15 rounds of one evaluation of an encoder graph with onnxruntime-node,
// the reference CPU runtime the native evaluator is compared with, and the best processor
// time of the process, which other work on the machine disturbs less.
// Usage: node latency.mjs <model.onnx> <threads> <tokens>...

import * as ort from "onnxruntime-node";

const [model, threads, ...lengths] = process.argv.slice(2);
const session = await ort.InferenceSession.create(model, {
  intraOpNumThreads: Number(threads),
  interOpNumThreads: 1,
  executionMode: "sequential",
  graphOptimizationLevel: "all",
});

let line = `  ${threads.padStart(2)} thread${threads === "1" ? " " : "s"}:`;
for (const length of lengths.map(Number)) {
  const ids = BigInt64Array.from({ length }, (_, k) => BigInt((k * 7919) % 30000));
  const ones = BigInt64Array.from({ length }, () => 1n);
  const zeros = new BigInt64Array(length);
  const feeds = {};
  const names = new Set(session.inputNames);
  if (names.has("input_ids")) feeds.input_ids = new ort.Tensor("int64", ids, [1, length]);
  if (names.has("attention_mask")) feeds.attention_mask = new ort.Tensor("int64", ones, [1, length]);
  if (names.has("token_type_ids")) feeds.token_type_ids = new ort.Tensor("int64", zeros, [1, length]);
  let wall = Infinity;
  let cpu = Infinity;
  for (let round = 0; round < 15; ++round) {
    const start = process.hrtime.bigint();
    const cpuStart = process.cpuUsage();
    await session.run(feeds);
    const used = process.cpuUsage(cpuStart);
    wall = Math.min(wall, Number(process.hrtime.bigint() - start) / 1e6);
    cpu = Math.min(cpu, (used.user + used.system) / 1e3);
  }
  line += `  ${String(length).padStart(3)} tokens ${wall.toFixed(2).padStart(8)} ms (cpu ${cpu.toFixed(2).padStart(7)})`;
}
console.log(line);
