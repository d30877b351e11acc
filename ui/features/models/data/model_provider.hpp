#pragma once
// The one interface through which the application talks to any model service.

#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <memory>
#include <optional>

#include "features/models/data/response_stream.hpp"
#include "features/models/domain/message.hpp"
#include "features/models/domain/provider_config.hpp"
#include "features/models/domain/model_service.hpp"

class ModelProvider {
public:
    // service picks the token counts and system prompt texts; className names
    // the client in its console lines.
    ModelProvider(ProviderConfig config, ModelService service, const char* className);
    virtual ~ModelProvider();
    ModelProvider(const ModelProvider&) = delete;
    ModelProvider& operator=(const ModelProvider&) = delete;

    // The answer to prompt after history (oldest first, without the prompt).
    // The request is sent when the stream is first listened to.
    std::unique_ptr<ResponseStream> generateResponse(const QList<Message>& history, const QString& prompt);

    int countTokens(const QString& text) const;
    int countMessagesTokens(const QList<Message>& history) const;

    // Ends the request of response at once (nothing when it is not under
    // way): only the request the caller owns stops, never another one of
    // this client (a summary, the builder's turn). The stream reports
    // finished() from the event loop, with answerEnd() stopped, unless its
    // consumer cancels it before that.
    void cancelGeneration(ResponseStream& response) const;

    QString getSystemPrompt(bool isModelSwitch, const std::optional<QString>& previousModelName) const;
    bool detectModelSwitch(const QList<Message>& history) const;
    std::optional<QString> getPreviousModelName(const QList<Message>& history) const;

    const ProviderConfig& config() const { return config_; }
    // The client's class name, as its console lines print it.
    const char* className() const { return className_; }
    std::optional<int> calculateContextBudget(const QList<Message>& history) const;

protected:
    // Sends the client's request for the answer and reads it into stream.
    // What runs after the request was sent must not reach back into the
    // client, which may be gone by then (a new selection drops it while its
    // last answer still streams).
    virtual void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) = 0;
    // Maps failures before they reach the consumer; none by default.
    virtual ResponseStream::Translate failureTranslation() const { return {}; }

    // The system prompt for this history.
    QString systemPromptFor(const QList<Message>& history) const;
    const std::shared_ptr<QNetworkAccessManager>& client() const { return client_; }

private:
    ProviderConfig config_;
    ModelService service_;
    const char* className_;
    std::shared_ptr<QNetworkAccessManager> client_;
    // Streams that outlive the client check it before they start.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
