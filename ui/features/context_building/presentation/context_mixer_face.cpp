#include "features/context_building/presentation/context_mixer_face.hpp"

#include "app/providers/context_providers.hpp"

ContextMixerFace::ContextMixerFace(ProviderContainer& container) : session_(*this, contextSessionProvider, container) {}

void ContextMixerFace::tapBar(const QString& id, double shownWeight) {
    if (ContextSession* session = session_.get()) {
        session->tapBar(id, shownWeight);
    }
}

void ContextMixerFace::doubleTapBar(const QString& id) {
    if (ContextSession* session = session_.get()) {
        session->doubleTapBar(id);
    }
}

double ContextMixerFace::dragStartValue(const QString& id, double shownWeight) const {
    ContextSession* session = session_.get();
    return session != nullptr ? session->dragStartValue(id, shownWeight) : -1;
}

void ContextMixerFace::endDrag(const QString& id, double value) {
    if (ContextSession* session = session_.get()) {
        session->endDrag(id, value);
    }
}

void ContextMixerFace::toggleMute(const QString& id) {
    if (ContextSession* session = session_.get()) {
        session->toggleMute(id);
    }
}

void ContextMixerFace::toggleSolo(const QString& id) {
    if (ContextSession* session = session_.get()) {
        session->toggleSolo(id);
    }
}
