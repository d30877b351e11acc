#pragma once
// The context builder's holders as the application has them: the builder's
// messages and document state, the chat's model of the moment for each
// turn, the built sources' holder for saving and deleting, the source
// repository for loading, and the context panel's source list.

#include "features/context_building/presentation/context_builder_backend.hpp"

class ContextBuilderMessagesNotifier;
class ContextManagerNotifier;

class ChatRoadContextBuilder : public ContextBuilderBackend {
    Q_OBJECT
public:
    explicit ChatRoadContextBuilder(ProviderContainer& container);

    QList<Message> messages() const override;
    void clearMessages() override;
    void addMessage(const Message& message) override;
    void updateMessage(const QString& id, const QString& content) override;

    ContextBuilderDocumentState documentState() const override;
    void clearDocument() override;
    void updateDocument(const ContextDocument& document) override;
    void setProcessing(bool processing, std::optional<QString> operation = std::nullopt) override;

    std::unique_ptr<BuilderAnswerStream> streamTurn(const QList<Message>& history, const QString& input,
                                                    const ContextDocument& document) override;
    QCoro::Task<QString> saveSource(QString content, std::optional<QString> id, QString name) override;
    QCoro::Task<> deleteSource(QString id) override;
    QCoro::Task<std::optional<ContextSource>> loadSource(QString id) override;
    QCoro::Task<> reloadUserSources() override;
    QCoro::Task<DocumentSummaries> generateSummaries() override;

private:
    ProviderContainer& container_;
    std::shared_ptr<ContextBuilderMessagesNotifier> messages_;
    std::shared_ptr<ContextManagerNotifier> document_;
};
