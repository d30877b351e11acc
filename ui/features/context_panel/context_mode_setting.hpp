#pragma once
// The context mode and its stored document ("context_mode_preference" /
// "mode", {"value": name}). Each run starts anonymous; the stored mode is
// read once, as a separate task after it is made. A mode set before
// that read has ended wins over what it reads, whichever finishes first:
// the home page's switch to anonymous at start is always the mode that
// stands. The write of such an early mode waits for the read, so that the
// read always sees the document of the previous run. After that first read,
// a document someone else writes or deletes is read again (once per
// event-loop turn) and its mode is the mode; a deleted one reads as anonymous.

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

#include "core/state/once_latch.hpp"
#include "core/store/local_store.hpp"
#include "features/context_panel/followed_document.hpp"
#include "features/context_panel/domain/context_mode.hpp"
#include "features/context_panel/domain/context_source.hpp"
#include "features/context_panel/context_mixer.hpp"

class ContextModeSetting : public QObject {
    Q_OBJECT

public:
    using SourcesReader = std::function<QList<ContextSource>()>;

    // sources gives the loaded context sources (the source list's), whose
    // selections an anonymous start clears.
    ContextModeSetting(std::shared_ptr<LocalStore> store, std::shared_ptr<ContextMixer> mixer,
                       SourcesReader sources);

    ContextMode mode() const { return mode_; }
    // Takes the mode at once; stores it without being awaited.
    void setMode(ContextMode mode);
    // The stored mode is being read.
    bool isLoading() const { return !loaded_.isOpen() || rereading_; }

signals:
    // Each time a mode is taken, also the one that stands.
    void modeChanged();

private:
    void show(ContextMode mode);
    QCoro::Task<> load();
    QCoro::Task<> reread();
    QCoro::Task<> persistMode(ContextMode mode);
    QCoro::Task<> clearSelectionsOnAnonymousStart();

    std::shared_ptr<ContextMixer> mixer_;
    SourcesReader sources_;
    ContextMode mode_ = ContextMode::anonymous;
    bool setBeforeLoad_ = false;
    OnceLatch loaded_;
    bool rereading_ = false;
    FollowedDocument document_;
};
