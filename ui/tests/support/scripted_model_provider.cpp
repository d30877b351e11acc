/*
 * A request is recorded, shown to onRequest and then paired with the oldest queued script, if
 * there is one. Scripted and hand-driven answers both go through sendChunk, finish and fail, which
 * ignore a request that isClosed() reports as over, so a consumer may cancel in the middle of an
 * answer.
 */
#include "scripted_model_provider.hpp"

#include <QMetaObject>

ScriptedModelProvider::ScriptedModelProvider(std::optional<int> contextWindow, QString model, ModelService service)
    : ModelProvider(ProviderConfig(QStringLiteral("not-required"), QStringLiteral("http://127.0.0.1:9"), model,
                                   {.enableMCP = true, .maxTokens = 4096, .temperature = 0.7, .contextWindow = contextWindow}),
                    service, "ScriptedModelProvider") {}

void ScriptedModelProvider::startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) {
    requests.append(Request{history, prompt, &stream});
    if (onRequest) {
        onRequest(requests.last());
    }
    // The queue is looked at after onRequest has run, so that callback can still script the answer
    // to this very request.
    if (scripts_.isEmpty()) {
        return;
    }
    const int index = requests.size() - 1;
    // Queued so that the caller can connect to the stream before the first chunk. With the stream
    // as context object, Qt drops the call if the stream is destroyed first.
    QMetaObject::invokeMethod(
        &stream,
        [this, index, script = scripts_.dequeue()] {
            for (const QString& chunk : script.chunks) {
                sendChunk(index, chunk);
            }
            if (script.failure) {
                fail(index, script.failure);
            } else {
                finish(index);
            }
        },
        Qt::QueuedConnection);
}

void ScriptedModelProvider::sendChunk(int request, const QString& text) {
    if (!isClosed(request)) {
        emit requests[request].stream->chunkReceived(text);
    }
}

void ScriptedModelProvider::finish(int request) {
    if (!isClosed(request)) {
        // As a real answer ends: at once, from the read of its last line.
        ended_.insert(request);
        emit requests[request].stream->finished();
    }
}

void ScriptedModelProvider::fail(int request, std::exception_ptr failure) {
    if (!isClosed(request)) {
        requests[request].stream->fail(std::move(failure));
    }
}

bool ScriptedModelProvider::isClosed(int request) const {
    const QPointer<ResponseStream>& stream = requests.at(request).stream;
    // The QPointer is null once the stream is destroyed. The set covers requests ended by
    // finish(), which emits the signal itself.
    return !stream || stream->isDone() || ended_.contains(request);
}
