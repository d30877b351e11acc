// Time of one assemble_context_with_locks call through the bridge's
// asynchronous entry (encode, dispatch, task, post, decode), with 1 and 5
// registered sources of 1 KB, 16 KB and 256 KB documents, budgeted and not,
// and the share of that time spent outside the embeddings.
//
// Twice: with a caller that sleeps until the result is posted, as a UI thread
// waiting in its event loop does, so that the figures include the caller's own
// wake-up; and with a caller that polls for it, which leaves the core's part.
//
// The engine is wrapped so that the time spent inside its embeddings is summed
// during each call; the rest of the call is reading, parsing, selection,
// formatting and the bridge. Every assembly reads and parses its documents
// anew, so the time of that alone, on one thread without any hand-off, is
// printed beside: the part of the outside time no hand-off can save. The
// shipped model is used when the build has generated it; otherwise a trivial
// stand-in engine is used and the shares say little.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/api.hpp"
#include "common/runtime.hpp"
#include "context_router/source_loading.hpp"
#include "bridge/wire_reader.hpp"
#include "bridge/wire_writer.hpp"
#include "embedding/engine_slot.hpp"
#include "embedding/onnx_embedding_engine.hpp"
#include "quillfen_native.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quillfen;

const std::string kTokenizer = BREVANTIS_EMBEDDING_MODEL_DIR "/tokenizer.json";
const std::string kModel = BREVANTIS_EMBEDDING_MODEL_DIR "/model.onnx";
const std::string kQuery = "How does the release pipeline cache build artifacts between stages?";

// ---- The UI side of the bridge: one call in flight at a time. ----
std::mutex mutex;
std::condition_variable arrived;
std::optional<ContextAssemblyResult> answer;
std::atomic<bool> answered{false};

bool post(int64_t, quillfen_message* message) {
    wire::Reader reader(message->data + 1, static_cast<size_t>(message->length - 1));
    auto result = message->data[0] == QUILLFEN_RESULT_SUCCESS ? reader.record<ContextAssemblyResult>() : ContextAssemblyResult{};
    message->finalizer(nullptr, message->peer);
    {
        std::lock_guard lock(mutex);
        answer = std::move(result);
    }
    answered.store(true, std::memory_order_release);
    arrived.notify_one();
    return true;
}

enum class Caller { sleeping, polling };

