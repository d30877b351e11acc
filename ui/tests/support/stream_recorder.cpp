/*
 * The constructor hooks up the three signals and every later question is answered from the
 * recorded fields. The connections hold a pointer to the recorder, so it must stay alive and in
 * place while the stream can still emit.
 */
#include "stream_recorder.hpp"

#include "core/errors/plain_exception.hpp"
#include "core/errors/provider_exception.hpp"
#include "event_wait.hpp"
#include "features/models/data/http_client_exception.hpp"

StreamRecorder::StreamRecorder(ResponseStream& stream) {
    QObject::connect(&stream, &ResponseStream::chunkReceived, [this](const QString& text) { chunks.append(text); });
    QObject::connect(&stream, &ResponseStream::finished, [this] { ++finishedCount; });
    QObject::connect(&stream, &ResponseStream::failed, [this](const std::exception_ptr& failure) {
        ++failedCount;
        error = failure;
    });
    // Listening starts only after the connections, so that nothing reported straight away is
    // missed.
    stream.listen();
}

bool StreamRecorder::waitForEnd() {
    return processEventsUntil([this] { return ended(); });
}

QString StreamRecorder::errorText() const {
    if (!error) {
        return {};
    }
    // Rethrowing is the way to reach the type inside an exception_ptr. The std::exception handler
    // stands last because it would take any type derived from it.
    try {
        std::rethrow_exception(error);
    } catch (const ProviderException& failure) {
        return failure.details().value_or(QString());
    } catch (const PlainException& failure) {
        return failure.toString();
    } catch (const HttpClientException& failure) {
        return failure.toString();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}
