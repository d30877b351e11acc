// Encoding throughput of the WordPiece tokenizer with a BERT-style definition
// and a generated 30,000-entry vocabulary, on English prose and on text that
// mixes scripts. Prints MB/s and tokens/s on one core.

#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "embedding/tokenizer/tokenizer.hpp"
#include "embedding/tokenizer/unicode.hpp"

namespace {

using quillfen::tokenizer::Tokenizer;

// Exact size of the generated vocabulary, ids 0 to 29,999. The filling loop in make_definition
// adds at most one entry a turn, so it stops on this number.
constexpr std::size_t kVocabularySize = 30000;
// Lower bound of each generated text, 16,777,216 bytes; the paragraph that crosses it is kept
// whole.
constexpr std::size_t kTextBytes = 16u << 20;
constexpr std::size_t kParagraphBytes = 2000;

// Entries must start with a lower-case ASCII letter, because english_paragraphs makes capitals by
// arithmetic on the first byte.
const char* const kCommonWords[] = {
    "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be", "by", "on", "not",
    "he", "this", "are", "or", "his", "from", "at", "which", "but", "have", "an", "had", "they", "you", "were",
    "their", "one", "all", "we", "can", "her", "has", "there", "been", "if", "more", "when", "will", "would",
    "who", "so", "no", "she", "other", "its", "may", "these", "what", "them", "than", "some", "him", "time",
    "into", "only", "do", "could", "new", "about", "two", "over", "then", "first", "any", "like", "my", "now",
    "our", "such", "people", "also", "very", "well", "how", "after", "because", "through", "most", "where",
    "model", "context", "source", "message", "summary", "document", "window", "language", "system", "token",
    "between", "should", "under", "never", "world", "house", "question", "answer", "morning", "evening"};
const char* const kSyllables[] = {"ka", "lo", "mi", "ter", "an", "ve", "sor", "in", "bu", "ra", "dex", "ol",
                                  "pen", "ti", "gra", "mu", "ne", "st", "ion", "ed", "ing", "er", "ly", "re"};
const char* const kSuffixes[] = {"s", "ed", "ing", "ly", "er", "est", "ion", "ness", "ment", "able", "ful", "less"};

// Joins syllables drawn with replacement. The count must be at least 1, since callers index the
// first character of the result. Taking the remainder of mt19937 output, whose sequence the
// standard fixes, gives the same words on each run.
std::string pseudo_word(std::mt19937& random, int syllables) {
    std::string word;
    for (int i = 0; i < syllables; ++i) word += kSyllables[random() % std::size(kSyllables)];
    return word;
}

// Letters of other scripts that the mixed text uses, with their continuations.
std::vector<std::string> other_script_letters() {
    // The order and the block sizes matter to mixed_paragraphs, which picks by index: 32 Cyrillic
    // letters at 0 to 31, 25 Greek at 32 to 56, 2,000 ideographs at 57 to 2056 and 83 kana at 2057
    // to 2139.
    std::vector<std::string> letters;
    for (char32_t c = 0x430; c <= 0x44F; ++c) letters.emplace_back(), quillfen::tokenizer::unicode::append(letters.back(), c);  // Cyrillic
    for (char32_t c = 0x3B1; c <= 0x3C9; ++c) letters.emplace_back(), quillfen::tokenizer::unicode::append(letters.back(), c);  // Greek
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) letters.emplace_back(), quillfen::tokenizer::unicode::append(letters.back(), c);
    for (char32_t c = 0x3041; c <= 0x3093; ++c) letters.emplace_back(), quillfen::tokenizer::unicode::append(letters.back(), c);  // kana
    return letters;
}

