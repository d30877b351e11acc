/*
 * Carries wrapper calls to the core and their answers back. Asynchronous calls send a reply port's
 * id along with the argument block, and a coroutine decodes the message when that port delivers
 * it. The embedding engine's start is synchronous: it decodes the returned block directly and must
 * hand it back to the core. On both paths the reader checks for success before a value is read.
 */
#include "bridge/native_core_lib_api_impl.hpp"

#include <coroutine>
#include <utility>

#include "bridge/native_core_exceptions.hpp"
#include "bridge/reply_ports.hpp"

namespace {

// Opens a one-shot reply port; awaiting it gives the port's message. The
// waiting coroutine resumes on the event loop, where the port delivers. If
// the port is closed without a message (the application ends), the waiter
// is simply never resumed.
class ReplyPort {
public:
    // The state is shared with the port's handler, so this object can be moved into a coroutine
    // while the handler still reaches the same message and waiter.
    ReplyPort() : state_(std::make_shared<State>()) {
        id_ = ReplyPorts::open([state = state_](std::shared_ptr<NativeMessage> message) {
            state->message = std::move(message);
            if (state->waiting) {
                // The message is stored first because the resumed coroutine takes it at once. The
                // handle is cleared before resuming, so the same waiter cannot be resumed twice.
                std::exchange(state->waiting, {}).resume();
            }
        });
    }

    std::int64_t id() const { return id_; }

    // A message that came before anyone awaited is taken without suspending.
    bool await_ready() const { return state_->message != nullptr; }
    void await_suspend(std::coroutine_handle<> waiting) { state_->waiting = waiting; }
    std::shared_ptr<NativeMessage> await_resume() { return std::move(state_->message); }

private:
    struct State {
        std::shared_ptr<NativeMessage> message;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> state_;
    std::int64_t id_;
};

// Both parameters are taken by value, so the coroutine frame keeps them after callAsync has
// returned.
template <class Value>
QCoro::Task<Value> decodeWhenAnswered(ReplyPort reply, std::function<Value(ResultReader&)> decode) {
    // Held until decoding ends, because the reader works on the message's own bytes.
    const std::shared_ptr<NativeMessage> message = co_await reply;
    ResultReader reader(message->data(), message->length());
    reader.expectSuccess();
    co_return decode(reader);
}

QString decodeText(ResultReader& reader) { return reader.readText(); }

// For a function without a value: a success message is just its kind byte.
QCoro::Task<> awaitWithoutValue(QCoro::Task<bool> call) { co_await std::move(call); }

}  // namespace

// A plain function, not a coroutine: the call is sent before it returns, `arguments` is not needed
// afterwards, and a missing entry point throws here rather than on await.
template <class Value>
QCoro::Task<Value> NativeCoreLibApiImpl::callAsync(quillfen_function function, ArgumentBuffer& arguments,
                                                   std::function<Value(ResultReader&)> decode) {
    const auto call = library_->callAsync();
    const ArgumentBuffer::Block block = arguments.finish();
    // Opened before the call, so that even an immediate answer finds its handler in place.
    ReplyPort reply;
    call(function, reply.id(), block.address, block.capacity, block.length);
    return decodeWhenAnswered<Value>(std::move(reply), std::move(decode));
}

QCoro::Task<ContextAssemblyResult> NativeCoreLibApiImpl::assembleContextWithLocks(
    const QString& query, const QList<SourceLock>& locks, std::optional<std::int32_t> maxTokens) {
    ArgumentBuffer arguments = newArguments();
    // The wire order differs from the parameter order: maxTokens goes before the locks. The query
    // is written in optional form although it is always present.
    arguments.write(std::optional<QString>(query));
    arguments.write(maxTokens);
    arguments.write(locks);
    return callAsync<ContextAssemblyResult>(QUILLFEN_FUNCTION_assemble_context_with_locks, arguments,
                                            [](ResultReader& reader) { return reader.read<ContextAssemblyResult>(); });
}

QCoro::Task<QString> NativeCoreLibApiImpl::clearContext() {
    ArgumentBuffer arguments = newArguments();
    return callAsync<QString>(QUILLFEN_FUNCTION_clear_context, arguments, decodeText);
}

QCoro::Task<QString> NativeCoreLibApiImpl::initContextRouter(std::int32_t maxEntries) {
    ArgumentBuffer arguments = newArguments();
    arguments.write(maxEntries);
    return callAsync<QString>(QUILLFEN_FUNCTION_init_context_router, arguments, decodeText);
}

QCoro::Task<> NativeCoreLibApiImpl::pushContextUpdate(const QString& sourceId, const QString& label,
                                                      const QString& sourcesDir) {
    ArgumentBuffer arguments = newArguments();
    arguments.write(sourceId);
    arguments.write(std::optional<QString>(label));
    arguments.write(sourcesDir);
    // The decoder reads nothing after the success check; its `true` merely gives callAsync a value
    // type and is then dropped.
    return awaitWithoutValue(
        callAsync<bool>(QUILLFEN_FUNCTION_push_context_update, arguments, [](ResultReader&) { return true; }));
}

QString NativeCoreLibApiImpl::initEmbeddingEngine(const EmbeddingModelFiles& files) {
    ArgumentBuffer arguments = newArguments();
    arguments.write(files);
    const auto call = library_->callSync();
    // Looked up before the call, so a missing release function throws while there is no result to
    // free yet.
    const auto release = library_->freeSyncResult();
    const ArgumentBuffer::Block block = arguments.finish();
    const quillfen_sync_result result =
        call(QUILLFEN_FUNCTION_init_embedding_engine, block.address, block.capacity, block.length);
    // Released whether decoding succeeds or not.
    struct Release {
        decltype(&bridge_free_sync_result) free;
        quillfen_sync_result result;
        ~Release() {
            if (result.data != nullptr) {
                free(result.data, result.length);
            }
        }
    } released{release, result};
    // A block of length 0 also counts as no result; if its data pointer is set, `released` still
    // frees it as the exception leaves.
    if (result.data == nullptr || result.length <= 0) {
        throw NativeCorePanicException(QStringLiteral("EXECUTE_SYNC_ABORT the native call returned no result"));
    }
    ResultReader reader(result.data, result.length);
    reader.expectSuccess();
    // The string is built before `released` is destroyed, so the native bytes are still there
    // while it is read.
    return reader.readText();
}
