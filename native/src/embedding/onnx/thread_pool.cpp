#include "embedding/onnx/thread_pool.hpp"

#include <cblas.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "common/spin_wait.hpp"

namespace quillfen::onnx {

namespace {

// How long a worker waits, spinning, for the next job before it goes to
// sleep. During an evaluation the next parallel node follows within this (the
// small nodes between two large ones run on the caller alone), and waking a
// sleeping thread costs the caller a system call and the job tens of
// microseconds; after the evaluation the workers sleep.
constexpr auto kSpinTime = std::chrono::microseconds(500);
constexpr int kPausesPerClockCheck = 64;

constexpr int kChunksPerThread = 4;

int hardware_threads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// One job at a time: the caller publishes it by opening places for helpers,
// runs chunks itself, closes the places and waits, spinning, for the helpers
// that joined. Nothing on the way takes a lock unless a worker sleeps.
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
        fn_ = &fn;
        n_ = n;
        chunk_ = chunk;
        chunks_ = chunks;
        next_.store(0, std::memory_order_relaxed);
        // Sequentially consistent with the sleepers' count, so that a worker
        // going to sleep either sees the places or is seen and woken.
        open_places_.store(std::min(chunks - 1, static_cast<int>(workers_.size())));
        if (sleepers_.load() > 0) {
            { std::lock_guard lock(mutex_); }  // a worker between its check and its wait now sees the places
            wake_.notify_all();
        }
        run_chunks();
        open_places_.store(0, std::memory_order_release);
        while (inside_.load(std::memory_order_acquire) > 0) spin_pause();
        return true;
    }

private:
    void run_chunks() {
        for (int c = next_.fetch_add(1); c < chunks_; c = next_.fetch_add(1)) {
            const int64_t begin = c * chunk_;
            (*fn_)(begin, std::min(n_, begin + chunk_));
        }
    }

    // Joins the current job when it still has a place open.
    bool join() {
        inside_.fetch_add(1, std::memory_order_acq_rel);  // before claiming: the caller waits for it
        int places = open_places_.load(std::memory_order_acquire);
        while (places > 0) {
            if (open_places_.compare_exchange_weak(places, places - 1, std::memory_order_acq_rel)) {
                run_chunks();
                inside_.fetch_sub(1, std::memory_order_acq_rel);
                return true;
            }
        }
        inside_.fetch_sub(1, std::memory_order_acq_rel);
        return false;
    }

    void work() {
        for (;;) {
            auto idle_since = std::chrono::steady_clock::now();
            for (int spin = 1;; ++spin) {
                if (open_places_.load(std::memory_order_acquire) > 0 && join()) {
                    idle_since = std::chrono::steady_clock::now();
                    continue;
                }
                spin_pause();
                if (spin % kPausesPerClockCheck != 0) continue;
                if (std::chrono::steady_clock::now() - idle_since > kSpinTime) break;
                // Now and then the core goes to whatever else wants it: on a
                // busy machine that is often the calling thread, running the
                // serial steps the spinning workers wait for.
                std::this_thread::yield();
            }
            std::unique_lock lock(mutex_);
            sleepers_.fetch_add(1);
            wake_.wait(lock, [this] { return open_places_.load() > 0; });
            sleepers_.fetch_sub(1);
            lock.unlock();
            join();
        }
    }

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> workers_;
    const std::function<void(int64_t, int64_t)>* fn_ = nullptr;
    int64_t n_ = 0;
    int64_t chunk_ = 0;
    int chunks_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> open_places_{0};  // helpers that may still join the current job
    std::atomic<int> inside_{0};       // workers joining or running a job
    std::atomic<int> sleepers_{0};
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
    if (threads <= 1 || n < 2 * std::max<int64_t>(grain, 1)) {
        fn(0, n);
        return;
    }
    // A few chunks per thread, so that a thread the system holds back leaves
    // its share to the others instead of keeping them all waiting.
    const int64_t chunks = std::min<int64_t>(int64_t{kChunksPerThread} * threads, n / std::max<int64_t>(grain, 1));
    if (chunks <= 1) {
        fn(0, n);
        return;
    }
    const int64_t chunk = (n + chunks - 1) / chunks;
    if (!pool().run(n, chunk, static_cast<int>((n + chunk - 1) / chunk), fn)) fn(0, n);
}

}  // namespace quillfen::onnx
