#pragma once
// The four model services, one line each in MODEL_SERVICES, in the order the
// picker lists them: everything that tells one service from another as data.
// The enum, the list of all services and the table of their facts are made
// from it, and the table is checked at compile time. What differs in
// behaviour (which client answers, how a key check reads a refusal, the
// wording of a system prompt) stays with the code that does it.
//
// X(id, facts...): id is the enumerator and the bare name the screens, the
// stored messages and the analytics events use; the facts are the fields of
// ModelServiceFacts after id, in their order.

#include <QString>
#include <array>
#include <optional>
#include <string_view>

#define MODEL_SERVICES(X)                                                                                        \
    X(ollama, .vendor = "ollama", .name = "Ollama", .menuName = "Ollama",                                        \
      .tagLine = "Private models on this computer", .baseUrl = "http://127.0.0.1:11434", .colour = 0x4CAF50,     \
      .icon = "computer", .markColour = 0xF97316, .markIcon = "memory", .defaultModel = "llama3.2",              \
      .contextWindow = 8192, .messageOverhead = 10)                                                              \
    X(claude, .vendor = "anthropic", .name = "Claude", .menuName = "Claude",                                     \
      .tagLine = "Careful writing and coding help", .keyOwner = "Claude", .keyName = "claude_api_key",           \
      .keyPage = "https://console.anthropic.com/settings/keys", .baseUrlVariable = "BREVANTIS_ANTHROPIC_BASE_URL", \
      .baseUrl = "https://api.anthropic.com", .colour = 0xD4A373, .icon = "cloud", .markColour = 0x9333EA,       \
      .markIcon = "auto_awesome", .defaultModel = "claude-haiku-4-5-20251001",                                   \
      .keyTestModel = "claude-3-5-sonnet-20241022", .contextWindow = 200000, .messageOverhead = 4)               \
    X(gemini, .vendor = "google", .name = "Gemini", .menuName = "Gemini", .tagLine = "From the Pages of Google", \
      .keyOwner = "Google", .keyName = "google_api_key", .keyPage = "https://aistudio.google.com/app/apikey",    \
      .baseUrlVariable = "BREVANTIS_GEMINI_BASE_URL", .baseUrl = "https://generativelanguage.googleapis.com",    \
      .colour = 0x4285F4, .icon = "stars", .markColour = 0x6366F1, .markIcon = "stars",                          \
      .defaultModel = "gemini-2.5-flash", .keyTestModel = "gemini-2.0-flash", .contextWindow = 1000000,          \
      .messageOverhead = 3)                                                                                      \
    X(gpt, .vendor = "openai", .name = "GPT", .menuName = "ChatGPT", .tagLine = "Fast answers for everyday tasks", \
      .keyOwner = "OpenAI", .keyName = "openai_api_key", .keyPage = "https://platform.openai.com/api-keys",      \
      .baseUrlVariable = "BREVANTIS_OPENAI_BASE_URL", .baseUrl = "https://api.openai.com", .colour = 0x10A37F,   \
      .icon = "auto_awesome", .markColour = 0x10B981, .markIcon = "psychology", .defaultModel = "gpt-5-mini",    \
      .keyTestModel = "gpt-4o", .contextWindow = 128000, .messageOverhead = 4)

#define MODEL_SERVICE_ENUMERATOR(id, ...) id,
enum class ModelService { MODEL_SERVICES(MODEL_SERVICE_ENUMERATOR) };
#undef MODEL_SERVICE_ENUMERATOR

#define MODEL_SERVICE_ITEM(id, ...) ModelService::id,
inline constexpr std::array allModelServices{MODEL_SERVICES(MODEL_SERVICE_ITEM)};
#undef MODEL_SERVICE_ITEM

