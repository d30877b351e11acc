/*
 * Turns changes of the mixer and the mode into runs that clear the native router and register
 * sources again. request and hold only queue work; serveRequests is the one loop that takes it up,
 * so native calls of two runs never mix. The loop serves holds first, then the single merged
 * request, and compares the selection with record_ to skip a run that would change nothing.
 * Callers that need the outcome wait on a latch, which opens after a failed run too.
 */
#include "features/context_panel/context_router_sync.hpp"

#include <QDebug>
#include <QDir>
#include <QPointer>

#include "core/errors/failure_text.hpp"

namespace {
// noquote keeps QDebug from putting the line in quotes and escaping its line breaks.
void say(const QString& line) { qInfo().noquote() << line; }
}  // namespace

ContextRouterSync::ContextRouterSync(std::shared_ptr<ContextMixer> mixer,
                                     std::shared_ptr<ContextSourceListing> sources,
                                     std::shared_ptr<ContextModeSetting> mode,
                                     std::shared_ptr<ContextRouterRegistry> registry,
                                     std::shared_ptr<Scheduler> scheduler, std::function<QString()> sourcesDirectory)
    : mixer_(std::move(mixer)),
      sources_(std::move(sources)),
      mode_(std::move(mode)),
      registry_(std::move(registry)),
      scheduler_(std::move(scheduler)),
      sourcesDirectory_(std::move(sourcesDirectory)) {
    connect(mixer_.get(), &ContextMixer::settingsChanged, this, &ContextRouterSync::onMixerChanged);
    connect(mode_.get(), &ContextModeSetting::modeChanged, this, &ContextRouterSync::onModeChanged);
    // record_ starts as an empty set, so this first run makes no native call when no source is
    // included.
    request(false);
}

QCoro::Task<> ContextRouterSync::forceResync() {
    // The latch may belong to a request that was already waiting; the caller then shares its run,
    // which is now forced.
    const std::shared_ptr<OnceLatch> done = request(true);
    co_await *done;
}

QCoro::Task<RouterHold> ContextRouterSync::hold(QList<ContextSource> sources) {
    HoldRequest request{std::move(sources)};
    // Both latches are copied out first, because the request is moved into the queue before they
    // are used.
    const std::shared_ptr<OnceLatch> registered = request.registered;
    const std::shared_ptr<OnceLatch> released = request.released;
    holds_.push_back(std::move(request));
    serveWhenIdle();
    co_await *registered;
    co_return RouterHold(released);
}

// Only the timer goes: queued requests and a run in progress are not touched.
void ContextRouterSync::dispose() { pendingTimer_.reset(); }

void ContextRouterSync::onMixerChanged() {
    // Replacing the pending action cancels it: only the last of quick changes syncs.
    pendingTimer_ = scheduler_->runAfter(settleTime, [this] { request(false); });
}

void ContextRouterSync::onModeChanged() {
    const bool anonymous = mode_->mode() == ContextMode::anonymous;
    // Entering and leaving anonymous mode both need a run; a change between none and global asks
    // for none here. From anonymous to none, anonymous is false but anonymousEntered_ is still
    // true, so the branch is taken. The flag must be set before the request, since the run may
    // start inside that call and reads it.
    if (anonymous || anonymousEntered_) {
        anonymousEntered_ = anonymous;
        request(false);
    }
}

std::shared_ptr<OnceLatch> ContextRouterSync::request(bool forced) {
    if (!waiting_) {
        waiting_.emplace();
    }
    // Once forced, a merged request stays forced: a timer's unforced request joining a forced one
    // gives true || false.
    waiting_->forced = waiting_->forced || forced;
    // Taken before serving, because a QCoro task starts inside the call and the loop may already
    // have emptied waiting_ when it returns.
    std::shared_ptr<OnceLatch> done = waiting_->done;
    serveWhenIdle();
    return done;
}

void ContextRouterSync::serveWhenIdle() {
    if (!running_) {
        serveRequests();
    }
}

