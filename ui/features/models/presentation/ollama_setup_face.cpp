/*
 * Shows the followed Ollama status as a wizard view, "loading" while there is none, and rechecks
 * by invalidating its holder.
 */
#include "features/models/presentation/ollama_setup_face.hpp"

OllamaSetupView OllamaSetupFace::state() const {
    return holder_.get() == nullptr ? OllamaSetupView{} : describeOllamaSetup(holder_.get()->state());
}

void OllamaSetupFace::checkAgain() { ProviderContainer::root().invalidate(ollamaStatusHolder); }
