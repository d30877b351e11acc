#pragma once
// The client of Google's Gemini API. The key travels in the
// "x-goog-api-key" header, never in the address.

#include "features/models/data/hosted_provider.hpp"

class GeminiProvider : public HostedProvider {
public:
    explicit GeminiProvider(ProviderConfig config);

    QCoro::Task<bool> healthCheck() override;

protected:
    void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) override;

private:
    QNetworkRequest modelRequest(const QString& method) const;
};
