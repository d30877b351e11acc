#pragma once
// The client of the local Ollama server. Before each answer it makes sure
// the configured model is installed (falling back to an installed one),
// flattens history and system prompt into one prompt and streams the answer,
// one JSON object per line. Every failure is a ProviderException worded for
// the user.

#include <QStringList>

#include "features/models/data/model_provider.hpp"

class OllamaProvider : public ModelProvider {
public:
    explicit OllamaProvider(ProviderConfig config);

    // The prompt as the server gets it: system prompt, then one
    // "Role: content" line per message, then "User: " and the prompt.
    static QString formatPrompt(const QString& prompt, const QList<Message>& history, const QString& systemPrompt);

    // The model to request, given the installed names (empty list: throws).
    // The configured name when the server knows it as it is (a name without
    // a tag as ":latest"); else the first installed name that is the
    // configured one with a tag; else the first installed model. Installed
    // models are sent by their full names.
    static QString chooseModel(const QString& configured, const QStringList& installed);

protected:
    void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) override;
    ResponseStream::Translate failureTranslation() const override;
};
