/*
 * Sends one prompt as a single chat completion request and gives back the text of the first
 * choice. generateText guards the service kind and turns every failure below it into one exception
 * type, askOpenAi does the exchange and sorts its failures, and completionText reads the finished
 * body. The checks run from the transport inwards: size, broken connection, status, JSON, finish
 * reason, content. The network manager is shared with each running request, so that a request can
 * outlive the service object.
 */
#include "features/context_builder/simple_ai_service.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

#include "core/errors/error_body.hpp"
#include "features/models/data/http_client_exception.hpp"
#include "features/models/data/json_body.hpp"
#include "features/models/data/server_sent_events.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/data/whole_answer.hpp"
#include "features/models/domain/answer_notes.hpp"

namespace {

// The text of the first choice of a whole completion, unless the service
// stopped it short.
QString completionText(const QByteArray& answer) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError) {
        // The network layer does not always report a connection that closed
        // inside a chunked body.
        throw std::runtime_error("the answer is not whole (the connection may have closed early); try again");
    }
    // Missing or mistyped parts do not throw here: Qt gives an undefined value for an absent key
    // or index, which converts to an empty object or string. An answer of {} therefore passes both
    // reason checks and ends at the content check.
    const QJsonObject choice = document.object().value(QStringLiteral("choices")).toArray().at(0).toObject();
    const QString reason = choice.value(QStringLiteral("finish_reason")).toString();
    // Tested before the content, because a cut answer still carries text that would otherwise pass
    // for a whole one.
    if (reason == QLatin1String("length")) {
        throw AIServiceException(cutAnswerFailure);
    }
    if (reason == QLatin1String("content_filter")) {
        throw AIServiceException(blockedText(QStringLiteral("OpenAI"), QStringLiteral("answer"), reason));
    }
    const QJsonValue content = choice.value(QStringLiteral("message")).toObject().value(QStringLiteral("content"));
    // A null or absent content fails, while an empty string is still a string and is returned as
    // the answer.
    if (!content.isString()) {
        throw std::runtime_error("the answer holds no message content");
    }
    return content.toString();
}

}  // namespace

SimpleAIService::SimpleAIService(QString apiKey, ModelService service, std::optional<QString> model)
    : apiKey_(std::move(apiKey)),
      service_(service),
      model_(std::move(model)),
      client_(std::make_shared<QNetworkAccessManager>()) {
    // A key header must never follow a redirect elsewhere.
    client_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QCoro::Task<QString> SimpleAIService::generateText(QString prompt) {
    // Stands outside the try block, so this message does not get the "OpenAI request failed"
    // prefix.
    if (service_ != ModelService::gpt) {
        throw AIServiceException(QStringLiteral("One-shot requests are not available for ") + vendorName(service_));
    }
    try {
        // Awaited inside the try block, since an exception of askOpenAi surfaces at the co_await;
        // handing its task on unawaited would bypass the handlers.
        co_return co_await askOpenAi(std::move(prompt));
    } catch (const AIServiceException& failure) {
        // toString() includes the class name, so the names nest: an oversized answer reads
        // "AIServiceException: OpenAI request failed: AIServiceException: The answer is larger
        // than 1 MiB".
        throw AIServiceException(QStringLiteral("OpenAI request failed: ") + failure.toString());
    } catch (const HttpClientException& failure) {
        throw AIServiceException(QStringLiteral("OpenAI request failed: ") + failure.toString());
    } catch (const std::exception& failure) {
        throw AIServiceException(QStringLiteral("OpenAI request failed: ") + QString::fromUtf8(failure.what()));
    }
}

QCoro::Task<QString> SimpleAIService::askOpenAi(QString prompt) {
    // This copy keeps the manager, and with it the reply it owns, alive while the coroutine is
    // suspended, even if the service object is destroyed. No member is read after the co_await for
    // the same reason.
    const std::shared_ptr<QNetworkAccessManager> client = client_;
    QNetworkRequest request(QUrl(ServiceEndpoints::hostedBaseUrl(ModelService::gpt) + "/v1/chat/completions"));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + apiKey_.toUtf8());
    const OrderedJson body{{"model", jsonText(model_.value_or(QStringLiteral("gpt-4")))},
                           {"messages", OrderedJson::array({{{"role", "user"}, {"content", jsonText(prompt)}}})},
                           {"temperature", 0.7}};
    // Qt restarts this time-out whenever bytes move, so it limits silence and not the total
    // duration. The default of two minutes is passed as 120000 milliseconds.
    request.setTransferTimeout(static_cast<int>(timeout_.count()));
    QNetworkReply* reply = client->post(request, toJsonBody(body));
    const WholeAnswer answer = co_await wholeAnswer(reply, maxAnswerBytes);
    if (answer.tooLarge) {
        throw AIServiceException(QStringLiteral("The answer is larger than %1 MiB").arg(maxAnswerBytes / (1024 * 1024)));
    }
    // A body that broke off after the status (a time-out, a lost
    // connection) is named as such, not read as a malformed answer.
    if (!answer.status || (*answer.status == 200 && answer.error != QNetworkReply::NoError)) {
        // Nothing else cancels this request: the transfer time-out ends it so.
        const bool timedOut = answer.error == QNetworkReply::OperationCanceledError;
        throw HttpClientException(timedOut ? QNetworkReply::TimeoutError : answer.error, answer.status.has_value());
    }
    // Redirects end here too: under the manual policy a 302 comes back as an ordinary answer and
    // is not followed.
    if (*answer.status != 200) {
        throw AIServiceException(hostedStatusText(QStringLiteral("OpenAI"), QStringLiteral("OpenAI API error: "),
                                                  *answer.status, ErrorBody::whole(answer.body)));
    }
    co_return completionText(answer.body);
}
