#pragma once
// Paths and loading of the hand-made definitions in fixtures/.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "embedding/tokenizer/tokenizer.hpp"

namespace quillfen::tokenizer::testing {

inline std::string fixture_path(const std::string& name) {
    return (std::filesystem::path(QUILLFEN_SOURCE_DIR) / "native/tests/tokenizer/fixtures" / name).string();
}

inline nlohmann::json fixture_json(const std::string& name) {
    std::ifstream file(fixture_path(name));
    return nlohmann::json::parse(file);
}

// Loads a definition that must load; a failure stops the test with its reason.
inline Tokenizer load_tokenizer(const nlohmann::json& definition) {
    auto tokenizer = Tokenizer::from_json(definition.dump());
    if (!tokenizer) throw std::runtime_error("definition did not load: " + tokenizer.error().message());
    return std::move(*tokenizer);
}

inline Tokenizer load_fixture(const std::string& name) { return load_tokenizer(fixture_json(name)); }

// Token strings as a list that test failures print readably.
inline std::vector<std::string> as_strings(const TextList& tokens) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < tokens.size(); ++i) strings.emplace_back(tokens[i]);
    return strings;
}

inline std::vector<uint32_t> ids_of(const Tokenizer& tokenizer, const std::string& text, bool special = false) {
    auto encoding = tokenizer.encode(text, special);
    if (!encoding) throw std::runtime_error("encoding failed: " + encoding.error().message());
    return encoding->ids;
}

inline void expect_encode_error(const Tokenizer& tokenizer, const std::string& text, const std::string& reason) {
    auto encoding = tokenizer.encode(text, true);
    ASSERT_FALSE(encoding.ok());
    EXPECT_NE(encoding.error().message().find(reason), std::string::npos) << encoding.error().message();
}

}  // namespace quillfen::tokenizer::testing
