#pragma once
// The application's context builder, kept for the whole run so that the
// conversation and the document survive leaving the page.

#include "core/state/provider_container.hpp"
#include "features/context_builder/context_builder.hpp"

// Turns through the chat's model client of the moment, saves with summaries
// that client writes, the panel's summaries with the stored OpenAI key.
extern const Provider<ContextBuilder> contextBuilderHolder;
