#include "bridge/native_core_lib_api_impl.hpp"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include "bridge/native_core_exceptions.hpp"
#include "bridge/reply_ports.hpp"

namespace {

using MessageFuture = QFuture<std::shared_ptr<NativeMessage>>;

// Opens a reply port whose first message fulfils the returned future.
std::pair<std::int64_t, MessageFuture> openReplyPort() {
    auto promise = std::make_shared<QPromise<std::shared_ptr<NativeMessage>>>();
    MessageFuture future = promise->future();
    promise->start();
    const std::int64_t port = ReplyPorts::open([promise](std::shared_ptr<NativeMessage> message) {
        promise->addResult(std::move(message));
        promise->finish();
    });
    return {port, future};
}

template <class Value>
QCoro::Task<Value> decodeWhenAnswered(MessageFuture reply, std::function<Value(ResultReader&)> decode) {
    const std::shared_ptr<NativeMessage> message = co_await reply;
    ResultReader reader(message->data(), message->length());
    reader.expectSuccess();
    co_return decode(reader);
}

QString decodeText(ResultReader& reader) { return reader.readText(); }

// For a function without a value: a success message is just its kind byte.
QCoro::Task<> awaitWithoutValue(QCoro::Task<bool> call) { co_await std::move(call); }

}  // namespace

template <class Value>
QCoro::Task<Value> NativeCoreLibApiImpl::callAsync(Function function, ArgumentBuffer& arguments,
                                                   std::function<Value(ResultReader&)> decode) {
    const auto call = library_->callAsync();
    const ArgumentBuffer::Block block = arguments.finish();
    auto [port, reply] = openReplyPort();
    call(function, port, block.address, block.capacity, block.length);
    return decodeWhenAnswered<Value>(std::move(reply), std::move(decode));
}

QCoro::Task<ContextAssemblyResult> NativeCoreLibApiImpl::assembleContextWithLocks(const QString& query,
                                                                                  const QList<SourceLock>& locks,
                                                                                  std::optional<std::int32_t> maxTokens) {
    ArgumentBuffer arguments = newArguments();
    arguments.writeOptionalText(query);
    arguments.writeOptionalInt32(maxTokens);
    arguments.writeSourceLocks(locks);
    return callAsync<ContextAssemblyResult>(assembleContextWithLocksFunction, arguments,
                                            [](ResultReader& reader) { return reader.readContextAssemblyResult(); });
}

QCoro::Task<QString> NativeCoreLibApiImpl::clearContext() {
    ArgumentBuffer arguments = newArguments();
    return callAsync<QString>(clearContextFunction, arguments, decodeText);
}

QCoro::Task<QString> NativeCoreLibApiImpl::initContextRouter(std::int32_t maxEntries) {
    ArgumentBuffer arguments = newArguments();
    arguments.writeInt32(maxEntries);
    return callAsync<QString>(initContextRouterFunction, arguments, decodeText);
}

QCoro::Task<> NativeCoreLibApiImpl::pushContextUpdate(const QString& sourceId, const QString& label,
                                                      const QString& sourcesDir) {
    ArgumentBuffer arguments = newArguments();
    arguments.writeText(sourceId);
    arguments.writeOptionalText(label);
    arguments.writeText(sourcesDir);
    return awaitWithoutValue(
        callAsync<bool>(pushContextUpdateFunction, arguments, [](ResultReader&) { return true; }));
}

QString NativeCoreLibApiImpl::initEmbeddingEngine(const QString& modelPath, const QString& tokenizerPath) {
    ArgumentBuffer arguments = newArguments();
    arguments.writeText(tokenizerPath);
    arguments.writeText(modelPath);
    const auto call = library_->callSync();
    const auto release = library_->freeSyncResult();
    const ArgumentBuffer::Block block = arguments.finish();
    const quillfen_sync_result result =
        call(initEmbeddingEngineFunction, block.address, block.capacity, block.length);
    if (result.data == nullptr || result.length <= 0) {
        throw NativeCorePanicException(QStringLiteral("EXECUTE_SYNC_ABORT the native call returned no result"));
    }
    // Released whether decoding succeeds or not.
    struct Release {
        decltype(&bridge_free_sync_result) free;
        quillfen_sync_result result;
        ~Release() { free(result.data, result.length); }
    } released{release, result};
    ResultReader reader(result.data, result.length);
    reader.expectSuccess();
    return reader.readText();
}
