#pragma once
// The document panel of the context builder: the document being built with
// its figures, and the three summaries the panel had written. The summaries
// belong to the panel alone (one opening of the page): they are not stored
// and stay when the document changes.

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/presentation/context_builder_backend.hpp"

class ContextDocumentValue {
    Q_GADGET
    QML_VALUE_TYPE(contextDocumentValue)
    Q_PROPERTY(QString content MEMBER content)
    // Blank after trimming.
    Q_PROPERTY(bool empty MEMBER empty)
    Q_PROPERTY(bool processing MEMBER processing)
    // The running operation, or "Processing..." when none is named.
    Q_PROPERTY(QString operation MEMBER operation)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage)
    Q_PROPERTY(QString characterText MEMBER characterText)
    Q_PROPERTY(QString wordText MEMBER wordText)

public:
    QString content;
    bool empty = true;
    bool processing = false;
    QString operation;
    QString errorMessage;
    QString characterText;  // "1234 characters"
    QString wordText;       // "~210 words"
};

class ContextDocumentFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ContextDocumentValue state READ state NOTIFY stateChanged)
    // The four tab labels, in order.
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY summariesChanged)
    // The detailed, brief and headline summaries; empty before the first
    // generation.
    Q_PROPERTY(QStringList summaries READ summaries NOTIFY summariesChanged)

public:
    explicit ContextDocumentFace(QObject* parent = nullptr);

    ContextDocumentValue state() const;
    QStringList tabLabels() const;
    QStringList summaries() const;

    // Puts the tab's text on the clipboard and gives it.
    Q_INVOKABLE QString copyTab(int tab);
    Q_INVOKABLE void generateSummaries();

signals:
    void summariesChanged();
    void summariesGenerated();
    void summariesFailed(const QString& message);

private:
    QCoro::Task<> generate();

    FollowedHolder<ContextBuilderBackend> backend_;
    std::optional<DocumentSummaries> summaries_;
};
