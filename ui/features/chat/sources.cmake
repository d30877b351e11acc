# Conversations and messages.
list(APPEND APP_SOURCES
  features/chat/data/chat_documents.hpp features/chat/data/chat_documents.cpp
  features/chat/data/conversation_repository_impl.hpp features/chat/data/conversation_repository_impl.cpp
  features/chat/data/message_documents.hpp features/chat/data/message_documents.cpp
  features/chat/data/message_repository_impl.hpp features/chat/data/message_repository_impl.cpp
  features/chat/domain/conversation.hpp features/chat/domain/conversation.cpp
  features/chat/domain/conversation_repository.hpp
  features/chat/domain/message.hpp features/chat/domain/message.cpp
  features/chat/domain/message_repository.hpp
)
list(APPEND APP_QML
  features/chat/qml/ChatInput.qml
  features/chat/qml/ChatMessageList.qml
)
