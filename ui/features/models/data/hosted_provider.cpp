/*
 * Builds and sends the requests of the hosted clients. An answer is posted through the stream's
 * own HTTP client and read piece by piece, while a key check uses the provider's client, waits for
 * the whole reply and judges it.
 */
#include "features/models/data/hosted_provider.hpp"

#include <QUrl>


QNetworkRequest HostedProvider::request(const QString& path, Headers headers) const {
    // The two are joined as they stand, so the slash between them has to come from one of them.
    QNetworkRequest request(QUrl(config().baseUrl() + path));
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    return request;
}

void HostedProvider::streamAnswer(ResponseStream& stream, const QNetworkRequest& request, const OrderedJson& body,
                                  BodyReader reader) const {
    stream.readBody(stream.client().post(request, toJsonBody(body)), std::move(reader));
}

OrderedJson HostedProvider::chatMessages(const QList<Message>& history, const QString& prompt) {
    OrderedJson messages = OrderedJson::array();
    for (const Message& message : history) {
        messages.push_back({{"role", message.role == MessageRole::user ? "user" : "assistant"},
                            {"content", jsonText(message.content)}});
    }
    messages.push_back({{"role", "user"}, {"content", jsonText(prompt)}});
    return messages;
}

// The parameters are taken by value, because the coroutine uses them after its caller may have
// moved on.
QCoro::Task<bool> HostedProvider::checkKey(ModelService service, QNetworkRequest request, OrderedJson body) const {
    // This client may be dropped while the check waits; only the HTTP client
    // (held here) and the request are needed after the await.
    const std::shared_ptr<QNetworkAccessManager> http = client();
    // Without it a silent service would keep the check waiting; the count is in milliseconds, as
    // Qt expects.
    request.setTransferTimeout(static_cast<int>(keyCheckTimeout_.count()));
    QNetworkReply* reply = keyChecks_.track(http->post(request, toJsonBody(body)));
    const KeyCheck::Answer answer = co_await wholeAnswer(reply);
    co_return KeyCheck::keyWorks(service, answer);
}
