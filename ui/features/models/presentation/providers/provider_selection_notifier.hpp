#pragma once
// Which model service and model answer the chat. Every run starts with the
// local Ollama server and "llama3.2"; a hosted service is selected only when
// its key is stored. The choice is never persisted.

#include <QCoroTask>
#include <memory>

#include "core/services/secure_key_store.hpp"
#include "core/state/state_notifier.hpp"
#include "features/models/presentation/providers/provider_selection_state.hpp"

class ModelSelection : public StateNotifier<ProviderSelectionState> {
public:
    // keyStore is where the hosted services' keys are read, through a
    // storage service made for each selection.
    explicit ModelSelection(std::shared_ptr<SecureKeyStore> keyStore);

    void selectOllama(const QString& model = QStringLiteral("llama3.2"));
    // Fail with PlainException (and leave the selection) when no key is
    // stored. Only the latest selection takes effect: one overtaken while it
    // reads its key changes nothing and reports nothing.
    QCoro::Task<> selectGemini(QString model = QStringLiteral("gemini-2.5-flash"));
    QCoro::Task<> selectClaude(QString model = QStringLiteral("claude-haiku-4-5-20251001"));
    QCoro::Task<> selectGPT(QString model = QStringLiteral("gpt-5-mini"));

private:
    QCoro::Task<> selectHosted(ProviderType service, QString model);

    std::shared_ptr<SecureKeyStore> keyStore_;
    quint64 latestRequest_ = 0;  // counts the select calls
};
