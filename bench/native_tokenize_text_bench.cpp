// tokenize_text through the exported entry points, as the UI calls it, on
// prose of 2 KB, 64 KB, 256 KB, 1 MB and 4 MB a text: MB/s of text for each
// size in wall-clock time and in CPU time of the calling thread (which runs a
// synchronous call), and each size's time per byte against the 2 KB texts'
// (target: within 1.5x), and the page faults the thread takes a call (memory
// the allocator gave back to the system and a call faults in again). Wall-clock
// time is what a caller waits for; it also counts what the thread waits for off
// its core.
//
// The definition has a real-size vocabulary: the first 30,522 entries of the
// shipped one (the size of the usual uncased English WordPiece vocabulary:
// special tokens, single characters with and without "##", common suffixes,
// stop words, then the WordNet words in the order of their corpus counts),
// without truncation, so that every byte of a long text is encoded and
// returned. The prose is made of all the shipped vocabulary's words, drawn
// with a fixed seed at a rate falling with their rank (log-uniform, so stop
// words make up about half of it, as in English), in sentences with commas,
// full stops and line breaks; the words past the 30,522nd are cut into pieces.
// The texts of each size are the successive cuts of one 8 MB prose, so that
// short texts do not find the few words of one text warm in the cache, as no
// caller would. Each figure is the best of three rounds over them.

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/wire_writer.hpp"
#include "quillfen_native.h"

namespace {

constexpr int32_t kTokenizeText = 19;
constexpr std::size_t kVocabularySize = 30522;
constexpr std::size_t kBytesPerRound = 8u << 20;
constexpr int kRounds = 3;

nlohmann::json shipped_definition() {
    std::ifstream shipped(BREVANTIS_EMBEDDING_MODEL_DIR "/tokenizer.json");
    return nlohmann::json::parse(shipped);
}

// The shipped vocabulary's whole words (no pieces, characters or special
// tokens), in id order: the most common first.
std::vector<std::string> dictionary_words(const nlohmann::json& definition) {
    const nlohmann::json& vocab = definition["model"]["vocab"];
    std::vector<std::string> words(vocab.size());
    for (const auto& [token, id] : vocab.items()) words[id.get<std::size_t>()] = token;
    std::erase_if(words, [](const std::string& word) {
        return word.size() < 2 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    });
    return words;
}

// The shipped definition cut to the first 30,522 entries, without truncation,
// in a file of its own.
std::string definition_file(nlohmann::json definition) {
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [token, id] : definition["model"]["vocab"].items())
        if (id.get<std::size_t>() < kVocabularySize) kept[token] = id;
    definition["model"]["vocab"] = std::move(kept);
    definition["truncation"] = nullptr;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tokenize-text-bench-" + std::to_string(getpid()) + ".json"))
            .string();
    std::ofstream(path) << definition.dump();
    return path;
}

// Sentences of 6 to 24 words, a comma now and then, a line break after about
// every fifth sentence; exactly `bytes` long.
std::string prose(const std::vector<std::string>& words, std::size_t bytes) {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double log_count = std::log(static_cast<double>(words.size()));
    const auto word = [&] {
        const auto rank = static_cast<std::size_t>(std::exp(unit(random) * log_count));
        return words[std::min(rank, words.size() - 1)];
    };
    std::string text;
    while (text.size() < bytes) {
        const std::size_t length = 6 + random() % 19;
        for (std::size_t i = 0; i < length; ++i) {
            std::string next = word();
            if (i == 0) next[0] = static_cast<char>(next[0] - 'a' + 'A');
            text += next;
            text += i + 1 == length ? (random() % 5 == 0 ? ".\n" : ". ") : random() % 9 == 0 ? ", " : " ";
        }
    }
    text.resize(bytes);
    return text;
}

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Bridge {
    decltype(&bridge_buffer_new) buffer_new;
    decltype(&bridge_call_sync) call_sync;
    decltype(&bridge_free_sync_result) free_sync;
};

