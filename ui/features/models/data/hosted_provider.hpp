#pragma once
// What the Claude, GPT and Gemini clients share: a key check, and requests
// that carry the key in a header and JSON in the body.

#include <QNetworkRequest>
#include <QCoroTask>
#include <chrono>
#include <initializer_list>
#include <utility>

#include "features/models/data/json_body.hpp"
#include "features/models/data/key_check.hpp"
#include "features/models/data/model_provider.hpp"
#include "features/models/data/requests_in_flight.hpp"

class HostedProvider : public ModelProvider {
public:
    using ModelProvider::ModelProvider;

    // Whether the service accepts the configured key; never fails. A check
    // that gets no answer within its time-out, or whose client is dropped
    // meanwhile, gives false.
    virtual QCoro::Task<bool> healthCheck() = 0;

    // The default time-out suits the services; tests shorten it.
    void setKeyCheckTimeout(std::chrono::milliseconds timeout) { keyCheckTimeout_ = timeout; }

protected:
    using Headers = std::initializer_list<std::pair<const char*, QByteArray>>;

    // A request to baseUrl followed by path, with exactly these headers.
    QNetworkRequest request(const QString& path, Headers headers) const;

    // Posts body as the answer request and reads the answer into stream.
    void streamAnswer(ResponseStream& stream, const QNetworkRequest& request, const OrderedJson& body,
                      BodyReader reader) const;

    // The history as {"role", "content"} objects ("user" for a user message,
    // "assistant" for any other), then the prompt as a user message.
    static OrderedJson chatMessages(const QList<Message>& history, const QString& prompt);

    // Runs a key check against the service of this client.
    QCoro::Task<bool> checkKey(ModelService service, QNetworkRequest request, OrderedJson body) const;

private:
    std::chrono::milliseconds keyCheckTimeout_ = KeyCheck::timeout;
    mutable RequestsInFlight keyChecks_;
};
