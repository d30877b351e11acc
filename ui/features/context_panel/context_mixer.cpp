/*
 * Holds the mixer's settings, signals their changes and keeps them in one store document. The
 * first load starts in the constructor, and operations wait in ready() until it and a pending
 * reread have ended. Then a copy of the settings is changed, shown and written;
 * initializeSourceIfNeeded() is the exception that skips the write. Two callbacks given to
 * document_ close the reread latch and read the document again, after which the latch opens and
 * the waiting operations go on.
 */
#include "features/context_panel/context_mixer.hpp"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "core/state/next_event_loop_turn.hpp"
#include "features/context_panel/data/context_selection_documents.hpp"

namespace documents = context_selection_documents;

ContextMixer::ContextMixer(std::shared_ptr<LocalStore> store)
    : document_(this, std::move(store), documents::collection, documents::documentId, [this] { holdForReread(); },
                [this] { reread(); }) {
    // Opened at once, since nothing is being reread yet and ready() would otherwise wait for a
    // reread that was not asked for.
    reread_->open();
    load();
}

void ContextMixer::holdForReread() {
    // If the latch is already closed it is kept: replacing it would strand the operations waiting
    // on the old one.
    if (reread_->isOpen()) {
        reread_ = std::make_shared<OnceLatch>();
        setLoading(true);
    }
}

QCoro::Task<> ContextMixer::ready() {
    co_await loaded_;
    // Fetched after the first load, so a hold that came during it is respected; the copy keeps
    // this latch alive if another takes its place.
    const std::shared_ptr<OnceLatch> reread = reread_;
    co_await *reread;
}

