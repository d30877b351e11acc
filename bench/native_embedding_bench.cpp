// Embedding benchmark: model load time, latency of one embedding at 8, 128 and
// 256 tokens on one thread and on all cores (with the processor time it took,
// which other work on the machine disturbs less), and peak memory, for the shipped
// model and the MiniLM-shaped encoder graph. Each model is measured in a fresh
// process so that its peak memory is its own.
//
//   bench_native_embedding_bench            both models
//   bench_native_embedding_bench <name> [threads]   one of: shipped, minilm

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "embedding/onnx/model.hpp"
#include "embedding/onnx/thread_pool.hpp"
#include "embedding/pooling.hpp"

namespace {

namespace evaluator = quillfen::onnx;
namespace embedding = quillfen::embedding;
using Clock = std::chrono::steady_clock;

struct Subject {
    const char* name;
    std::filesystem::path path;
    int64_t vocabulary;
};

std::filesystem::path executable() { return std::filesystem::read_symlink("/proc/self/exe"); }

// The test graph is generated into the build directory, beside bench/.
const Subject kSubjects[] = {
    {"shipped", BREVANTIS_EMBEDDING_MODEL_DIR "/model.onnx", 30000},
    {"minilm", executable().parent_path().parent_path() / "models/minilm_graph/model.onnx", 30522},
};

// A field of /proc/self/status in megabytes (VmRSS, VmHWM).
double status_mb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The processor time of the whole process (all its threads), in milliseconds.
double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
    double wall_ms;
    double cpu_ms;  // tells the work apart from waiting for a core on a loaded machine
};

// Best time of one embedding (model run, pooling and normalisation) over 15
// rounds: the least disturbed by other work on a shared machine.
Timing embed_ms(const evaluator::Model& model, int64_t tokens, int64_t vocabulary) {
    std::mt19937_64 rng(tokens);
    std::vector<int64_t> ids(static_cast<size_t>(tokens));
    for (auto& id : ids) id = static_cast<int64_t>(rng() % static_cast<uint64_t>(vocabulary));
    const std::vector<int64_t> mask(static_cast<size_t>(tokens), 1);
    Timing best{1e300, 1e300};
    for (int round = 0; round < 15; ++round) {
        evaluator::NamedTensors inputs;
        inputs["input_ids"] = evaluator::Tensor::of_ints({1, tokens}, ids);
        inputs["attention_mask"] = evaluator::Tensor::of_ints({1, tokens}, mask);
        inputs["token_type_ids"] = evaluator::Tensor::zeros(evaluator::DType::Int64, {1, tokens});
        const auto start = Clock::now();
        const double cpu_start = process_cpu_ms();
        auto outputs = model.run(std::move(inputs));
        if (!outputs) {
            std::fprintf(stderr, "inference failed: %s\n", outputs.error().to_text().c_str());
            std::exit(1);
        }
        auto pooled = embedding::mean_pool(outputs->at("last_hidden_state"), mask);
        auto normalized = embedding::l2_normalize(*pooled);
        best.wall_ms = std::min(best.wall_ms, milliseconds(Clock::now() - start));
        best.cpu_ms = std::min(best.cpu_ms, process_cpu_ms() - cpu_start);
        if (!normalized) std::exit(1);
    }
    return best;
}

int measure(const Subject& subject, int only_threads) {
    if (!std::filesystem::exists(subject.path)) {
        std::fprintf(stderr, "%s: %s is missing; build the targets embedding_model and minilm_graph\n", subject.name,
                     subject.path.string().c_str());
        return 1;
    }
    const double file_mb = static_cast<double>(std::filesystem::file_size(subject.path)) / (1024.0 * 1024.0);
    const double rss_before = status_mb("VmRSS");
    const auto start = Clock::now();
    auto model = evaluator::Model::load_file(subject.path.string());
    const double load_ms = milliseconds(Clock::now() - start);
    if (!model) {
        std::fprintf(stderr, "%s: %s\n", subject.name, model.error().to_text().c_str());
        return 1;
    }
    std::printf("%s model (%.1f MB): load %.1f ms\n", subject.name, file_mb, load_ms);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<int> thread_counts = only_threads > 0 ? std::vector<int>{only_threads} : std::vector<int>{1, cores};
    for (int threads : thread_counts) {
        evaluator::set_thread_count(threads);
        std::printf("  %2d thread%s:", threads, threads == 1 ? " " : "s");
        for (int64_t tokens : {8, 128, 256}) {
            const Timing timing = embed_ms(*model, tokens, subject.vocabulary);
            std::printf("  %3lld tokens %8.2f ms (cpu %7.2f)", static_cast<long long>(tokens), timing.wall_ms,
                        timing.cpu_ms);
        }
        std::printf("\n");
    }
    const double peak = status_mb("VmHWM") - rss_before;
    std::printf("  peak memory above start: %.1f MB (%.2f x the model file)\n", peak, peak / file_mb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (const auto& subject : kSubjects)
            if (subject.name == std::string(argv[1])) return measure(subject, argc > 2 ? std::atoi(argv[2]) : 0);
        std::fprintf(stderr, "unknown model '%s' (shipped or minilm)\n", argv[1]);
        return 2;
    }
    const std::string self = executable().string();
    int failures = 0;
    for (const auto& subject : kSubjects) {
        const std::string command = "'" + self + "' " + subject.name;
        failures += std::system(command.c_str()) != 0;
    }
    return failures ? 1 : 0;
}
