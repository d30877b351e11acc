#pragma once
// One-shot text requests for the context builder's document panel: one
// prompt in, the whole answer out, no streaming and no history.

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

#include "features/models/domain/model_service.hpp"

class AIServiceException : public std::runtime_error {
public:
    explicit AIServiceException(const QString& message)
        : std::runtime_error(("AIServiceException: " + message).toStdString()), message_(message) {}
    const QString& message() const { return message_; }
    QString toString() const { return QString::fromStdString(what()); }

private:
    QString message_;
};

class SimpleAIService {
public:
    // The most a whole answer may hold; a summary needs a few kilobytes.
    static constexpr qsizetype maxAnswerBytes = 1024 * 1024;
    // How long a request may go without receiving anything: the service
    // sends nothing until the whole answer is written.
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::minutes(2);

    SimpleAIService(QString apiKey, ModelService service, std::optional<QString> model);

    // Tests shorten it.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    ModelService service() const { return service_; }
    const std::optional<QString>& model() const { return model_; }

    // The answer to prompt as the only user message. Every failure is an
    // AIServiceException whose text never carries the key; an answer that
    // the service cut at its length limit or blocked is a failure too.
    QCoro::Task<QString> generateText(QString prompt);

private:
    QCoro::Task<QString> askOpenAi(QString prompt);

    QString apiKey_;
    ModelService service_;
    std::optional<QString> model_;
    std::chrono::milliseconds timeout_ = defaultTimeout;
    std::shared_ptr<QNetworkAccessManager> client_;
};