nlohmann::json make_definition() {
    std::mt19937 random(7);
    // These five must come first: their positions become the ids 0 to 4, which the added tokens
    // and the post-processor repeat.
    std::vector<std::string> tokens = {"[PAD]", "[UNK]", "[CLS]", "[SEP]", "[MASK]"};
    for (char c = 33; c < 127; ++c) tokens.emplace_back(1, c), tokens.push_back("##" + std::string(1, c));
    // A letter needs both forms, because WordPiece looks up the start of a word as it is and the
    // rest of it with "##".
    for (const std::string& letter : other_script_letters()) tokens.push_back(letter), tokens.push_back("##" + letter);
    for (const char* word : kCommonWords) tokens.push_back(word);
    for (const char* suffix : kSuffixes) tokens.push_back(std::string("##") + suffix);
    for (const char* syllable : kSyllables) tokens.push_back(syllable), tokens.push_back(std::string("##") + syllable);
    nlohmann::json vocab = nlohmann::json::object();
    // The size before the insertion is the next free id. A repeated token, such as "in" from both
    // the words and the syllables, is left as it was and does not grow the object, so the ids stay
    // without gaps.
    for (const std::string& token : tokens) vocab.emplace(token, vocab.size());
    // Repeated draws add nothing, so this ends only while unused spellings remain. One to three of
    // 24 syllables give at most 24 + 576 + 13,824 = 14,424 words, or 28,848 with the "##" forms.
    // With fewer than 4,700 tokens from before, 30,000 is within reach, but 34,000 would loop
    // forever.
    while (vocab.size() < kVocabularySize) {
        const std::string word = pseudo_word(random, 1 + static_cast<int>(random() % 3));
        vocab.emplace(random() % 3 == 0 ? "##" + word : word, vocab.size());
    }
    nlohmann::json added = nlohmann::json::array();
    for (int id = 0; id < 5; ++id)
        added.push_back({{"id", id}, {"content", tokens[id]}, {"single_word", false}, {"lstrip", false},
                         {"rstrip", false}, {"normalized", false}, {"special", true}});
    // The inner lists with a string and a number become JSON arrays, not objects; their ids 3 and
    // 2 are the positions in tokens. In this format a null strip_accents follows lowercase, so
    // accents are removed here.
    return {
        {"version", "1.0"},
        {"truncation", nullptr},
        {"padding", nullptr},
        {"added_tokens", added},
        {"normalizer",
         {{"type", "BertNormalizer"}, {"clean_text", true}, {"handle_chinese_chars", true},
          {"strip_accents", nullptr}, {"lowercase", true}}},
        {"pre_tokenizer", {{"type", "BertPreTokenizer"}}},
        {"post_processor", {{"type", "BertProcessing"}, {"sep", {"[SEP]", 3}}, {"cls", {"[CLS]", 2}}}},
        {"model",
         {{"type", "WordPiece"}, {"unk_token", "[UNK]"}, {"continuing_subword_prefix", "##"},
          {"max_input_chars_per_word", 100}, {"vocab", vocab}}},
    };
}

std::string english_word(std::mt19937& random) {
    // A quarter of the words have two to four syllables. The generated vocabulary entries stop at
    // three, so the longer ones exercise the splitting into pieces.
    if (random() % 4 == 0) return pseudo_word(random, 2 + static_cast<int>(random() % 3));
    std::string word = kCommonWords[random() % std::size(kCommonWords)];
    if (random() % 6 == 0) word += kSuffixes[random() % std::size(kSuffixes)];
    return word;
}

