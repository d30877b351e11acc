#include "features/context_building/presentation/context_sources_face.hpp"

#include <stdexcept>

#include "app/providers/context_providers.hpp"

ContextSourcesFace::ContextSourcesFace(ProviderContainer& container) : session_(*this, contextSessionProvider, container) {
    connect(this, &StateFace::stateChanged, this, &ContextSourcesFace::followSession);
    followSession();
}

void ContextSourcesFace::followSession() {
    ContextSession* session = session_.get();
    if (session == followed_) {
        return;
    }
    for (const QMetaObject::Connection& relay : std::as_const(relays_)) {
        disconnect(relay);
    }
    relays_.clear();
    followed_ = session;
    if (session == nullptr) {
        return;
    }
    relays_ << connect(session, &ContextSession::listChanged, this, &StateFace::stateChanged)
            << connect(session, &ContextSession::modeChanged, this, &StateFace::stateChanged)
            << connect(session, &ContextSession::failed, this, [this](const QString& message) {
                   fail(std::make_exception_ptr(std::runtime_error(message.toStdString())));
               });
}

ContextSourcesValue ContextSourcesFace::state() const {
    ContextSourcesValue value;
    if (const ContextSession* session = session_.get()) {
        value.includedTokensText = session->includedTokensText();
        value.totalTokensText = session->totalTokensText();
        value.hasIncluded = session->hasIncluded();
        value.sourceCount = session->sourceCount();
    }
    return value;
}

KeyedListModel* ContextSourcesFace::presetEntries() const {
    ContextSession* session = session_.get();
    return session != nullptr ? session->presetEntries() : nullptr;
}

ContextSourceListModel* ContextSourcesFace::sources() const {
    ContextSession* session = session_.get();
    return session != nullptr ? session->sources() : nullptr;
}

QString ContextSourcesFace::mode() const {
    const ContextSession* session = session_.get();
    return session != nullptr ? session->modeName() : QString();
}

void ContextSourcesFace::toggleSource(const QString& id) {
    if (ContextSession* session = session_.get()) {
        session->toggleSource(id);
    }
}

void ContextSourcesFace::loadSources() {
    if (ContextSession* session = session_.get()) {
        session->loadSources();
    }
}
