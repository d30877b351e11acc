/*
 * Checks that a ProviderConfig cannot be constructed from bad input, and how a good one prints,
 * compares and hashes. The rejection table feeds one row at a time to the constructor and expects
 * a ValidationException carrying a general message and a detail that names the field. Rules are
 * tested in a fixed order and the first one broken is reported: key, address, model, then
 * temperature before maxTokens. The later tests use accepted configurations and show that the key
 * stays out of the text form while still counting for equality.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QSet>

#include "core/errors/validation_exception.hpp"
#include "features/models/domain/provider_config.hpp"

namespace {

// One row: the constructor's four arguments, then both texts of the exception they must cause.
// Options not named in a row are absent, and an absent option breaks no rule.
struct InvalidCase {
    const char* name;
    QString apiKey;
    QString baseUrl;
    QString model;
    ProviderOptions options;
    QString message;
    QString details;
};

class ProviderConfigRejects : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(ProviderConfigRejects, WithTheFirstBrokenRule) {
    const InvalidCase& c = GetParam();
    try {
        // Builds a temporary and drops it at once; what counts is whether the constructor throws.
        ProviderConfig(c.apiKey, c.baseUrl, c.model, c.options);
        FAIL() << "no ValidationException";
    } catch (const ValidationException& error) {
        EXPECT_EQ(error.message(), c.message);
        // Compared as an optional, so an exception without details fails and is not mistaken for
        // one with empty details.
        EXPECT_EQ(error.details(), std::optional<QString>(c.details));
    }
}

// A valid address, so that a row using it fails on the field it is named after.
const QString kUrl = QStringLiteral("https://api.example.test");

// Blank means empty or white space, so "   ", " \t" and "\n" are all refused. Numbers appear in
// the text unrounded and with a decimal point: -1 as "-1.0", -0.0001 not as zero, and 1e21 with
// all its digits instead of an exponent.
INSTANTIATE_TEST_SUITE_P(
    Table, ProviderConfigRejects,
    ::testing::Values(
        InvalidCase{"blankKey", "   ", kUrl, "m", {}, "Required field missing", "apiKey cannot be empty"},
        InvalidCase{"blankKeyBeforeBlankUrl", "", "", "", {}, "Required field missing", "apiKey cannot be empty"},
        InvalidCase{"blankUrl", "k", " \t", "m", {}, "Required field missing", "baseUrl cannot be empty"},
        InvalidCase{"blankModel", "k", kUrl, "\n", {}, "Required field missing", "model cannot be empty"},
        InvalidCase{"ftpScheme", "k", "ftp://files.example.test", "m", {}, "Invalid format",
                    "baseUrl must be a valid HTTP or HTTPS URL"},
        InvalidCase{"noScheme", "k", "not a url", "m", {}, "Invalid format",
                    "baseUrl must be a valid HTTP or HTTPS URL"},
        InvalidCase{"temperatureHigh", "k", kUrl, "m", {.temperature = 2.5}, "Value out of range",
                    "temperature value 2.5 must be between 0.0 and 2.0"},
        InvalidCase{"temperatureNegative", "k", kUrl, "m", {.temperature = -1}, "Value out of range",
                    "temperature value -1.0 must be between 0.0 and 2.0"},
        InvalidCase{"temperatureJustBelowZero", "k", kUrl, "m", {.temperature = -0.0001}, "Value out of range",
                    "temperature value -0.0001 must be between 0.0 and 2.0"},
        InvalidCase{"temperatureHuge", "k", kUrl, "m", {.temperature = 1e21}, "Value out of range",
                    "temperature value 1000000000000000000000.0 must be between 0.0 and 2.0"},
        InvalidCase{"maxTokensZero", "k", kUrl, "m", {.maxTokens = 0}, "Value out of range",
                    "maxTokens value 0 must be between 1 and positive"},
        InvalidCase{"temperatureCheckedBeforeMaxTokens", "k", kUrl, "m", {.maxTokens = 0, .temperature = 3},
                    "Value out of range", "temperature value 3.0 must be between 0.0 and 2.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProviderConfig, AcceptsTheBoundsAndAnUpperCaseScheme) {
    // Both limits belong to the allowed range: 1 for maxTokens here, 2.0 for temperature here and
    // 0.0 on the next line.
    EXPECT_NO_THROW(ProviderConfig("k", "HTTP://127.0.0.1:11434", "m", {.maxTokens = 1, .temperature = 2.0}));
    EXPECT_NO_THROW(ProviderConfig("k", kUrl, "m", {.maxTokens = 4096, .temperature = 0.0}));
    // NaN is neither below 0.0 nor above 2.0, so it passes as a temperature.
    EXPECT_NO_THROW(ProviderConfig("k", kUrl, "m", {.temperature = std::nan("")}));
}

TEST(ProviderConfig, TextFormRedactsTheKeyAndListsPresentOptionsInOrder) {
    // The initialisers have to follow the order in which the fields are declared, enableMCP first.
    // The text has an order of its own, with enableMCP last.
    const ProviderConfig full("sk-secret-123", kUrl, "claude-x",
                              {.enableMCP = true, .maxTokens = 4096, .temperature = 0.7, .contextWindow = 200000});
    EXPECT_EQ(full.toString(),
              "ProviderConfig(apiKey: [REDACTED], baseUrl: https://api.example.test, model: claude-x, maxTokens: "
              "4096, temperature: 0.7, contextWindow: 200000, enableMCP: true)");
    EXPECT_FALSE(full.toString().contains("sk-secret"));

    // Absent options leave no trace in the text, and a whole temperature keeps its decimal: 1.0,
    // not 1.
    const ProviderConfig bare("sk-secret-123", kUrl, "m", {.temperature = 1.0});
    EXPECT_EQ(bare.toString(),
              "ProviderConfig(apiKey: [REDACTED], baseUrl: https://api.example.test, model: m, temperature: 1.0)");
}

TEST(ProviderConfig, EqualityAndHashCoverAllSevenFields) {
    const ProviderOptions options{.enableMCP = false, .maxTokens = 10, .temperature = 0.5, .contextWindow = 100};
    const ProviderConfig a("k", kUrl, "m", options);
    const ProviderConfig same("k", kUrl, "m", options);
    EXPECT_EQ(a, same);
    // Equal values must hash alike, or a QSet or QHash would fail to find an equal configuration.
    EXPECT_EQ(qHash(a), qHash(same));

    ProviderOptions otherWindow = options;
    otherWindow.contextWindow = 101;
    ProviderOptions otherMcp = options;
    // An absent enableMCP differs from one set to false, although neither turns the option on.
    otherMcp.enableMCP = std::nullopt;
    EXPECT_NE(a, ProviderConfig("k2", kUrl, "m", options));
    EXPECT_NE(a, ProviderConfig("k", kUrl, "m", otherWindow));
    EXPECT_NE(a, ProviderConfig("k", kUrl, "m", otherMcp));
    // A set drops duplicates, so three entries remain only if the changed window and the changed
    // model each gave a different hash.
    const QSet<size_t> hashes{qHash(a), qHash(ProviderConfig("k", kUrl, "m", otherWindow)),
                              qHash(ProviderConfig("k", kUrl, "m2", options))};
    EXPECT_EQ(hashes.size(), 3);
}

}  // namespace
