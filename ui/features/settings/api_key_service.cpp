#include "features/settings/api_key_service.hpp"

#include <QUrl>

#include "features/models/data/service_endpoints.hpp"

namespace {

QString host(ModelService service) { return QUrl(ServiceEndpoints::apiKeyPage(service)).host(); }

const QString savedSecurely = QStringLiteral("API key saved securely");
const QString keyDeleted = QStringLiteral("API key deleted");

}  // namespace

const ApiKeyService& apiKeyService(ModelService service) {
    static const ApiKeyService cards[] = {
        {ModelService::claude,
         QStringLiteral("Claude API Key"),
         QStringLiteral("Get your API key from ") + host(ModelService::claude),
         false,
         QStringLiteral("sk-ant-..."),
         QStringLiteral("psychology"),
         QStringLiteral("Connection successful! You can now save this API key."),
         QStringLiteral("Invalid API key or unable to connect to Claude. Check your API key at "),
         savedSecurely,
         true,
         QStringLiteral("Delete API Key"),
         QStringLiteral("Are you sure you want to delete your Claude API key? You will need to re-enter it to use "
                        "Claude models."),
         keyDeleted},
        {ModelService::gemini,
         QStringLiteral("Gemini API Key"),
         QStringLiteral("Get your API key from ") + ServiceEndpoints::apiKeyPage(ModelService::gemini),
         true,
         QStringLiteral("AIza..."),
         QStringLiteral("auto_awesome"),
         QStringLiteral("Connection successful! API key is valid."),
         QStringLiteral("Invalid API key or unable to connect to Gemini. Check your API key at "),
         savedSecurely,
         true,
         QStringLiteral("Delete API Key"),
         QStringLiteral("Are you sure you want to delete your Gemini API key? You will need to re-enter it to use "
                        "Gemini models."),
         keyDeleted},
        {ModelService::gpt,
         QStringLiteral("OpenAI API Key"),
         QStringLiteral("Get your API key from ") + host(ModelService::gpt),
         false,
         QStringLiteral("sk-..."),
         QStringLiteral("auto_fix_high"),
         QStringLiteral("Connection successful! You can now save this API key."),
         QStringLiteral("Invalid API key or unable to connect to OpenAI. Check your API key at "),
         QStringLiteral("OpenAI API key saved successfully"),
         false,
         QStringLiteral("Delete OpenAI API Key?"),
         QStringLiteral("This will remove your OpenAI API key from secure storage. You will need to re-enter it to "
                        "use GPT models."),
         QStringLiteral("OpenAI API key deleted")}
    };
    for (const ApiKeyService& card : cards) {
        if (card.service == service) {
            return card;
        }
    }
    return cards[0];
}