struct ModelServiceFacts {
    ModelService service;
    std::string_view id;
    std::string_view vendor;           // the one-shot text service's name for it
    std::string_view name;             // the picker button's and the model dialog's
    std::string_view menuName;         // the picker menu's
    std::string_view tagLine;          // the picker menu's line under the name
    std::string_view keyOwner{};       // whose key a text names; empty for a service without a key
    std::string_view keyName{};        // the keyring entry of its key: never change one, stored keys rely on it
    std::string_view keyPage{};        // where the user gets a key
    std::string_view baseUrlVariable{};  // the environment variable that replaces baseUrl; empty: fixed
    std::string_view baseUrl;          // an origin without a path
    unsigned colour;                   // 0xRRGGBB: the picker's button and menu tile, the key card
    std::string_view icon;             // Material icon of the picker
    unsigned markColour;               // 0xRRGGBB: its answers' mark and the model dialog's header
    std::string_view markIcon;
    std::string_view defaultModel;     // chosen with the service
    std::string_view keyTestModel{};   // the model a key test asks
    int contextWindow;                 // of a model the catalogue does not list
    int messageOverhead;               // tokens a message costs beside its text
};

#define MODEL_SERVICE_FACTS(name, ...) \
    ModelServiceFacts{.service = ModelService::name, .id = #name, __VA_ARGS__},
inline constexpr std::array modelServiceTable{MODEL_SERVICES(MODEL_SERVICE_FACTS)};
#undef MODEL_SERVICE_FACTS

namespace model_service_checks {

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < modelServiceTable.size(); ++i) {
        if (modelServiceTable[i].service != allModelServices[i]) {
            return false;
        }
    }
    return true;
}

constexpr bool namesAreUnique() {
    for (std::size_t i = 0; i < modelServiceTable.size(); ++i) {
        for (std::size_t j = i + 1; j < modelServiceTable.size(); ++j) {
            const ModelServiceFacts& a = modelServiceTable[i];
            const ModelServiceFacts& b = modelServiceTable[j];
            if (a.id == b.id || a.vendor == b.vendor || a.name == b.name ||
                (!a.keyName.empty() && a.keyName == b.keyName)) {
                return false;
            }
        }
    }
    return true;
}

// A service has a key exactly when it is reached over the network: then the
// key has an owner, an entry, a page and a model to test it with, and the
// address a variable that can replace it.
constexpr bool keysAreWhole() {
    for (const ModelServiceFacts& facts : modelServiceTable) {
        const bool hosted = !facts.keyName.empty();
        if (facts.keyOwner.empty() == hosted || facts.keyPage.empty() == hosted ||
            facts.keyTestModel.empty() == hosted || facts.baseUrlVariable.empty() == hosted) {
            return false;
        }
    }
    return true;
}

constexpr bool coloursAreRgb() {
    for (const ModelServiceFacts& facts : modelServiceTable) {
        if (facts.colour > 0xFFFFFF || facts.markColour > 0xFFFFFF) {
            return false;
        }
    }
    return true;
}

static_assert(inEnumOrder(), "the table lists the services in the enum's order");
static_assert(namesAreUnique(), "no two services share an id, a vendor, a name or a keyring entry");
static_assert(keysAreWhole(), "a hosted service has all of its key's facts, the local one none");
static_assert(coloursAreRgb(), "colours are 0xRRGGBB");

}  // namespace model_service_checks

constexpr const ModelServiceFacts& modelService(ModelService service) {
    return modelServiceTable[static_cast<std::size_t>(service)];
}

// Whether the service is reached over the network, with a key.
constexpr bool isHosted(ModelService service) { return !modelService(service).keyName.empty(); }

// The table's texts as Qt text.
inline QString factText(std::string_view fact) { return QString::fromLatin1(fact.data(), qsizetype(fact.size())); }

// "ollama", "claude", "gemini", "gpt", and back; none for any other text.
inline QString serviceId(ModelService service) { return factText(modelService(service).id); }
std::optional<ModelService> serviceNamed(const QString& id);

// The model chosen with the service.
inline QString defaultModel(ModelService service) { return factText(modelService(service).defaultModel); }

// "ollama", "anthropic", "google", "openai".
inline QString vendorName(ModelService service) { return factText(modelService(service).vendor); }
