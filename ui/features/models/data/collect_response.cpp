/*
 * Turns an answer stream that works by signals into one text to await. The slots write into the
 * text and the outcome of the waiting coroutine, and the end signal resumes it to return the text
 * or raise the failure.
 */
#include "features/models/data/collect_response.hpp"

#include <coroutine>

#include "core/errors/plain_exception.hpp"
#include "features/models/data/stream_handle.hpp"
#include "features/models/domain/answer_notes.hpp"

namespace {

// How the stream ended, and who waits for it.
struct StreamOutcome {
    bool ended = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiting;

    void end(const ResponseStream& stream) {
        // A finished signal alone does not mean a whole answer, so two of the three ends become
        // failures.
        switch (stream.answerEnd()) {
            case AnswerEnd::complete: end(nullptr); return;
            case AnswerEnd::cutAtLimit:
                end(std::make_exception_ptr(PlainException(cutAnswerFailure)));
                return;
            case AnswerEnd::stopped:
                end(std::make_exception_ptr(PlainException(QStringLiteral("The answer was stopped before its end"))));
                return;
        }
    }

    void end(std::exception_ptr failure) {
        ended = true;
        error = std::move(failure);
        if (waiting) {
            // The handle is cleared before the resume, since the resumed coroutine may run to its
            // end and destroy this outcome with it. Nothing here may touch a member afterwards.
            std::exchange(waiting, nullptr).resume();
        }
    }
};

class StreamEnd {
public:
    explicit StreamEnd(StreamOutcome& outcome) : outcome_(outcome) {}

    // A stream that ended during listen() has already sent its signal; suspending then would wait
    // for ever.
    bool await_ready() const { return outcome_.ended; }
    void await_suspend(std::coroutine_handle<> waiting) { outcome_.waiting = waiting; }
    void await_resume() const {
        // Raised inside the waiting coroutine, so the text gathered until then is dropped.
        if (outcome_.error) {
            std::rethrow_exception(outcome_.error);
        }
    }

private:
    StreamOutcome& outcome_;
};

}  // namespace

QCoro::Task<QString> collectText(std::unique_ptr<ResponseStream> owned) {
    // The coroutine resumes inside the stream's end signal.
    const StreamHandle stream = takeStream(std::move(owned));
    QString text;
    StreamOutcome outcome;
    QObject::connect(stream.get(), &ResponseStream::chunkReceived, stream.get(),
                     [&text](const QString& chunk) { text += chunk; });
    QObject::connect(stream.get(), &ResponseStream::finished, stream.get(),
                     [&outcome, answer = stream.get()] { outcome.end(*answer); });
    QObject::connect(stream.get(), &ResponseStream::failed, stream.get(),
                     [&outcome](const std::exception_ptr& error) { outcome.end(error); });
    // Only now are all three slots connected, so neither a first chunk nor an immediate failure is
    // missed.
    stream->listen();
    co_await StreamEnd(outcome);
    co_return text;
}

// Not a coroutine itself: the answer is requested during the call, and only the stream is carried
// into the wait.
QCoro::Task<QString> collectResponse(ModelProvider& provider, const QList<Message>& history, const QString& prompt) {
    return collectText(provider.generateResponse(history, prompt));
}
