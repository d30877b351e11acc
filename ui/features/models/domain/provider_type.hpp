#pragma once
// The selectable model services, and the registry's names for them.

#include <QString>

enum class ProviderType { gpt, claude, gemini, ollama };

enum class RegistryProviderType { ollama, openai, anthropic, google };

// "ProviderType." followed by the name, for both enumerations.
QString toString(ProviderType type);
QString toString(RegistryProviderType type);

RegistryProviderType toRegistryProviderType(ProviderType type);
