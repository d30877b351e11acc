/*
 * Pins what the program knows about its model services to values written out here, so that a
 * change to one of them in the program fails a test. The first test goes through the names used
 * outside the program and the default models, asking the free functions, SecureStorageService and
 * ServiceEndpoints. The other two check what ModelServices gives the screens: the ordered lists of
 * ids, and a map of names, icons and colours looked up by id. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "features/models/data/secure_storage_service.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/domain/model_service.hpp"
#include "features/models/model_services.hpp"
#include "qt_gtest_printers.hpp"

namespace {

// What is stored or sent under a service's name must never change: stored
// messages name their service by id, the keyring holds each key under its
// entry, and the one-shot text service reports the vendor.
TEST(ModelServiceTable, KeepsTheNamesThatAreStoredOrSent) {
    const struct {
        ModelService service;
        const char* id;
        const char* vendor;
        const char* keyName;
        const char* keyPage;
        const char* defaultModel;
    } cases[] = {
        {ModelService::ollama, "ollama", "ollama", "", "", "llama3.2"},
        {ModelService::claude, "claude", "anthropic", "claude_api_key", "https://console.anthropic.com/settings/keys",
         "claude-haiku-4-5-20251001"},
        {ModelService::gemini, "gemini", "google", "google_api_key", "https://aistudio.google.com/app/apikey",
         "gemini-2.5-flash"},
        {ModelService::gpt, "gpt", "openai", "openai_api_key", "https://platform.openai.com/api-keys", "gpt-5-mini"},
    };
    // Fails when a service is added to allModelServices without a row here, so a new service
    // cannot go unchecked.
    ASSERT_EQ(std::size(cases), allModelServices.size());
    for (const auto& expected : cases) {
        // Names the service in the failure text, since the checks below look the same for all
        // rows.
        SCOPED_TRACE(expected.id);
        EXPECT_EQ(serviceId(expected.service), expected.id);
        // Together with the check before it, this proves the round trip: "gpt" leads to the
        // service and the service back to "gpt".
        EXPECT_EQ(serviceNamed(expected.id), expected.service);
        EXPECT_EQ(vendorName(expected.service), expected.vendor);
        EXPECT_EQ(SecureStorageService::itemKey(expected.service), expected.keyName);
        EXPECT_EQ(ServiceEndpoints::apiKeyPage(expected.service), expected.keyPage);
        EXPECT_EQ(defaultModel(expected.service), expected.defaultModel);
        // Hosted has no column of its own: a service counts as hosted exactly when its keyring
        // entry has a name.
        EXPECT_EQ(isHosted(expected.service), expected.keyName[0] != '\0');
    }
}

// The screens list the services in the table's order, the local one first,
// and the key cards only the hosted ones.
TEST(ModelServiceTable, GivesTheScreensTheServicesInThePickersOrder) {
    EXPECT_EQ(ModelServices::ids(), QStringList({"ollama", "claude", "gemini", "gpt"}));
    EXPECT_EQ(ModelServices::hosted(), QStringList({"claude", "gemini", "gpt"}));
}

// An id that no service has, "bard" in the last row, gets the same look as "ollama" and neither an
// empty map nor an error.
TEST(ModelServiceTable, LooksOfAServiceAndOfAnUnknownId) {
    const ModelServices services;
    const struct {
        const char* id;
        const char* name;
        // The menu may use another name than the rest of the screens: gpt is "GPT" in one place
        // and "ChatGPT" in the other.
        const char* menuName;
        bool hosted;
        const char* icon;
        QColor colour;
        const char* markIcon;
        QColor markColour;
    } cases[] = {
        {"ollama", "Ollama", "Ollama", false, "computer", QColor(0x4C, 0xAF, 0x50), "memory", QColor(0xF9, 0x73, 0x16)},
        {"claude", "Claude", "Claude", true, "cloud", QColor(0xD4, 0xA3, 0x73), "auto_awesome", QColor(0x93, 0x33, 0xEA)},
        {"gemini", "Gemini", "Gemini", true, "stars", QColor(0x42, 0x85, 0xF4), "stars", QColor(0x63, 0x66, 0xF1)},
        {"gpt", "GPT", "ChatGPT", true, "auto_awesome", QColor(0x10, 0xA3, 0x7F), "psychology", QColor(0x10, 0xB9, 0x81)},
        {"bard", "Ollama", "Ollama", false, "computer", QColor(0x4C, 0xAF, 0x50), "memory", QColor(0xF9, 0x73, 0x16)},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.id);
        // The look is a map with text keys, and a misspelt key gives an empty value without an
        // error, so the keys here must match those of the map exactly.
        const QVariantMap look = services.look(expected.id);
        EXPECT_EQ(look.value("name").toString(), expected.name);
        EXPECT_EQ(look.value("menuName").toString(), expected.menuName);
        EXPECT_EQ(look.value("hosted").toBool(), expected.hosted);
        EXPECT_EQ(look.value("icon").toString(), expected.icon);
        EXPECT_EQ(look.value("colour").value<QColor>(), expected.colour);
        EXPECT_EQ(look.value("markIcon").toString(), expected.markIcon);
        EXPECT_EQ(look.value("markColour").value<QColor>(), expected.markColour);
    }
}

}  // namespace
