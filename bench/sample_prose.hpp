// Sample English prose of an exact size for the text benches: a fixed word
// list in a shuffled order, a line break every seventeen words.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

inline std::string prose(std::size_t bytes) {
    static const char* const words[] = {"the",      "release", "pipeline", "caches",   "build",   "artifacts",
                                        "between",  "stages",  "so",       "that",     "a",       "second",
                                        "run",      "skips",   "work",     "already",  "done,",   "and",
                                        "reviewers", "see",    "results",  "quickly.", "Models",  "weigh"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += words[(i * 7 + i / 5) % std::size(words)];
        text += (i % 17 == 16) ? "\n" : " ";
    }
    text.resize(bytes);
    return text;
}
