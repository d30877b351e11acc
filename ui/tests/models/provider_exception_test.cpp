#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "core/errors/api_error_handler.hpp"
#include "core/errors/validation_exception.hpp"

namespace {

struct OllamaErrorCase {
    const char* name;
    int status;
    QByteArray body;
    QString message;
    QString details;
    bool retryable;
};

class ParseOllamaError : public ::testing::TestWithParam<OllamaErrorCase> {};

TEST_P(ParseOllamaError, GivesTheUserText) {
    const OllamaErrorCase& c = GetParam();
    const ProviderException error = ApiErrorHandler::parseOllamaError(c.status, c.body, QStringLiteral("mistral"));
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.details(), std::optional<QString>(c.details));
    EXPECT_EQ(error.isRetryable(), c.retryable);
    EXPECT_EQ(error.provider(), "Ollama");
}

const QString kServerDetails =
    QStringLiteral("Ollama is experiencing server issues. Please try again in a few moments.");

INSTANTIATE_TEST_SUITE_P(
    Table, ParseOllamaError,
    ::testing::Values(
        OllamaErrorCase{"notFound", 404, R"({"error":"model 'mistral' not found"})", "Model \"mistral\" not found",
                        "You need to download this model first.\n\nIn a terminal, run:\n  ollama pull mistral\n\n"
                        "Or try a different model like \"llama3.2\" or \"qwen2.5-coder:7b\".",
                        false},
        OllamaErrorCase{"server500", 500, R"({"error":"boom"})", "Server error", kServerDetails, true},
        OllamaErrorCase{"server502", 502, R"({})", "Server error", kServerDetails, true},
        OllamaErrorCase{"server503", 503, R"({"error":"busy"})", "Server error", kServerDetails, true},
        OllamaErrorCase{"badRequest", 400, R"({"error":"bad options"})", "API error", "bad options", false},
        OllamaErrorCase{"noErrorText", 400, R"({"status":"x"})", "API error", "Unknown error occurred", false},
        OllamaErrorCase{"otherServerStatus", 504, R"({"error":"late"})", "API error", "late", true},
        OllamaErrorCase{"notJson404", 404, "page not found", "API error", "HTTP 404: page not found", false},
        OllamaErrorCase{"notJson503", 503, "<html>down</html>", "API error", "HTTP 503: <html>down</html>", true},
        OllamaErrorCase{"errorNotText", 404, R"({"error":{"code":1}})", "API error",
                        R"(HTTP 404: {"error":{"code":1}})", false},
        OllamaErrorCase{"notAnObject", 500, "[1]", "API error", "HTTP 500: [1]", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProviderException, FactoriesAndTextForm) {
    const ProviderException network = ProviderException::networkError("down");
    EXPECT_EQ(network.message(), "Network error");
    EXPECT_TRUE(network.isRetryable());
    const ProviderException api = ProviderException::apiError("bad", false);
    EXPECT_EQ(api.message(), "API error");
    EXPECT_FALSE(api.isRetryable());
    EXPECT_EQ(api.toString(), "QuillfenException: API error\nDetails: bad");
    EXPECT_EQ(QuillfenException("m", std::nullopt).toString(), "QuillfenException: m\nDetails: null");
}

}  // namespace
