#pragma once
// The selectable model services, and the registry's names for them.

#include <QString>
#include <optional>

enum class ProviderType { gpt, claude, gemini, ollama };

enum class RegistryProviderType { ollama, openai, anthropic, google };

// "ProviderType." followed by the name, for both enumerations.
QString toString(ProviderType type);
QString toString(RegistryProviderType type);

RegistryProviderType toRegistryProviderType(ProviderType type);

// The bare name ("gpt", "claude", "gemini", "ollama"), as the screens and the
// analytics events name a service, and back; none for any other text.
QString providerName(ProviderType type);
std::optional<ProviderType> providerTypeNamed(const QString& name);
