/*
 * Answers the offline banner from two followed holders, reading their state afresh on every call
 * and treating an absent holder as nothing known.
 */
#include "app/connectivity/connectivity_face.hpp"

ConnectivityFace::ConnectivityFace(ProviderContainer& container)
    : online_(*this, isOnlineProvider, container), selection_(*this, modelSelectionHolder, container) {}

QVariant ConnectivityFace::online() const {
    // The second test asks whether a flag exists, not what it says: a known false still goes out
    // as false.
    if (online_.get() == nullptr || !online_.get()->state()) {
        return {};
    }
    return *online_.get()->state();
}

bool ConnectivityFace::ollamaSelected() const {
    return selection_.get() != nullptr && selection_.get()->state().providerType == ProviderType::ollama;
}

void ConnectivityFace::selectOllama() {
    if (ModelSelection* selection = selection_.get()) {
        run([selection] { selection->selectOllama(); });
    }
}