QCoro::Task<> ContextMixer::reread() {
    QPointer<ContextMixer> self(this);
    co_await loaded_;
    // These defaults are shown when the store has no document.
    MixerSettings read;
    try {
        const std::optional<Json> document = co_await document_.readSettled();
        if (!self) {
            co_return;
        }
        if (document) {
            read = documents::fromJson(*document);
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        qWarning().noquote() << QStringLiteral("⚠️ Failed to load context source selections: ") +
                                    asyncErrorText(std::current_exception());
        // A failed read shows the current settings again, which ends the loading state without
        // losing selections.
        read = settings_;
    }
    // Shown before the latch opens, so operations held back apply to the settings just read.
    show(std::move(read));
    const std::shared_ptr<OnceLatch> done = reread_;
    done->open();
    if (afterReread_) {
        afterReread_();
    }
}

QCoro::Task<> ContextMixer::load() {
    QPointer<ContextMixer> self(this);
    // Lets the constructor return before the read starts; the mixer may have been destroyed by the
    // next turn, hence the check.
    co_await nextEventLoopTurn();
    if (!self) {
        co_return;
    }
    bool migrated = false;
    try {
        const std::optional<Json> document = co_await document_.read();
        if (!self) {
            co_return;
        }
        if (document) {
            migrated = documents::isOlderForm(*document);
            MixerSettings read = documents::fromJson(*document);
            if (migrated) {
                qInfo().noquote() << "📦 Migrated old selection format to new format";
            }
            show(std::move(read));
        } else {
            setLoading(false);
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        // If fromJson throws on an older document the flag is already true, and without this reset
        // the defaults would overwrite that document.
        migrated = false;
        qWarning().noquote() << QStringLiteral("⚠️ Failed to load context source selections: ") +
                                    asyncErrorText(std::current_exception());
        setLoading(false);
    }
    if (migrated) {
        // Writes the migrated settings before the operations waiting on the first load are let
        // through.
        persistSelections();
    }
    // Opens after a failure as well, so operations then work on the settings in memory.
    loaded_.open();
}

QCoro::Task<> ContextMixer::changeAndPersist(Change change) {
    co_await ready();
    applyAndPersist(change);
}

void ContextMixer::applyAndPersist(const Change& change) {
    // The copy is taken after the waits and written without another one, so operations build on
    // each other's results.
    MixerSettings next = settings_;
    change(next);
    show(std::move(next));
    persistSelections();
}

// Settings that are shown are no longer loading.
void ContextMixer::show(MixerSettings settings) {
    // The settings are stored before either signal goes out, so a listener to loadingChanged
    // already sees the new ones.
    settings_ = std::move(settings);
    setLoading(false);
    emit settingsChanged();
}

void ContextMixer::setLoading(bool loading) {
    // The signal is sent only on a real change, so repeated calls with the same value stay silent.
    if (loading_ != loading) {
        loading_ = loading;
        emit loadingChanged();
    }
}

void ContextMixer::persistSelections() {
    try {
        // A failure is only logged: the settings shown stay changed while the stored document does
        // not.
        document_.write(documents::toJson(settings_));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Failed to persist context source selections: ") +
                                    asyncErrorText(std::current_exception());
    }
}

QCoro::Task<> ContextMixer::toggle(QString id) {
    // Reads the flag when the change runs, so two toggles in a row bring an included source back
    // to included.
    return changeAndPersist([id](MixerSettings& next) { next.selections.set(id, !next.isIncluded(id)); });
}

QCoro::Task<> ContextMixer::selectAll(QList<QString> ids) {
    return changeAndPersist([ids](MixerSettings& next) {
        for (const QString& id : ids) {
            next.selections.set(id, true);
        }
    });
}

QCoro::Task<> ContextMixer::clearAll(QList<QString> ids) {
    return changeAndPersist([ids](MixerSettings& next) {
        for (const QString& id : ids) {
            // The entries stay, set to false, which keeps initializeSourceIfNeeded() from turning
            // these sources on again.
            next.selections.set(id, false);
        }
    });
}

QCoro::Task<> ContextMixer::setLockedRelevance(QString id, double relevance) {
    return changeAndPersist([id, relevance](MixerSettings& next) {
        // A relevance of 1.7 becomes 1.0 and one of -0.5 becomes 0.0.
        next.lockedRelevance.set(id, std::clamp(relevance, 0.0, 1.0));
    });
}

QCoro::Task<> ContextMixer::unlockRelevance(QString id) {
    return changeAndPersist([id](MixerSettings& next) { next.lockedRelevance.remove(id); });
}

namespace {
void toggleMember(OrderedSet& set, const QString& id) {
    // Membership is the flag itself: calling this twice with one id leaves the same members,
    // though the id may move to another place in the order.
    if (set.contains(id)) {
        set.remove(id);
    } else {
        set.insert(id);
    }
}
}  // namespace

QCoro::Task<> ContextMixer::toggleSolo(QString id) {
    return changeAndPersist([id](MixerSettings& next) { toggleMember(next.soloedSources, id); });
}

QCoro::Task<> ContextMixer::toggleMute(QString id) {
    return changeAndPersist([id](MixerSettings& next) { toggleMember(next.mutedSources, id); });
}

QCoro::Task<int> ContextMixer::cleanupStaleSelections(QSet<QString> validIds) {
    co_await ready();
    QList<QString> stale;
    // Stale ids are collected first and removed later, so the selections are not changed while
    // being walked. An invalid id found only among the locked, muted or soloed sources stays.
    for (const QString& id : settings_.selections.keys()) {
        if (!validIds.contains(id)) {
            stale.append(id);
        }
    }
    if (stale.isEmpty()) {
        co_return 0;
    }
    qInfo().noquote() << QStringLiteral("🧹 Cleaning up %1 stale selection entries").arg(stale.size());
    applyAndPersist([&stale](MixerSettings& next) {
        for (const QString& id : stale) {
            next.selections.remove(id);
            next.lockedRelevance.remove(id);
            next.mutedSources.remove(id);
            next.soloedSources.remove(id);
        }
    });
    co_return static_cast<int>(stale.size());
}

QCoro::Task<> ContextMixer::initializeSourceIfNeeded(QString id) {
    co_await ready();
    // Tests for an entry, not for its value, so a source set to false is left alone. The change is
    // shown but not written by itself.
    if (!settings_.selections.contains(id)) {
        MixerSettings next = settings_;
        next.selections.set(id, true);
        show(std::move(next));
    }
}
