#pragma once
// The evaluator's worker threads. Large kernels split their work into
// contiguous chunks that the workers and the calling thread run together;
// idle workers spin for half a millisecond, through the gaps between one
// evaluation's jobs, and then sleep, so a busy machine loses little.

#include <cstdint>
#include <functional>

namespace quillfen::onnx {

// How many threads one evaluation may use (at least 1); all cores by default.
void set_thread_count(int threads);
int thread_count();

// Runs fn(begin, end) over [0, n) in contiguous chunks of at least `grain`
// items and returns when all have run. Runs on the calling thread alone when
// the work is small, one thread is set, or the workers are busy with another
// evaluation.
void parallel_for(int64_t n, int64_t grain, const std::function<void(int64_t, int64_t)>& fn);

}  // namespace quillfen::onnx
