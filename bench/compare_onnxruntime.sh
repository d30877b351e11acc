#!/bin/sh
# Measures onnxruntime-node on the same graphs as bench_native_embedding_bench,
# to compare the native evaluator's latency with a mature CPU runtime. The
# runtime is installed from the npm registry into bench/models/ (ignored by
# git) for this measurement only; the product never depends on it.
#
# Usage: bench/compare_onnxruntime.sh [build-dir]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
work=$here/models/onnxruntime
mkdir -p "$work"
cp "$here/onnxruntime/latency.mjs" "$work/"
if [ ! -d "$work/node_modules/onnxruntime-node" ]; then
    # --ignore-scripts: the install hook only fetches GPU libraries from elsewhere;
    # the CPU runtime is inside the package.
    (cd "$work" && npm install --ignore-scripts --no-save --no-audit --no-fund onnxruntime-node >/dev/null)
fi

cores=$(nproc)
for subject in "shipped:$build/assets/models/model.onnx" "minilm:$build/models/minilm_graph/model.onnx"; do
    name=${subject%%:*}
    model=${subject#*:}
    echo "$name model with onnxruntime-node:"
    for threads in 1 "$cores"; do
        node "$work/latency.mjs" "$model" "$threads" 8 128 256
    done
done
