/*
 * Builds the values shown by the document panel and runs summary generation. state() is worked out
 * from the followed backend on each read, and copyTab() goes through it, so the copied text is
 * that of the document at the time of the call. Generated summaries are kept in this object and
 * feed the tab labels, the summary list and the copied text. generateSummaries() starts a
 * coroutine that ends in one outcome signal, or in none when the face is destroyed first.
 */
#include "features/context_building/presentation/context_document_face.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "core/errors/failure_text.hpp"
#include "features/context_building/domain/document_figures.hpp"

namespace {
constexpr int tabCount = 4;
}

ContextDocumentFace::ContextDocumentFace(QObject* parent)
    : StateFace(parent), backend_(*this, contextBuilderBackendProvider) {}

ContextDocumentValue ContextDocumentFace::state() const {
    ContextDocumentValue value;
    const ContextBuilderBackend* backend = backend_.get();
    // Without a backend the defaults stand: an empty, idle document with blank figure texts.
    if (!backend) {
        return value;
    }
    const ContextBuilderDocumentState document = backend->documentState();
    value.content = document.contextDocument.content;
    value.empty = document.contextDocument.isEmpty();
    value.processing = document.isProcessing;
    value.operation = document.currentOperation.value_or(QStringLiteral("Processing..."));
    value.errorMessage = document.errorMessage.value_or(QString());
    value.characterText = QStringLiteral("%1 characters").arg(documentCharacterCount(value.content));
    value.wordText = QStringLiteral("~%1 words").arg(documentWordCount(value.content));
    return value;
}

QStringList ContextDocumentFace::tabLabels() const {
    QStringList labels;
    for (int tab = 0; tab < tabCount; ++tab) {
        labels.append(documentTabLabel(tab, summaries_));
    }
    return labels;
}

QStringList ContextDocumentFace::summaries() const {
    // Three empty strings rather than an empty list, so indexes 0 to 2 are valid before the first
    // generation too.
    if (!summaries_) {
        return {QString(), QString(), QString()};
    }
    return {summaries_->detailed, summaries_->brief, summaries_->headline};
}

QString ContextDocumentFace::copyTab(int tab) {
    const QString text = documentTabCopyText(tab, state().content, summaries_);
    QGuiApplication::clipboard()->setText(text);
    return text;
}

// The task is dropped here because generate() catches failures itself and reports them by signal.
void ContextDocumentFace::generateSummaries() { generate(); }

QCoro::Task<> ContextDocumentFace::generate() {
    // The panel can close while the model is answering; after the wait, members may be touched
    // only through this guarded pointer.
    QPointer<ContextDocumentFace> self(this);
    try {
        const DocumentSummaries summaries =
            co_await ProviderContainer::root().read(contextBuilderBackendProvider)->generateSummaries();
        if (self) {
            // Stored before the signals, as their handlers read the labels and summaries back.
            self->summaries_ = summaries;
            emit self->summariesChanged();
            emit self->summariesGenerated();
        }
    } catch (...) {
        // A failure leaves summaries_ alone, so those of an earlier run stay visible.
        if (self) {
            emit self->summariesFailed(asyncErrorText(std::current_exception()));
        }
    }
}