ContextAssemblyResult call_with_locks(std::optional<int32_t> max_tokens, const std::vector<SourceLock>& locks,
                                      Caller caller) {
    wire::Writer writer;
    writer.optional(std::optional<std::string>(kQuery), [&](const std::string& q) { writer.text(q); });
    writer.optional(max_tokens, [&](int32_t n) { writer.i32(n); });
    writer.list(locks, [&](const SourceLock& lock) { writer.record(lock); });
    const auto& bytes = writer.bytes();
    uint8_t* buffer = bridge_buffer_new(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    bridge_call_async(2, 1, buffer, static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    if (caller == Caller::polling) {
        while (!answered.load(std::memory_order_acquire)) {
        }
    }
    std::unique_lock lock(mutex);
    arrived.wait(lock, [] { return answer.has_value(); });
    auto result = std::move(*answer);
    answer.reset();
    answered.store(false, std::memory_order_relaxed);
    return result;
}

// ---- Sources. ----
std::string words(size_t bytes, unsigned seed) {
    static const char* kWords[] = {"build",  "cache",    "stage",   "artifact", "pipeline", "release", "test",
                                   "deploy", "compiler", "linker",  "module",   "package",  "version", "review",
                                   "branch", "merge",    "runtime", "library",  "network",  "storage"};
    std::string text;
    text.reserve(bytes + 16);
    unsigned state = seed * 2654435761u + 1;
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        text += kWords[(state >> 16) % std::size(kWords)];
        text += (state >> 8) % 11 == 0 ? ".\n" : " ";
    }
    text.resize(bytes);
    return text;
}

void write_sources(const std::filesystem::path& dir, int count, size_t bytes) {
    for (int i = 0; i < count; ++i) {
        const nlohmann::json document = {
            {"id", "source-" + std::to_string(i)},
            {"content", words(bytes, i + 1)},
            {"summaryDetailed", words(std::min<size_t>(bytes / 4, 4096), i + 11)},
            {"summaryBrief", words(400, i + 21)},
            {"summaryHeadline", words(60, i + 31)},
        };
        std::ofstream(dir / ("source-" + std::to_string(i))) << document.dump();
    }
}

asio::awaitable<bool> register_sources(std::string dir, int count) {
    if (!(co_await api::clear_context()).ok()) co_return false;
    for (int i = 0; i < count; ++i) {
        const std::string id = "source-" + std::to_string(i);
        if (!(co_await api::push_context_update(id, "Source " + std::to_string(i), dir)).ok()) co_return false;
    }
    co_return true;
}

// ---- Engines. ----
class StandInEngine : public embedding::EmbeddingEngine {
public:
    Result<std::vector<float>> embed(std::string_view text) const override {
        std::vector<float> vector(384, 0.0f);
        vector[text.size() % 384] = 1.0f;
        return vector;
    }
};

// Sums the time spent inside the wrapped engine's embeddings.
class TimedEngine : public embedding::EmbeddingEngine {
public:
    explicit TimedEngine(std::unique_ptr<embedding::EmbeddingEngine> inner) : inner_(std::move(inner)) {}
    Result<std::vector<float>> embed(std::string_view text) const override {
        const auto start = Clock::now();
        auto vector = inner_->embed(text);
        spent_ += Clock::now() - start;  // the engine lock serialises embeddings
        return vector;
    }
    Clock::duration take_spent() const { return std::exchange(spent_, Clock::duration::zero()); }

private:
    std::unique_ptr<embedding::EmbeddingEngine> inner_;
    mutable Clock::duration spent_{};
};

std::unique_ptr<embedding::EmbeddingEngine> shipped_model_or_stand_in(bool& shipped) {
    shipped = false;
    if (std::filesystem::exists(kTokenizer) && std::filesystem::exists(kModel)) {
        auto engine = embedding::OnnxEmbeddingEngine::load(kTokenizer, kModel);
        if (engine) {
            shipped = true;
            return std::move(*engine);
        }
        std::fprintf(stderr, "shipped model did not load: %s\n", engine.error().to_text().c_str());
    }
    return std::make_unique<StandInEngine>();
}

struct Timing {
    double call_ms;
    double embed_ms;
    double outside_ms;
    size_t entries;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Medians over the runs of the call time, of the embedding time and of the
// time outside the embeddings, each taken per call. On a busy machine the
// embeddings swing most, so the outside time is the median of each call's own
// difference rather than the difference of two medians.
Timing measure(const TimedEngine& engine, std::optional<int32_t> max_tokens, const std::vector<SourceLock>& locks,
               Caller caller) {
    (void)call_with_locks(max_tokens, locks, caller);  // warm-up
    (void)engine.take_spent();
    std::vector<Timing> runs;
    const auto until = Clock::now() + std::chrono::milliseconds(1500);
    while (runs.size() < 5 || (Clock::now() < until && runs.size() < 200)) {
        const auto start = Clock::now();
        const size_t entries = call_with_locks(max_tokens, locks, caller).weightedEntries.size();
        const auto call = Clock::now() - start;
        runs.push_back({std::chrono::duration<double, std::milli>(call).count(),
                        std::chrono::duration<double, std::milli>(engine.take_spent()).count(), 0.0, entries});
    }
    std::vector<double> calls, embeds, outsides;
    for (const Timing& run : runs) {
        calls.push_back(run.call_ms);
        embeds.push_back(run.embed_ms);
        outsides.push_back(run.call_ms - run.embed_ms);
    }
    return {median(calls), median(embeds), median(outsides), runs.back().entries};
}

// Median time of reading and parsing the documents one after another on this
// thread, as the blocking pool does within an assembly.
double reading_ms(const std::filesystem::path& dir, int count) {
    std::vector<double> runs;
    for (int run = 0; run < 200; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            if (!context_router::read_source((dir / ("source-" + std::to_string(i))).string())) {
                std::fprintf(stderr, "a document did not read\n");
                std::exit(1);
            }
        }
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(std::move(runs));
}

}  // namespace

// With arguments "{KB} {sources}" only that case runs, over and over for a
// profiler to watch.
int main(int argc, char** argv) {
    const size_t only_kb = argc > 2 ? std::stoul(argv[1]) : 0;
    const int only_count = argc > 2 ? std::stoi(argv[2]) : 0;
    bridge_set_post_function(&post);
    bool shipped = false;
    auto timed = std::make_unique<TimedEngine>(shipped_model_or_stand_in(shipped));
    const TimedEngine& engine = *timed;
    embedding::embedding_engine_slot().lock()->replace(std::move(timed));
    (void)runtime::block_on(api::init_context_router(5));

    // The assembly prints its decisions; keep them out of the figures.
    std::FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    std::fflush(stdout);
    const int quiet = ::open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);

    std::fprintf(report, "assemble_context_with_locks through the bridge, engine: %s\n",
                 shipped ? "shipped model" : "stand-in (shipped model not generated)");
    std::fprintf(report, "%-8s %-8s %-8s %-9s %9s %9s %11s %8s %8s %11s %8s\n", "sources", "document", "budget",
                 "caller", "call ms", "embed ms", "outside ms", "outside", "entries", "reading ms", "reading");

    const auto dir = std::filesystem::temp_directory_path() / ("assembly-bench-" + std::to_string(getpid()));
    for (const size_t bytes : {size_t{1024}, size_t{16 * 1024}, size_t{256 * 1024}}) {
        for (const int count : {1, 5}) {
            if (only_kb != 0 && (bytes != only_kb * 1024 || count != only_count)) continue;
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            write_sources(dir, count, bytes);
            if (!runtime::block_on(register_sources(dir.string(), count))) {
                std::fprintf(report, "registration failed\n");
                return 1;
            }
            std::vector<SourceLock> locks;
            for (int i = 0; i < count; ++i) {
                locks.push_back({"source-" + std::to_string(i), i == 0 ? std::optional<float>(0.5f) : std::nullopt,
                                 false, false});
            }
            const double reading = reading_ms(dir, count);
            for (const std::optional<int32_t> budget : {std::optional<int32_t>(), std::optional<int32_t>(8192)}) {
                for (const Caller caller : {Caller::sleeping, Caller::polling}) {
                    const Timing timing = measure(engine, budget, locks, caller);
                    std::fprintf(report, "%-8d %-8s %-8s %-9s %9.3f %9.3f %11.3f %7.1f%% %8zu %11.3f %7.1f%%\n", count,
                                 (std::to_string(bytes / 1024) + " KB").c_str(),
                                 budget ? std::to_string(*budget).c_str() : "none",
                                 caller == Caller::sleeping ? "sleeping" : "polling", timing.call_ms,
                                 timing.embed_ms, timing.outside_ms, 100.0 * timing.outside_ms / timing.call_ms,
                                 timing.entries, reading, 100.0 * reading / timing.call_ms);
                }
            }
        }
    }
    std::filesystem::remove_all(dir);
    std::fclose(report);
    return 0;
}
