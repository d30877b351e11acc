/*
 * Checks the texts a user gets when a model service fails, from the answer's bytes to the finished
 * exception. ollamaError() picks a message from the HTTP status and, if the body was read whole
 * and is a JSON object, from its "error" text; otherwise it shows the start of the body itself.
 * Long texts are shortened by errorExcerpt(), and errorBodyText() adds how much of an announced
 * body was never read. Lengths are limited in characters, but what is left out is counted in
 * bytes. The last test covers the exception's factories and text form.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "core/errors/error_text.hpp"
#include "core/errors/validation_exception.hpp"
#include "features/models/data/ollama_error.hpp"

namespace {

// One row: status and body are the server's answer, the rest is what the exception must hold. The
// model name is the same in all rows, "mistral".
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
    // whole() marks the body as read to its end, which lets its JSON be used; a cut body is tested
    // further down.
    const ProviderException error = ollamaError(c.status, ErrorBody::whole(c.body), QStringLiteral("mistral"));
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.details(), std::optional<QString>(c.details));
    EXPECT_EQ(error.isRetryable(), c.retryable);
    EXPECT_EQ(error.provider(), "Ollama");
}

// Two megabytes of what a hostile or broken server may send.
const QByteArray kHugeMessage(2 * 1024 * 1024, 'm');
// 12 bytes of opening tags, 2,097,152 of filling and 14 of closing tags: 2,097,178 in all.
const QByteArray kHugePage = "<html><body>" + QByteArray(2 * 1024 * 1024, 'p') + "</body></html>";
// 2,097,152 bytes less the 2,095,152 left out makes 2,000 characters shown, so these texts must
// change along with maxErrorExcerptChars.
const QString kShortenedMessage = QString(maxErrorExcerptChars, u'm') + " … (2,095,152 more bytes not shown)";
// The 12 characters of opening tags count towards the limit, the "HTTP 503: " in front does not:
// 2,097,178 less 2,000 leaves 2,095,178.
const QString kShortenedPage = "HTTP 503: <html><body>" + QString(maxErrorExcerptChars - 12, u'p') +
                               " … (2,095,178 more bytes not shown)";

// Shown for 500, 502 and 503 when the body is a JSON object, in place of the server's own text
// such as "boom" or "busy".
const QString kServerDetails =
    QStringLiteral("Ollama is experiencing server issues. Please try again in a few moments.");

// The status alone does not choose the message: 404 means a missing model only with a JSON "error"
// text, and 500 with the body "[1]" is a plain API error. Whether a retry makes sense does follow
// the status: yes for 500, 502, 503 and 504, no for 400 and 404, whatever the body holds.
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
        OllamaErrorCase{"notAnObject", 500, "[1]", "API error", "HTTP 500: [1]", true},
        OllamaErrorCase{"hugeMessage", 400, R"({"error":")" + kHugeMessage + R"("})", "API error",
                        kShortenedMessage, false},
        OllamaErrorCase{"hugePage", 503, kHugePage, "API error", kShortenedPage, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseOllamaErrorOfACutBody, ShowsItsStartNotItsMessage) {
    // The start of a JSON answer, the rest not read: no document to take a
    // message from, whatever the start looks like.
    const ErrorBody cut{R"({"error":"model 'mistral' not found)", ErrorBody::unknownSize};
    // The status is 404 as in the notFound row, but the cut body leads to the raw text. With the
    // full size unknown, the note at the end gives no number.
    const ProviderException error = ollamaError(404, cut, QStringLiteral("mistral"));
    EXPECT_EQ(error.message(), "API error");
    EXPECT_EQ(error.details(), R"(HTTP 404: {"error":"model 'mistral' not found … (the rest not shown))");
}

// unreadBytes is what the server had beyond text; it is added to whatever the shortening itself
// leaves out.
struct ExcerptCase {
    const char* name;
    QString text;
    qint64 unreadBytes;
    QString shown;
};

class ErrorExcerpt : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(ErrorExcerpt, KeepsAShortTextAndTheStartOfALongOne) {
    EXPECT_EQ(errorExcerpt(GetParam().text, GetParam().unreadBytes), GetParam().shown);
}

// Exactly at the limit and one byte per character, so in the rows below the bytes left out are
// just those of the text appended.
const QString kLongest(maxErrorExcerptChars, u'a');

// A short text still gets the note when something was unread, as "start" with 1,000 bytes does.
// With an unknown rest the two characters cut are a lower bound, hence "more than 2 bytes". The
// emoji takes two UTF-16 units, of which one would still fit under the limit; it is dropped whole
// and counts as 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorExcerpt,
    ::testing::Values(
        ExcerptCase{"short", "model not found", 0, "model not found"},
        ExcerptCase{"longestKeptWhole", kLongest, 0, kLongest},
        ExcerptCase{"oneCharacterMore", kLongest + "b", 0, kLongest + " … (1 more bytes not shown)"},
        // "é" is two bytes, "€" three: the size left out is in bytes.
        ExcerptCase{"sizeInBytes", kLongest + "é€", 0, kLongest + " … (5 more bytes not shown)"},
        ExcerptCase{"unreadRest", "start", 1000, "start … (1,000 more bytes not shown)"},
        ExcerptCase{"unknownRest", kLongest + "bb", ErrorBody::unknownSize,
                    kLongest + " … (more than 2 bytes not shown)"},
        // A character outside the basic plane is never cut in half.
        ExcerptCase{"wholeCharacters", QString(maxErrorExcerptChars - 1, u'a') + "😀", 0,
                    QString(maxErrorExcerptChars - 1, u'a') + " … (4 more bytes not shown)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorBodyText, SaysHowMuchOfAnAnnouncedBodyWasNotRead) {
    // The number is the announced size of the whole body, not of the rest: 5,000 less the 12 bytes
    // read gives 4,988.
    const ErrorBody body{"gateway down", 5000};
    EXPECT_EQ(errorBodyText(body), "gateway down … (4,988 more bytes not shown)");
    EXPECT_EQ(errorBodyText(ErrorBody::whole("gateway down")), "gateway down");
}

TEST(ProviderException, FactoriesAndTextForm) {
    const ProviderException network = ProviderException::networkError("down");
    EXPECT_EQ(network.message(), "Network error");
    // A network error can be retried without the caller saying so, while apiError() takes that as
    // an argument.
    EXPECT_TRUE(network.isRetryable());
    const ProviderException api = ProviderException::apiError("bad", false);
    EXPECT_EQ(api.message(), "API error");
    EXPECT_FALSE(api.isRetryable());
    // The text form uses the name of the base class for a ProviderException too, and absent
    // details are written as "null".
    EXPECT_EQ(api.toString(), "QuillfenException: API error\nDetails: bad");
    EXPECT_EQ(QuillfenException("m", std::nullopt).toString(), "QuillfenException: m\nDetails: null");
}

}  // namespace
