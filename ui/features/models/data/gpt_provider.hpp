/*
 * Streams answers and checks keys with one shared request that carries the key as a bearer token.
 */
#pragma once
// The client of OpenAI's Chat Completions API.

#include "features/models/data/hosted_provider.hpp"

class GPTProvider : public HostedProvider {
public:
    explicit GPTProvider(ProviderConfig config);

    QCoro::Task<bool> healthCheck() override;

protected:
    void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) override;

private:
    QNetworkRequest completionsRequest() const;
};
