// What a caller waits for with long texts and repeated tokenizer calls, with
// the shipped model and tokenizer definition:
// - embed_text_native of a 2 KB and of a 1 MB text (the definition cuts both
//   to the model's limit); target: 1 MB within 1.2x of 2 KB;
// - tokenize_text called twice with the same definition, against encoding the
//   same text with a tokenizer loaded once; target: the second call costs
//   under 1 ms more than the encode alone.
// Each figure is the best of several rounds.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "api/api.hpp"
#include "embedding/tokenizer/tokenizer.hpp"
#include "sample_prose.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quillfen;

const std::string kTokenizer = BREVANTIS_EMBEDDING_MODEL_DIR "/tokenizer.json";
const std::string kModel = BREVANTIS_EMBEDDING_MODEL_DIR "/model.onnx";

std::string mixed_scripts(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "Über  café\nnaïve 東京タワー, ﬁrst Σίσυφος ΟΔΟΣ e\u0301 — 42,000.5 ";
    return text;
}

// A fingerprint of embeddings' exact bits, to compare builds with.
uint64_t fingerprint(const std::vector<std::string>& texts) {
    uint64_t hash = 1469598103934665603ull;
    for (const std::string& text : texts) {
        auto vector = api::embed_text_native(text);
        if (!vector) return 0;
        for (float value : *vector) {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    return hash;
}

double best_ms(int rounds, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

}  // namespace

int main() {
    require(api::init_embedding_engine({.tokenizer_path = kTokenizer, .model_path = kModel}).ok(), "init_embedding_engine");
    const std::string short_text = prose(2 * 1024);
    const std::string long_text = prose(1024 * 1024);
    const double short_ms = best_ms(30, [&] { require(api::embed_text_native(short_text).ok(), "embed"); });
    const double long_ms = best_ms(15, [&] { require(api::embed_text_native(long_text).ok(), "embed"); });
    const std::vector<std::string> samples = {
        "", "A short question about caching?", short_text, long_text, prose(700) + "\n\n  Über café naïve 東京 ﬁ\t\r end",
        std::string(3000, ' ') + prose(3000), "[CLS] tokens [SEP] inside " + prose(5000), mixed_scripts(20000)};
    std::printf("embedding fingerprint of %zu sample texts: %016llx\n", samples.size(),
                static_cast<unsigned long long>(fingerprint(samples)));
    std::printf("embed_text_native: 2 KB %.3f ms, 1 MB %.3f ms (%.2fx; target 1.2x)\n", short_ms, long_ms,
                long_ms / short_ms);

    auto tokenizer = tokenizer::Tokenizer::from_file(kTokenizer);
    require(tokenizer.ok(), "loading the definition");
    const std::string sentence = prose(600);
    const double encode_ms = best_ms(30, [&] { require(tokenizer->encode(sentence, false).ok(), "encode"); });
    const double first_ms =
        best_ms(1, [&] { require(api::tokenize_text(sentence, kTokenizer, std::nullopt).ok(), "tokenize_text"); });
    const double again_ms =
        best_ms(10, [&] { require(api::tokenize_text(sentence, kTokenizer, std::nullopt).ok(), "tokenize_text"); });
    const double batch_ms = best_ms(
        10, [&] { require(api::batch_tokenize({sentence, sentence}, kTokenizer, std::nullopt).ok(), "batch"); });
    std::printf("tokenize_text: first call %.3f ms, again with the same definition %.3f ms, encode alone %.3f ms "
                "(overhead %.3f ms; target under 1 ms); batch_tokenize of 2 texts %.3f ms\n",
                first_ms, again_ms, encode_ms, again_ms - encode_ms, batch_ms);
    return 0;
}
