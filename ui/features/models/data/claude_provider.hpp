/*
 * Streams answers and checks keys through one shared request; posting it and judging the outcome
 * are left to the base class.
 */
#pragma once
// The client of Anthropic's Messages API.

#include "features/models/data/hosted_provider.hpp"

class ClaudeProvider : public HostedProvider {
public:
    explicit ClaudeProvider(ProviderConfig config);

    QCoro::Task<bool> healthCheck() override;

protected:
    void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) override;

private:
    QNetworkRequest messagesRequest() const;
};