// Sentences of eight to twenty words with capitals, commas and full stops.
std::vector<std::string> english_paragraphs(std::mt19937& random) {
    std::vector<std::string> paragraphs;
    std::size_t total = 0;
    while (total < kTextBytes) {
        std::string paragraph;
        while (paragraph.size() < kParagraphBytes) {
            const int words = 8 + static_cast<int>(random() % 13);
            for (int i = 0; i < words; ++i) {
                std::string word = english_word(random);
                // Lower-case ASCII to capital: 'm' is 109, and 109 - 32 = 77 is 'M'.
                if (i == 0) word[0] = static_cast<char>(word[0] - 32);
                paragraph += word;
                paragraph += i + 1 == words ? ". " : random() % 7 == 0 ? ", " : " ";
            }
        }
        // The size has to be read before the paragraph is moved away on the next line.
        total += paragraph.size();
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

// English words interleaved with Cyrillic and Greek words, CJK and kana runs,
// accented Latin and the odd emoji.
std::vector<std::string> mixed_paragraphs(std::mt19937& random) {
    const std::vector<std::string> letters = other_script_letters();
    // Under the normalizer's rules "café" turns into "cafe", while the letters of "Ærø" do not
    // decompose and are absent from the vocabulary.
    const char* const accented[] = {"café", "naïve", "Zürich", "façade", "São", "Ærø", "élan", "İstanbul"};
    std::vector<std::string> paragraphs;
    std::size_t total = 0;
    while (total < kTextBytes) {
        std::string paragraph;
        while (paragraph.size() < kParagraphBytes) {
            switch (random() % 5) {
                case 0: {
                    const std::size_t base = random() % 2 == 0 ? 0 : 32;  // Cyrillic or Greek
                    // The draw stops at 25 because Greek has just that many letters; a larger
                    // range would run from index 57 into the ideographs.
                    for (int i = 0; i < 5; ++i) paragraph += letters[base + random() % 25];
                    break;
                }
                case 1:
                    for (int i = 0; i < 6; ++i) paragraph += letters[57 + random() % (letters.size() - 57)];  // CJK, kana
                    break;
                case 2:
                    paragraph += accented[random() % std::size(accented)];
                    break;
                case 3:
                    paragraph += "\xF0\x9F\x99\x82";  // an emoji, unknown to the vocabulary
                    break;
                default:
                    paragraph += english_word(random);
            }
            // The ideographic full stop is punctuation that the vocabulary lacks, so it separates
            // words as a space does but also yields an unknown token.
            paragraph += random() % 8 == 0 ? "。" : " ";
        }
        total += paragraph.size();
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

// CPU time of this thread: the figure is per core even on a busy machine.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The caller has built the paragraphs before the clock starts, so only encoding and counting are
// timed. A failed encoding ends the measurement without figures.
void measure(const char* label, const Tokenizer& tokenizer, const std::vector<std::string>& paragraphs) {
    std::size_t bytes = 0;
    std::size_t tokens = 0;
    const double start = thread_seconds();
    for (const std::string& paragraph : paragraphs) {
        auto encoding = tokenizer.encode(paragraph, true);
        if (!encoding) {
            std::printf("%s: encoding failed: %s\n", label, encoding.error().message().c_str());
            return;
        }
        bytes += paragraph.size();
        tokens += encoding->size();
    }
    const double seconds = thread_seconds() - start;
    // MB are decimal here, so 16,777,216 bytes print as 16.8; the paragraph size shown is the
    // minimum, not the average.
    std::printf("%-14s %5.1f MB in texts of ~%zu bytes  %8zu tokens  %6.3f s CPU  %6.1f MB/s  %9.0f tokens/s\n",
                label, bytes / 1e6, kParagraphBytes, tokens, seconds, bytes / 1e6 / seconds, tokens / seconds);
}

}  // namespace

int main() {
    // Serialized before the clock starts, so that the load time covers only from_json.
    const std::string definition = make_definition().dump();
    const auto load_start = std::chrono::steady_clock::now();
    auto tokenizer = Tokenizer::from_json(definition);
    const double load_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - load_start).count();
    if (!tokenizer) {
        std::printf("definition did not load: %s\n", tokenizer.error().message().c_str());
        return 1;
    }
    std::printf("definition: %zu-entry WordPiece vocabulary, %.0f KB, loaded in %.1f ms\n", kVocabularySize,
                definition.size() / 1e3, load_seconds * 1e3);
    // Both texts draw from this one generator in turn, so a change to the English text, its size
    // or the order of the two calls also changes the mixed text.
    std::mt19937 random(42);
    measure("English prose", *tokenizer, english_paragraphs(random));
    measure("mixed scripts", *tokenizer, mixed_paragraphs(random));
    return 0;
}
