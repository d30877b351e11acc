# Conversations and messages.
list(APPEND LIBRARY_SOURCES
  features/chat/data/chat_documents.hpp features/chat/data/chat_documents.cpp
  features/chat/data/conversation_repository_impl.hpp features/chat/data/conversation_repository_impl.cpp
  features/chat/data/conversation_index.hpp features/chat/data/conversation_index.cpp
  features/chat/data/message_index.hpp features/chat/data/message_index.cpp
  features/chat/data/message_documents.hpp features/chat/data/message_documents.cpp
  features/chat/data/message_repository_impl.hpp features/chat/data/message_repository_impl.cpp
  features/chat/domain/conversation.hpp features/chat/domain/conversation.cpp
  features/chat/domain/conversation_repository.hpp
  features/chat/domain/message_repository.hpp
  features/chat/presentation/chat_send_order.hpp features/chat/presentation/chat_send_order.cpp
)

# The stored conversations and the sidebar's rows of them.
list(APPEND LIBRARY_SOURCES
  features/chat/conversation_list_model.hpp features/chat/conversation_list_model.cpp
  features/chat/conversations.hpp features/chat/conversations.cpp
)
list(APPEND LIBRARY_QML
  features/chat/qml/ChatEmptyState.qml
  features/chat/qml/ChatErrorBanner.qml
  features/chat/qml/ChatSidebar.qml
  features/chat/qml/ChatTopBar.qml
  features/chat/qml/ConversationItem.qml
  features/chat/qml/HomeChatEvents.qml
  features/chat/qml/OfflineModeBanner.qml
  features/chat/qml/SidebarHeader.qml
  features/chat/qml/SidebarMessage.qml
  features/chat/qml/SuggestionChip.qml
  features/chat/qml/TopBarButton.qml
)

# The open conversation, its send pipeline and the chat's remaining state.
list(APPEND LIBRARY_SOURCES
  features/chat/chat_session.hpp features/chat/chat_session.cpp
  features/chat/domain/chat_context.hpp features/chat/domain/chat_context.cpp
  features/chat/domain/chat_messages.hpp features/chat/domain/chat_messages.cpp
  features/chat/domain/send_context.hpp features/chat/domain/send_context.cpp
  features/chat/domain/source_mix.hpp
  features/chat/domain/chat_prompts.hpp features/chat/domain/chat_prompts.cpp
  features/chat/domain/chat_state.hpp
  features/chat/domain/recent_context.hpp features/chat/domain/recent_context.cpp
  features/chat/chat_send.hpp
  features/chat/chat_send_pipeline.hpp features/chat/chat_send_pipeline.cpp
)


# The chat input's rules and the message list's model.
list(APPEND LIBRARY_SOURCES
  features/chat/presentation/chat_input_rules.hpp features/chat/presentation/chat_input_rules.cpp
  features/chat/presentation/chat_list_rows.hpp features/chat/presentation/chat_list_rows.cpp
  features/chat/presentation/chat_messages_model.hpp features/chat/presentation/chat_messages_model.cpp
  features/chat/presentation/chat_progress.hpp
  features/chat/presentation/shown_message_text.hpp features/chat/presentation/shown_message_text.cpp
)
list(APPEND LIBRARY_QML
  features/chat/qml/BubbleAction.qml
  features/chat/qml/ChatInput.qml
  features/chat/qml/ChatListItem.qml
  features/chat/qml/ChatMessageList.qml
  features/chat/qml/ContextBuildingIndicator.qml
  features/chat/qml/CutNote.qml
  features/chat/qml/MessageBubble.qml
  features/chat/qml/MessageFooter.qml
  features/chat/qml/QuickActionButton.qml
  features/chat/qml/SendButton.qml
  features/chat/qml/StreamingMessageBubble.qml
  features/chat/qml/TypingIndicator.qml
)
