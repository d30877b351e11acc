#pragma once
// What the home page does to the open conversation, on the chat's holders:
// the first frame's reset, a new conversation, opening a stored one and
// letting go of a deleted one. Each failure is reported on the console only, with the line
// that names the action; the screen keeps what it showed.

#include <QCoroTask>
#include <QString>

#include "core/state/provider_container.hpp"

// The first frame: an empty message list and anonymous mode, whatever was
// stored; the open conversation is left as it is.
void initializeConversation(ProviderContainer& container);

// No open conversation, an empty list and anonymous mode; the chat creates
// the conversation document with the first message.
void startNewConversation(ProviderContainer& container);

// Opens a stored conversation with its messages and reloads the sources;
// false (and nothing changed) when it no longer exists or reading failed.
QCoro::Task<bool> openConversation(ProviderContainer& container, QString conversationId);

// After a conversation is deleted: an answer still on its way into it stops,
// and the open conversation is let go when it was that one.
void letGoOfDeletedConversation(ProviderContainer& container, const QString& conversationId);
