#include "features/models/data/response_stream.hpp"

#include <QThreadPool>

#include "core/errors/provider_exception.hpp"
#include "features/models/data/http_client_exception.hpp"

ResponseStream::ResponseStream(std::shared_ptr<QNetworkAccessManager> client, Start start, Translate translate)
    : client_(std::move(client)), start_(std::move(start)), translate_(std::move(translate)) {}

ResponseStream::~ResponseStream() {
    {
        const std::lock_guard lock(return_->mutex);
        return_->stream = nullptr;
    }
    done_ = true;
    stopReply();
}

void ResponseStream::listen() {
    if (started_ || done_) {
        return;
    }
    started_ = true;
    try {
        start_(*this);
    } catch (...) {
        fail(std::current_exception());
    }
}

void ResponseStream::cancel() {
    consumerCancelled_ = true;
    done_ = true;
    stopReply();
}

void ResponseStream::abortQuietly() {
    if (done_) {
        return;
    }
    done_ = true;
    answerEnd_ = AnswerEnd::stopped;
    stopReply();
    // The canceller's own consumer drops the stream right after cancelling;
    // an end delivered inside this call would reach it first and pass the
    // partial answer off as a finished one.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!consumerCancelled_) {
                emit finished();
            }
        },
        Qt::QueuedConnection);
}

void ResponseStream::adopt(QNetworkReply* reply) {
    stopReply();
    reply->setParent(this);
    reply_ = reply;
    status_ = 0;
}

void ResponseStream::readBody(QNetworkReply* reply, BodyReader reader) {
    adopt(reply);
    unread_.clear();
    unreadFrom_ = 0;
    bodyEnded_ = false;
    reader_ = std::move(reader);
    closed_ = false;
    reply->setReadBufferSize(replyBufferBytes);
    // A POST's limit set before its body has been taken never reaches the
    // network thread; set again once the request has gone out, it does.
    connect(reply, &QNetworkReply::requestSent, this, [reply] { reply->setReadBufferSize(replyBufferBytes); });
    connect(reply, &QNetworkReply::readyRead, this, &ResponseStream::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &ResponseStream::onReplyFinished);
}

void ResponseStream::awaitReply(QNetworkReply* reply, std::function<void(QNetworkReply&)> onFinished) {
    adopt(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, onFinished = std::move(onFinished)] {
        if (done_ || reply != reply_) {
            return;
        }
        reply_ = nullptr;
        reply->deleteLater();
        try {
            onFinished(*reply);
        } catch (...) {
            fail(std::current_exception());
        }
    });
}

void ResponseStream::onReadyRead() {
    if (done_ || !reply_) {
        return;
    }
    if (status_ == 0) {
        status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    if (status_ != 200) {
        collectErrorBody();
        return;
    }
    // A continuation already queued takes the new bytes with the rest.
    if (!moreLinesQueued_) {
        readLines();
    }
}

void ResponseStream::collectErrorBody() {
    errorBody_ += reply_->read(maxErrorBodyBytes - errorBody_.size());
    // The rest of a huge error body tells nothing more; the start is enough.
    if (errorBody_.size() >= maxErrorBodyBytes) {
        fail(reader_.onErrorStatus(status_, errorBody()));
    }
}

ErrorBody ResponseStream::errorBody() const {
    if (reply_->isFinished() && reply_->bytesAvailable() == 0) {
        return ErrorBody::whole(errorBody_);
    }
    bool known = false;
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return {errorBody_, known && announced >= errorBody_.size() ? announced : ErrorBody::unknownSize};
}

qint64 ResponseStream::heldBytes() const {
    return (unread_.size() - unreadFrom_) + (reply_ ? reply_->bytesAvailable() : 0);
}

// The next block of the body; false when the reply holds nothing more yet.
bool ResponseStream::takeFromReply() {
    unread_ = reply_->read(readBlockBytes);
    unreadFrom_ = 0;
    bodyBytes_ += unread_.size();
    return !unread_.isEmpty();
}

// Handles lines for one slice of time, then lets the loop turn; what is left
// (in the block or in the reply) is read on the next turn, new bytes as they
// arrive.
void ResponseStream::readLines() {
    if (done_ || lineAway_) {
        return;
    }
    const auto sliceEnd = clock_() + readSlice;
    try {
        do {
            if (unreadFrom_ == unread_.size() && !takeFromReply()) {
                break;
            }
            unreadFrom_ += lines_.feedSome(
                QByteArrayView(unread_).sliced(unreadFrom_), 1, [this](const QString& line) { return handleLine(line); },
                [this](QByteArray line) { return readElsewhere(std::move(line)); });
        } while (!done_ && !lineAway_ && clock_() < sliceEnd);
    } catch (...) {
        fail(std::current_exception());
        return;
    }
    if (done_ || lineAway_) {
        return;
    }
    if (heldBytes() > 0) {
        readLinesNextTurn();
    } else if (bodyEnded_) {
        finishBody();
    }
}

void ResponseStream::readLinesNextTurn() {
    if (moreLinesQueued_) {
        return;
    }
    moreLinesQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            moreLinesQueued_ = false;
            readLines();
        },
        Qt::QueuedConnection);
}

