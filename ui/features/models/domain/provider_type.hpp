#pragma once
// The four model services, and every name they go by: the bare name the
// screens, the stored messages and the analytics events use, and the
// vendor's name the one-shot text service reports.

#include <QString>
#include <array>
#include <optional>

enum class ProviderType { gpt, claude, gemini, ollama };

inline constexpr std::array<ProviderType, 4> allProviderTypes{ProviderType::gpt, ProviderType::claude,
                                                              ProviderType::gemini, ProviderType::ollama};

// "gpt", "claude", "gemini", "ollama", and back; none for any other text.
QString providerName(ProviderType type);
std::optional<ProviderType> providerTypeNamed(const QString& name);

// "openai", "anthropic", "google", "ollama".
QString vendorName(ProviderType type);

// "ProviderType." followed by the bare name.
QString toString(ProviderType type);
