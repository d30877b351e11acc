#pragma once
// One turn of the context builder as it streams: the reply placeholder it
// writes into, the document it started from and the last answer it
// consumed. Owned by the page's face, so
// a closed page takes its turns, and their streams, with it.

#include <QObject>
#include <memory>

#include "features/context_building/presentation/context_builder_backend.hpp"

class ContextBuilderFace;

class BuilderTurn : public QObject {
    Q_OBJECT
public:
    BuilderTurn(ContextBuilderFace& face, QString placeholderId, ContextDocument documentBefore,
                std::unique_ptr<BuilderAnswerStream> stream);

    void start() { stream_->start(); }
    const QString& placeholderId() const { return placeholderId_; }
    const ContextDocument& documentBefore() const { return documentBefore_; }
    const QString& lastAnswer() const { return lastAnswer_; }

private:
    void consume(const QString& answer);

    ContextBuilderFace& face_;
    QString placeholderId_;
    ContextDocument documentBefore_;
    QString lastAnswer_;
    std::unique_ptr<BuilderAnswerStream> stream_;
};
