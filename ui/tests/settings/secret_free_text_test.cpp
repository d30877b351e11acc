#include <gtest/gtest.h>

#include "core/errors/secret_free_text.hpp"
#include "qt_gtest_printers.hpp"

namespace {

TEST(SecretFreeText, RemovesKeysHeadersAndQueryStrings) {
    struct Case {
        QString text;
        QStringList secrets;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Invalid key sk-ant-123 given", {"sk-ant-123"}, "Invalid key [REDACTED] given"},
        {"Authorization: Bearer abc.def rejected", {}, "Authorization: [REDACTED] rejected"},
        {"x-api-key: sk-1, status 401", {}, "x-api-key: [REDACTED], status 401"},
        {"GET https://host.test/v1/models?key=AIza123&alt=sse failed", {},
         "GET https://host.test/v1/models failed"},
        {"api_key=abc&x=1", {}, "api_key=[REDACTED]&x=1"},
        {"Check your API key at https://console.example/keys", {}, "Check your API key at https://console.example/keys"},
        {"monkey=banana", {}, "monkey=banana"},
        {"nothing secret", {"  "}, "nothing secret"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutSecrets(c.text, c.secrets), c.expected) << c.text.toStdString();
    }
}

}  // namespace