QCoro::Task<> ContextRouterSync::serveRequests() {
    // A send may let its hold go after the synchronisation is gone.
    QPointer<ContextRouterSync> self(this);
    // Set before the first suspension, so that requests made during a run only queue. The loop
    // condition is read again after each turn and picks them up.
    running_ = true;
    while (!holds_.empty() || waiting_) {
        if (!holds_.empty()) {
            HoldRequest hold = std::move(holds_.front());
            holds_.pop_front();
            auto serving = serveHold(std::move(hold));
            co_await std::move(serving);
            if (!self) {
                co_return;
            }
            continue;
        }
        // Taken out before the run starts: a request made during it then gets a fresh entry and
        // latch, and a run of its own with the newer selection.
        const Request current = std::move(*waiting_);
        waiting_.reset();
        if (current.forced) {
            record_.reset();
        }
        QList<QString> included;
        if (!anonymousEntered_) {
            included = mixer_->settings().includedSourceIds();
        }
        co_await syncToRouter(std::move(included));
        current.done->open();
    }
    running_ = false;
}

// The router holds the send's sources from its registration until the send
// lets go; what the last selection asked for is then registered again.
QCoro::Task<> ContextRouterSync::serveHold(HoldRequest hold) {
    // With no record, a failed registration leaves nothing to match, so the run after the hold
    // clears and registers again.
    record_.reset();
    say(QStringLiteral("\n🔄 CONTEXT ROUTER SYNC"));
    say(QStringLiteral("   Holding the %1 sources of a message being sent").arg(hold.sources.size()));
    QSet<QString> ids;
    for (const ContextSource& source : hold.sources) {
        ids.insert(source.id);
    }
    if (co_await clearAndRegister(hold.sources)) {
        record_ = ids;
    }
    QPointer<ContextRouterSync> self(this);
    // Opened after a failed registration too, so that the send is not left waiting.
    hold.registered->open();
    // running_ stays true during this wait, so no other run can touch the router until the hold is
    // let go.
    co_await *hold.released;
    // Back to the selection of this moment (no native call when it is the same).
    if (self && !waiting_) {
        waiting_.emplace();
    }
}

QCoro::Task<> ContextRouterSync::syncToRouter(QList<QString> included) {
    // Compared as sets, so order does not count: a, b against a record of b, a makes no native
    // call.
    const QSet<QString> ids(included.begin(), included.end());
    if (record_ && *record_ == ids) {
        co_return;
    }
    say(QStringLiteral("\n🔄 CONTEXT ROUTER SYNC"));
    say(QStringLiteral("   Previous: %1 sources").arg(record_ ? record_->size() : 0));
    say(QStringLiteral("   Current: %1 sources").arg(ids.size()));
    // A set has no order of its own, so the listing is walked to register the sources in list
    // order.
    QList<ContextSource> toRegister;
    for (const ContextSource& source : sources_->sources()) {
        if (ids.contains(source.id)) {
            toRegister.append(source);
        }
    }
    if (co_await clearAndRegister(std::move(toRegister))) {
        record_ = ids;
        if (!ids.isEmpty()) {
            say(QStringLiteral("✅ Context Router synced: %1 sources").arg(ids.size()));
        }
    }
}

// A source that fails to register is logged in pushSourceToRouter and does not stop the others:
// when the second of three fails, the third is still pushed and the result is true. A failure to
// clear ends the run with false before anything is registered.
QCoro::Task<bool> ContextRouterSync::clearAndRegister(QList<ContextSource> sources) {
    try {
        if (sources.isEmpty()) {
            say(QStringLiteral("🧹 No sources selected: clearing the native router"));
            co_await registry_->clearContext();
            co_return true;
        }
        say(QStringLiteral("🧹 Clearing old context from router..."));
        co_await registry_->clearContext();
        say(QStringLiteral("📋 Registering %1 sources with the native router").arg(sources.size()));
        for (const ContextSource& source : sources) {
            co_await pushSourceToRouter(source);
        }
        co_return true;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("❌ Failed to sync context to router: ") +
                                    asyncErrorText(std::current_exception());
        co_return false;
    }
}

QCoro::Task<> ContextRouterSync::pushSourceToRouter(ContextSource source) {
    const QString directory = sourcesDirectory_();
    // mkpath also makes missing parents and does nothing when the directory is there.
    QDir().mkpath(directory);
    try {
        co_await registry_->pushContextUpdate(source.id, source.displayName(), directory);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("   ❌ Failed to register ") + source.displayName() +
                                    QStringLiteral(": ") + asyncErrorText(std::current_exception());
    }
}
