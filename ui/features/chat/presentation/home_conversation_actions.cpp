/*
 * Opens, starts and leaves conversations by writing to the container's shared providers; the home
 * page's face learns of it through the holders it follows. Initialising, starting and opening
 * catch their exceptions and report them on the console, while letGoOfDeletedConversation passes
 * them on to its caller. There is no rollback: steps done before a failure stay done.
 */
#include "features/chat/presentation/home_conversation_actions.hpp"

#include <QDebug>

#include "app/providers/app_providers.hpp"
#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "core/state/async_value_notifier.hpp"
#include "features/chat/presentation/providers/chat_providers.hpp"

namespace {

// Must be called from inside a catch block, because std::current_exception is null elsewhere.
void reportFailure(const QString& line) {
    qWarning().noquote() << line + asyncErrorText(std::current_exception());
}

}  // namespace

void initializeConversation(ProviderContainer& container) {
    try {
        // Empties the message list only; the current conversation is left as it is.
        container.read(conversationMessagesProvider)->set({});
        container.read(contextModeProvider)->setMode(ContextMode::anonymous);
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error loading conversation: "));
    }
}

void startNewConversation(ProviderContainer& container) {
    try {
        // An exception in one step skips those after it, so the new chat is logged only once the
        // conversation, messages and mode have been reset.
        container.read(currentConversationProvider)->set(std::nullopt);
        container.read(conversationMessagesProvider)->clear();
        container.read(contextModeProvider)->setMode(ContextMode::anonymous);
        container.read(analyticsServiceHolder)->logNewChat();
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error creating new conversation: "));
    }
}

// The id is a by-value parameter so that it survives the awaits; the container is held by
// reference and has to outlive the task.
QCoro::Task<bool> openConversation(ProviderContainer& container, QString conversationId) {
    try {
        const auto found =
            co_await container.read(conversationRepositoryProvider)->getConversationWithMessages(conversationId);
        // Nothing has been written up to here, so a conversation that no longer exists leaves the
        // open one on screen.
        if (!found) {
            co_return false;
        }
        container.read(currentConversationProvider)->set(found->first);
        container.read(conversationMessagesProvider)->set(found->second);
        // Awaited so that true also means the sources are loaded. If loading throws, the result is
        // false although the conversation and its messages are already set.
        co_await container.read(contextSourcesProvider)->loadSources();
        co_return true;
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error switching to conversation: "));
    }
    co_return false;
}

void letGoOfDeletedConversation(ProviderContainer& container, const QString& conversationId) {
    // An answer still on its way would store itself into the deleted
    // conversation, whether it is open or not.
    container.read(chatStateNotifierProvider)->stopAnswerIn(conversationId);
    const std::optional<Conversation>& open = container.read(currentConversationProvider)->state();
    // Deleting a conversation other than the open one leaves what is on screen untouched.
    if (open && open->id == conversationId) {
        container.read(currentConversationProvider)->set(std::nullopt);
        container.read(conversationMessagesProvider)->clear();
    }
}
