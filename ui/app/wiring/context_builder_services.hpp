#pragma once
// What the application's context builder is built over: turns through the
// chat's model client of the moment, saves with summaries that client
// writes, the document panel's summaries with the stored OpenAI key, and the
// stored sources. Each reaches the objects when it runs.

#include "features/context_builder/context_builder.hpp"

class AppObjects;

ContextBuilderServices contextBuilderServices(AppObjects& objects);
