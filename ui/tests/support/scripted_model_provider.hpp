#pragma once
// An in-process model client for the tests of its consumers. Each request is
// recorded with its history and prompt; a scripted answer (chunks, then an
// end or a failure) is delivered on the next turn of the event loop, and a
// request without a script stays open for the test to drive.

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

#include "features/models/data/model_provider.hpp"

class ScriptedModelProvider : public ModelProvider {
public:
    struct Script {
        QStringList chunks;
        std::exception_ptr failure;  // after the chunks; none: the answer ends normally
    };

    struct Request {
        QList<Message> history;
        QString prompt;
        QPointer<ResponseStream> stream;
    };

    // service decides the token counts (gpt: characters / 4, 4 per message).
    explicit ScriptedModelProvider(std::optional<int> contextWindow = 8192, QString model = "scripted-model",
                                   ModelService service = ModelService::gpt);

    void scriptAnswer(QStringList chunks) { scripts_.enqueue(Script{std::move(chunks), nullptr}); }
    void scriptFailure(std::exception_ptr failure, QStringList chunks = {}) {
        scripts_.enqueue(Script{std::move(chunks), std::move(failure)});
    }

    // Drive an open request (index into requests).
    void sendChunk(int request, const QString& text);
    void finish(int request);
    void fail(int request, std::exception_ptr failure);
    // Whether the request's stream has ended (finished, failed or cancelled) or is gone.
    bool isClosed(int request) const;

    QList<Request> requests;
    // Runs at each request, once it is recorded.
    std::function<void(const Request&)> onRequest;

protected:
    void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) override;

private:
    QQueue<Script> scripts_;
    QSet<int> ended_;
};
