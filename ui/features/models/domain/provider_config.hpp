#pragma once
// The configuration of one model client. It is validated when it is made, so
// an invalid configuration never exists; its text form never shows the key.

#include <QString>
#include <optional>

struct ProviderOptions {
    std::optional<bool> enableMCP;
    std::optional<int> maxTokens;
    std::optional<double> temperature;
    std::optional<int> contextWindow;  // absent: no context budget
};

class ProviderConfig {
public:
    // Throws ValidationException for the first rule the values break.
    ProviderConfig(QString apiKey, QString baseUrl, QString model, ProviderOptions options = {});

    const QString& apiKey() const { return apiKey_; }
    const QString& baseUrl() const { return baseUrl_; }
    const QString& model() const { return model_; }
    std::optional<bool> enableMCP() const { return options_.enableMCP; }
    std::optional<int> maxTokens() const { return options_.maxTokens; }
    std::optional<double> temperature() const { return options_.temperature; }
    std::optional<int> contextWindow() const { return options_.contextWindow; }

    QString toString() const;
    bool operator==(const ProviderConfig& other) const;

private:
    QString apiKey_;
    QString baseUrl_;
    QString model_;
    ProviderOptions options_;
};

size_t qHash(const ProviderConfig& config, size_t seed = 0);
