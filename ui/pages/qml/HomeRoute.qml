import QtQuick
import Brevantis

// The page of "/homescreen": the home page over the application's chat,
// its conversations, context state and connectivity.
HomePage {
    chat: ChatSession
    conversations: Conversations
    context: ContextSession
    connectivity: Connectivity
}