bool ResponseStream::handleLine(const QString& line) { return handleOutcome(reader_.onLine(line)); }

bool ResponseStream::handleOutcome(const LineOutcome& outcome) {
    if (outcome.cutAtLimit) {
        answerEnd_ = AnswerEnd::cutAtLimit;
    }
    closed_ = closed_ || outcome.closes;
    switch (outcome.kind) {
        case LineOutcome::Kind::skip: break;
        case LineOutcome::Kind::chunk: emit chunkReceived(outcome.text); break;
        case LineOutcome::Kind::end: end(); break;
    }
    return !done_;
}

// The reader's line handler runs there alone: reading waits until it is back.
bool ResponseStream::readElsewhere(QByteArray line) {
    lineAway_ = true;
    QThreadPool::globalInstance()->start([back = return_, onLine = reader_.onLine, line = std::move(line)] {
        auto outcome = std::make_shared<LineOutcome>();
        std::exception_ptr failure;
        try {
            *outcome = onLine(StreamLineReader::decodedLine(line));
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(back->mutex);
        if (ResponseStream* stream = back->stream) {
            QMetaObject::invokeMethod(
                stream, [stream, outcome, failure] { stream->lineReadElsewhere(*outcome, failure); },
                Qt::QueuedConnection);
        }
    });
    return true;
}

void ResponseStream::lineReadElsewhere(const LineOutcome& outcome, std::exception_ptr failure) {
    lineAway_ = false;
    if (done_) {
        return;
    }
    if (failure) {
        fail(failure);
        return;
    }
    if (handleOutcome(outcome)) {
        readLines();
    }
}

void ResponseStream::onReplyFinished() {
    if (done_ || !reply_) {
        return;
    }
    QNetworkReply* reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        fail(std::make_exception_ptr(HttpClientException(reply->error(), false)));
        return;
    }
    status_ = status.toInt();
    if (status_ != 200) {
        collectErrorBody();
        if (!done_) {
            fail(reader_.onErrorStatus(status_, errorBody()));
        }
        return;
    }
    bodyEnded_ = true;
    if (!moreLinesQueued_) {
        readLines();
    }
}

// Every line that arrived before the reply finished has been handled.
void ResponseStream::finishBody() {
    QNetworkReply* reply = reply_;
    if (reply->error() != QNetworkReply::NoError) {
        fail(std::make_exception_ptr(HttpClientException(reply->error(), true)));
        return;
    }
    if (bodyCutShort(*reply)) {
        fail(std::make_exception_ptr(HttpClientException(QNetworkReply::RemoteHostClosedError, true)));
        return;
    }
    try {
        lines_.finish([this](const QString& line) { return handleLine(line); });
    } catch (...) {
        fail(std::current_exception());
        return;
    }
    if (done_) {
        return;
    }
    if (!closed_) {
        fail(unfinishedFailure());
        return;
    }
    end();
}

// Worded as the service's own failure, so that the chat keeps it with the
// conversation as it keeps a dropped connection to the local server.
std::exception_ptr ResponseStream::unfinishedFailure() const {
    return std::make_exception_ptr(ProviderException(
        QStringLiteral("Unfinished answer"),
        QStringLiteral("The answer ended before the service finished it. Send your message again for a whole answer."),
        reader_.service, true));
}

bool ResponseStream::bodyCutShort(const QNetworkReply& reply) const {
    // The network layer does not always report a connection that closed
    // before the announced length; a cut answer must not pass for a whole one.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply.rawHeader("Content-Encoding");
    const bool identity = encoding.isEmpty() || encoding.compare("identity", Qt::CaseInsensitive) == 0;
    return identity && length.isValid() && bodyBytes_ < length.toLongLong();
}

void ResponseStream::fail(std::exception_ptr error) {
    if (done_) {
        return;
    }
    done_ = true;
    stopReply();
    emit failed(translate_ ? translate_(error) : error);
}

void ResponseStream::end() {
    done_ = true;
    stopReply();
    emit finished();
}

void ResponseStream::stopReply() {
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        if (reply->isRunning()) {
            reply->abort();
        }
        reply->deleteLater();
    }
}
