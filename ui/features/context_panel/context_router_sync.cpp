#include "features/context_panel/context_router_sync.hpp"

#include <QDebug>
#include <QDir>

#include "core/errors/failure_text.hpp"

namespace {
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
    request(false);
}

QCoro::Task<> ContextRouterSync::forceResync() {
    const std::shared_ptr<OnceLatch> done = request(true);
    co_await *done;
}

void ContextRouterSync::dispose() { pendingTimer_.reset(); }

void ContextRouterSync::onMixerChanged() {
    // Replacing the pending action cancels it: only the last of quick changes syncs.
    pendingTimer_ = scheduler_->runAfter(settleTime, [this] { request(false); });
}

void ContextRouterSync::onModeChanged() {
    const bool anonymous = mode_->mode() == ContextMode::anonymous;
    if (anonymous || anonymousEntered_) {
        anonymousEntered_ = anonymous;
        request(false);
    }
}

std::shared_ptr<OnceLatch> ContextRouterSync::request(bool forced) {
    if (!waiting_) {
        waiting_.emplace();
    }
    waiting_->forced = waiting_->forced || forced;
    std::shared_ptr<OnceLatch> done = waiting_->done;
    if (!running_) {
        serveRequests();
    }
    return done;
}

QCoro::Task<> ContextRouterSync::serveRequests() {
    running_ = true;
    while (waiting_) {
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

QCoro::Task<> ContextRouterSync::syncToRouter(QList<QString> included) {
    const QSet<QString> ids(included.begin(), included.end());
    if (record_ && *record_ == ids) {
        co_return;
    }
    try {
        say(QStringLiteral("\n🔄 CONTEXT ROUTER SYNC"));
        say(QStringLiteral("   Previous: %1 sources").arg(record_ ? record_->size() : 0));
        say(QStringLiteral("   Current: %1 sources").arg(ids.size()));
        if (ids.isEmpty()) {
            say(QStringLiteral("🧹 No sources selected: clearing the native router"));
            co_await registry_->clearContext();
            record_ = QSet<QString>{};
            co_return;
        }
        say(QStringLiteral("🧹 Clearing old context from router..."));
        co_await registry_->clearContext();
        QList<ContextSource> toRegister;
        for (const ContextSource& source : sources_->sources()) {
            if (ids.contains(source.id)) {
                toRegister.append(source);
            }
        }
        say(QStringLiteral("📋 Registering %1 sources with the native router").arg(toRegister.size()));
        for (const ContextSource& source : toRegister) {
            co_await pushSourceToRouter(source);
        }
        record_ = ids;
        say(QStringLiteral("✅ Context Router synced: %1 sources").arg(ids.size()));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("❌ Failed to sync context to router: ") +
                                    asyncErrorText(std::current_exception());
    }
}

QCoro::Task<> ContextRouterSync::pushSourceToRouter(ContextSource source) {
    const QString directory = sourcesDirectory_();
    QDir().mkpath(directory);
    try {
        co_await registry_->pushContextUpdate(source.id, source.displayName(), directory);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("   ❌ Failed to register ") + source.displayName() +
                                    QStringLiteral(": ") + asyncErrorText(std::current_exception());
    }
}
