/*
 * Looks up context sources in the local store and fills a file source with its text and token
 * estimate. A missing file leaves the source as it came, with a warning, while an unreadable or
 * wrongly encoded one throws.
 */
#include "features/context_building/data/context_source_repository_impl.hpp"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <stdexcept>

#include "core/utils/token_estimate.hpp"
#include "features/context_building/data/context_source_documents.hpp"

QCoro::Task<std::optional<ContextSource>> ContextSourceRepositoryImpl::getContextSource(QString id) {
    const auto document = store_->store().get(context_source_documents::collection, id);
    if (!document) {
        co_return std::nullopt;
    }
    co_return context_source_documents::fromJsonStrict(*document);
}

QCoro::Task<std::optional<ContextSource>> ContextSourceRepositoryImpl::loadContextSourceContent(ContextSource source) {
    if (source.type != ContextSourceType::file) {
        co_return source;
    }
    // False for a directory as well as for a missing path.
    if (!QFileInfo(source.path).isFile()) {
        qWarning().noquote() << "⚠️  File not found: " + source.path;
        co_return source;
    }
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot read " + source.path.toStdString() + ": " + file.errorString().toStdString());
    }
    // Stateless makes a sequence cut off at the end of the file an error too, instead of being
    // held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(file.readAll());
    // Meaningful only after the conversion to QString above, which does the decoding.
    if (decoder.hasError()) {
        throw std::runtime_error("The file " + source.path.toStdString() + " is not UTF-8 text");
    }
    co_return source.copyWith(text, estimateTokens(text));
}
