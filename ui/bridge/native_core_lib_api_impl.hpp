#pragma once
// The API of the native core as the UI uses it: each wrapper writes its
// arguments into a native buffer, calls the core by function number and
// turns the result message into a value or an exception. Asynchronous
// wrappers answer through a one-shot reply port on the event loop; results
// of several outstanding calls may arrive in any order.

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "bridge/argument_buffer.hpp"
#include "bridge/native_library.hpp"
#include "bridge/native_message.hpp"
#include "bridge/records.hpp"
#include "bridge/result_reader.hpp"

// The two files of the embedding model, named so that they cannot be swapped;
// they cross in the order of `fields()`, the tokenizer first.
struct EmbeddingModelFiles {
    QString tokenizerPath;
    QString modelPath;

    static constexpr auto fields() {
        return std::tuple(quillfen::field("tokenizer_path", &EmbeddingModelFiles::tokenizerPath),
                          quillfen::field("model_path", &EmbeddingModelFiles::modelPath));
    }
};

class NativeCoreLibApiImpl {
public:
    explicit NativeCoreLibApiImpl(std::shared_ptr<const NativeLibrary> library) : library_(std::move(library)) {}

    QCoro::Task<ContextAssemblyResult> assembleContextWithLocks(const QString& query, const QList<SourceLock>& locks,
                                                                std::optional<std::int32_t> maxTokens = {});
    QCoro::Task<QString> clearContext();
    QCoro::Task<QString> initContextRouter(std::int32_t maxEntries);
    QString initEmbeddingEngine(const EmbeddingModelFiles& files);
    QCoro::Task<> pushContextUpdate(const QString& sourceId, const QString& label, const QString& sourcesDir);

private:
    ArgumentBuffer newArguments() const { return ArgumentBuffer(*library_); }

    // Starts an asynchronous call; the task ends with the decoded value.
    template <class Value>
    QCoro::Task<Value> callAsync(quillfen_function function, ArgumentBuffer& arguments,
                                 std::function<Value(ResultReader&)> decode);

    std::shared_ptr<const NativeLibrary> library_;
};
