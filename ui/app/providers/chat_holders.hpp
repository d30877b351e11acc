#pragma once
// The application's chat objects, one each, built over the store's
// repositories.

#include "core/state/provider_container.hpp"
#include "features/chat/conversations.hpp"

extern const Provider<Conversations> conversationsHolder;
