#include "embedding/onnx/thread_pool.hpp"

#include <cblas.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quillfen::onnx {

namespace {

// Some tens of microseconds of waiting before a worker goes to sleep.
constexpr int kSpins = 2000;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

int hardware_threads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

class Pool {
public:
    Pool() {
        // The workers split matrix products themselves; BLAS threads on top of
        // them would only compete for the same cores.
        openblas_set_num_threads(1);
        for (int k = 1; k < hardware_threads(); ++k) workers_.emplace_back([this] { work(); });
    }

    std::atomic<int> threads{hardware_threads()};

    // False when another evaluation holds the workers.
    bool run(int64_t n, int64_t chunk, int chunks, const std::function<void(int64_t, int64_t)>& fn) {
        std::unique_lock busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        const int helpers = std::min(chunks - 1, static_cast<int>(workers_.size()));
        {
            std::lock_guard lock(mutex_);
            fn_ = &fn;
            n_ = n;
            chunk_ = chunk;
            chunks_ = chunks;
            next_ = 0;
            open_places_ = helpers;
            ++generation_;
        }
        // Wake only as many workers as there are chunks for.
        for (int k = 0; k < helpers; ++k) wake_.notify_one();
        run_chunks();
        std::unique_lock lock(mutex_);
        open_places_ = 0;  // a worker waking from now on finds nothing to join
        done_.wait(lock, [this] { return running_ == 0; });
        return true;
    }

private:
    void run_chunks() {
        for (int c = next_.fetch_add(1); c < chunks_; c = next_.fetch_add(1)) {
            const int64_t begin = c * chunk_;
            (*fn_)(begin, std::min(n_, begin + chunk_));
        }
    }

    void work() {
        uint64_t seen = 0;
        for (;;) {
            // Stay awake for a moment first: during an evaluation the next
            // node's job follows within microseconds, sooner than a sleeping
            // thread can be woken.
            for (int spin = 0; spin < kSpins && generation_.load(std::memory_order_acquire) == seen; ++spin) pause();
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen && open_places_ > 0; });
                seen = generation_;
                --open_places_;
                ++running_;
            }
            run_chunks();
            std::lock_guard lock(mutex_);
            if (--running_ == 0) done_.notify_one();
        }
    }

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    const std::function<void(int64_t, int64_t)>* fn_ = nullptr;
    int64_t n_ = 0;
    int64_t chunk_ = 0;
    int chunks_ = 0;
    std::atomic<int> next_{0};
    int open_places_ = 0;  // workers that may still join the current job
    int running_ = 0;      // workers inside the current job
    std::atomic<uint64_t> generation_{0};
};

Pool& pool() {
    static Pool* instance = new Pool();  // workers live until the process ends
    return *instance;
}

}  // namespace

void set_thread_count(int threads) { pool().threads = std::clamp(threads, 1, hardware_threads()); }

int thread_count() { return pool().threads; }

void parallel_for(int64_t n, int64_t grain, const std::function<void(int64_t, int64_t)>& fn) {
    if (n <= 0) return;
    const int threads = thread_count();
    const int64_t chunks = std::min<int64_t>(threads, std::max<int64_t>(1, n / std::max<int64_t>(grain, 1)));
    if (chunks <= 1) {
        fn(0, n);
        return;
    }
    const int64_t chunk = (n + chunks - 1) / chunks;
    if (!pool().run(n, chunk, static_cast<int>((n + chunk - 1) / chunk), fn)) fn(0, n);
}

}  // namespace quillfen::onnx
