#pragma once
// The answer of a model client as it arrives: one chunkReceived per piece of
// text, then exactly one end event, finished() or failed(). Nothing is sent
// before listen(); cancel() (the consumer stops listening) ends the request
// and reports nothing more; abortQuietly() (the client cancels) ends the
// request at once and reports finished() from the event loop, after the
// canceller has returned, and not at all when the consumer cancels first.
// After finished(), answerEnd() tells whether the text is the whole answer.
// A body that ends without the service's closing signal fails as unfinished:
// a gateway, a proxy or the server itself may close a stream cleanly half-way.
// Consumers must not delete the stream from inside one of its signals (use
// deleteLater).

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "core/errors/error_body.hpp"
#include "features/models/data/stream_line_reader.hpp"
#include "features/models/domain/answer_end.hpp"

// What one line of a successful answer body means.
struct LineOutcome {
    enum class Kind { skip, chunk, end };
    Kind kind = Kind::skip;
    QString text;
    // The service says it stopped at the length limit: what it sent is not
    // the whole answer.
    bool cutAtLimit = false;
    // The line is the service's closing signal (or carries it): the answer
    // is over. An end is always one.
    bool closes = false;

    static LineOutcome skip() { return {}; }
    static LineOutcome chunk(QString text) { return {Kind::chunk, std::move(text)}; }
    static LineOutcome end() { return {Kind::end, {}, false, true}; }
    LineOutcome cut(bool atLimit) && {
        cutAtLimit = atLimit;
        return std::move(*this);
    }
    LineOutcome closing(bool said) && {
        closes = closes || said;
        return std::move(*this);
    }
};

// How a client reads the answer to its request.
struct BodyReader {
    // The service's name, as the failure of an unfinished answer names it.
    QString service;
    // A line of a status 200 body; a thrown exception fails the stream.
    std::function<LineOutcome(const QString& line)> onLine;
    // The failure for an answer with another status, given its body (the
    // start of it, when it is huge).
    std::function<std::exception_ptr(int status, const ErrorBody& body)> onErrorStatus;
};

class ResponseStream : public QObject {
    Q_OBJECT
public:
    // How much of the body of an answer with an error status is kept: the
    // stream fails with that much once it has arrived.
    static constexpr qsizetype maxErrorBodyBytes = 1024 * 1024;
    // How long one turn of the event loop handles lines of the body: a burst
    // of thousands of lines would otherwise hold the loop, and the screen,
    // until every chunk had been handled. The rest waits for the next turn;
    // a cancel in between stops it.
    static constexpr std::chrono::milliseconds readSlice{8};
    // What the stream takes from the reply at a time, and the most the reply
    // holds unread: past that the socket is read only as fast as lines are
    // handled, so a server that sends faster than the chat can take them
    // piles up nothing here.
    static constexpr qsizetype readBlockBytes = 64 * 1024;
    static constexpr qint64 replyBufferBytes = 1024 * 1024;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Start = std::function<void(ResponseStream&)>;
    using Translate = std::function<std::exception_ptr(std::exception_ptr)>;

    // start runs on the first listen() and sends the request (through
    // readBody or awaitReply); the stream keeps the client alive.
    ResponseStream(std::shared_ptr<QNetworkAccessManager> client, Start start, Translate translate = {});
    ~ResponseStream() override;

    void listen();
    void cancel();
    void abortQuietly();
    bool isDone() const { return done_; }
    // Its request has been sent and it has not ended yet.
    bool isActive() const { return started_ && !done_; }
    AnswerEnd answerEnd() const { return answerEnd_; }
    // Bytes of the body received and not yet handled as lines.
    qint64 heldBytes() const;
    // The clock that measures the read slices (tests step it by hand).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // For the clients.
    QNetworkAccessManager& client() const { return *client_; }
    void readBody(QNetworkReply* reply, BodyReader reader);
    // Waits for the whole answer of a preparatory request; onFinished is not
    // called once the stream has ended.
    void awaitReply(QNetworkReply* reply, std::function<void(QNetworkReply&)> onFinished);
    void fail(std::exception_ptr error);

signals:
    void chunkReceived(const QString& text);
    void finished();
    void failed(const std::exception_ptr& error);

private:
    void adopt(QNetworkReply* reply);
    void onReadyRead();
    void onReplyFinished();
    void collectErrorBody();
    ErrorBody errorBody() const;
    bool handleLine(const QString& line);
    bool handleOutcome(const LineOutcome& outcome);
    // A line longer than StreamLineReader::longLineBytes (an answer of
    // megabytes in one line) is decoded and read on a pool thread: its copies
    // would hold the loop for hundreds of milliseconds. Reading waits
    // meanwhile, so the lines keep their order.
    bool readElsewhere(QByteArray line);
    void lineReadElsewhere(const LineOutcome& outcome, std::exception_ptr failure);
    bool takeFromReply();
    void readLines();
    void readLinesNextTurn();
    void finishBody();
    bool bodyCutShort(const QNetworkReply& reply) const;
    std::exception_ptr unfinishedFailure() const;
    void end();
    void stopReply();

    std::shared_ptr<QNetworkAccessManager> client_;
    Start start_;
    Translate translate_;
    QPointer<QNetworkReply> reply_;
    BodyReader reader_;
    StreamLineReader lines_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    QByteArray unread_;           // taken from the reply, not yet read into lines
    qsizetype unreadFrom_ = 0;    // where in unread_ the next line starts
    bool moreLinesQueued_ = false;
    bool lineAway_ = false;       // a long line is being read elsewhere
    // Where a line read elsewhere comes back to: nowhere once the stream is gone.
    struct Return {
        explicit Return(ResponseStream* to) : stream(to) {}
        std::mutex mutex;
        ResponseStream* stream;
    };
    std::shared_ptr<Return> return_ = std::make_shared<Return>(this);
    bool bodyEnded_ = false;      // the reply has finished; end once unread_ is read
    QByteArray errorBody_;
    int status_ = 0;  // 0 until the status line has arrived
    qint64 bodyBytes_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool consumerCancelled_ = false;
    AnswerEnd answerEnd_ = AnswerEnd::complete;
    bool closed_ = false;  // the service's closing signal has arrived
};