// One call, its arguments encoded and handed over in a buffer of the core's
// as the caller does it; false when the core answered with an error.
bool tokenize(const Bridge& bridge, const std::string& text, const std::string& definition) {
    quillfen::wire::Writer arguments;
    arguments.text(text);
    arguments.text(definition);
    arguments.flag(false);  // the default max_length
    const std::vector<uint8_t>& bytes = arguments.bytes();
    const auto length = static_cast<int32_t>(bytes.size());
    uint8_t* buffer = bridge.buffer_new(length);
    std::memcpy(buffer, bytes.data(), bytes.size());
    const quillfen_sync_result result = bridge.call_sync(kTokenizeText, buffer, length, length);
    const bool succeeded = result.length > 0 && result.data[0] == QUILLFEN_RESULT_SUCCESS;
    if (!succeeded) std::fprintf(stderr, "tokenize_text failed: %.*s\n", result.length - 5, result.data + 5);
    bridge.free_sync(result.data, result.length);
    return succeeded;
}

struct PerByte {
    double wall = 0;
    double cpu = 0;
    double faults = 0;  // minor page faults of the calling thread, per call
};

long thread_faults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Seconds per byte of the best round, by each clock, and page faults a call of
// the round with the fewest, over the texts that `corpus` cuts into.
PerByte seconds_per_byte(const Bridge& bridge, const std::string& definition, const std::string& corpus,
                         std::size_t text_bytes) {
    std::vector<std::string> texts;
    for (std::size_t at = 0; at + text_bytes <= corpus.size(); at += text_bytes)
        texts.push_back(corpus.substr(at, text_bytes));
    PerByte best{1e9, 1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        const double wall_start = seconds(CLOCK_MONOTONIC);
        const double cpu_start = seconds(CLOCK_THREAD_CPUTIME_ID);
        const long faults_start = thread_faults();
        for (const std::string& text : texts) {
            if (!tokenize(bridge, text, definition)) return {};
        }
        best.faults = std::min(best.faults, static_cast<double>(thread_faults() - faults_start));
        best.cpu = std::min(best.cpu, seconds(CLOCK_THREAD_CPUTIME_ID) - cpu_start);
        best.wall = std::min(best.wall, seconds(CLOCK_MONOTONIC) - wall_start);
    }
    const auto bytes = static_cast<double>(texts.size() * text_bytes);
    return {best.wall / bytes, best.cpu / bytes, best.faults / static_cast<double>(texts.size())};
}

}  // namespace

int main() {
    void* library = dlopen(QUILLFEN_NATIVE_LIBRARY, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot open %s\n", QUILLFEN_NATIVE_LIBRARY);
        return 1;
    }
    const Bridge bridge{
        reinterpret_cast<decltype(&bridge_buffer_new)>(dlsym(library, "bridge_buffer_new")),
        reinterpret_cast<decltype(&bridge_call_sync)>(dlsym(library, "bridge_call_sync")),
        reinterpret_cast<decltype(&bridge_free_sync_result)>(dlsym(library, "bridge_free_sync_result")),
    };
    const nlohmann::json shipped = shipped_definition();
    const std::vector<std::string> words = dictionary_words(shipped);
    const std::string definition = definition_file(shipped);
    const std::string corpus = prose(words, kBytesPerRound);
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("%zu-entry WordPiece vocabulary, prose of %zu dictionary words; load average %.1f on %ld cores\n",
                kVocabularySize, words.size(), load[0], sysconf(_SC_NPROCESSORS_ONLN));
    const struct {
        const char* label;
        std::size_t bytes;
    } sizes[] = {{"2 KB", 2u << 10}, {"64 KB", 64u << 10}, {"256 KB", 256u << 10}, {"1 MB", 1u << 20},
                 {"4 MB", 4u << 20}};
    PerByte shortest;
    int status = 0;
    for (const auto& size : sizes) {
        const PerByte per_byte = seconds_per_byte(bridge, definition, corpus, size.bytes);
        if (per_byte.wall == 0) {
            status = 1;
            break;
        }
        if (shortest.wall == 0) shortest = per_byte;
        std::printf(
            "tokenize_text, texts of %-6s: wall clock %6.1f MB/s, %.2fx the time per byte of 2 KB texts; "
            "thread CPU %6.1f MB/s, %.2fx (target < 1.5x); %.0f page faults a call\n",
            size.label, 1e-6 / per_byte.wall, per_byte.wall / shortest.wall, 1e-6 / per_byte.cpu,
            per_byte.cpu / shortest.cpu, per_byte.faults);
    }
    std::filesystem::remove(definition);
    return status;
}
