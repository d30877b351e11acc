#pragma once
// The context session as the chat's send pipeline sees it: the mode, the
// listed sources and their mix, and where the last assembly's weights and
// overflow are shown.

#include <memory>

#include "features/chat/domain/chat_context.hpp"
#include "features/context_panel/context_session.hpp"

class SessionChatContext : public ChatContext {
public:
    explicit SessionChatContext(std::shared_ptr<ContextSession> session) : session_(std::move(session)) {}

    QString modeText() const override;
    bool isAnonymous() const override;
    QList<ContextSource> sources() const override;
    SourceMix mixOf(const QString& sourceId) const override;
    void updateWeights(const QList<QPair<QString, double>>& weights) override;
    void updateOverflowed(const QStringList& sourceIds) override;

private:
    ContextMode mode() const;

    std::shared_ptr<ContextSession> session_;
};
