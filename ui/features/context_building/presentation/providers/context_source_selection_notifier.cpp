/*
 * Holds the mixer state in memory and mirrors it to one store document. The constructor starts the
 * first load; operations wait in ready() for that load and for a pending reread, then change a
 * copy of the state and publish it. A change of the collection that is not this holder's own write
 * closes the reread latch and requests a reread, which replaces the state and opens the latch
 * again. Both load() and reread() check a QPointer after reading, since the holder may be gone by
 * then.
 */
#include "features/context_building/presentation/providers/context_source_selection_notifier.hpp"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "core/state/next_event_loop_turn.hpp"
#include "core/store/read_document.hpp"
#include "features/context_building/data/settled_document_read.hpp"
#include "features/context_building/data/context_selection_documents.hpp"

namespace documents = context_selection_documents;

ContextSourceSelectionNotifier::ContextSourceSelectionNotifier(std::shared_ptr<LocalStore> store)
    : StateNotifier<ContextSourceSelectionState>(ContextSourceSelectionState{.isLoading = true}),
      store_(std::move(store)) {
    // No reread is pending at the start, so the latch is open and ready() waits for the first load
    // alone.
    reread_->open();
    store_->store().addObserver([self = QPointer<ContextSourceSelectionNotifier>(this)](const DocumentChange& change) {
        if (!self || self->writing_ || change.collection != documents::collection) {
            return;
        }
        // The same counter is handed to the settled read in reread(), so a change that lands
        // during that read shows up in it.
        ++*self->storeChanges_;
        // Only an open latch is replaced. A second change before the reread ends keeps the closed
        // one, so operations already waiting on it are still released.
        if (self->reread_->isOpen()) {
            self->reread_ = std::make_shared<OnceLatch>();
            self->setState(self->state().copyWith({.isLoading = true}));
        }
        self->rereadAfterStoreChange_.request();
    });
    load();
}

QCoro::Task<> ContextSourceSelectionNotifier::ready() {
    co_await loaded_;
    // Taken after the first load, because a store change may have closed a new latch meanwhile.
    // The copy keeps the awaited latch alive if reread_ is replaced.
    const std::shared_ptr<OnceLatch> reread = reread_;
    co_await *reread;
}

QCoro::Task<> ContextSourceSelectionNotifier::reread() {
    QPointer<ContextSourceSelectionNotifier> self(this);
    co_await loaded_;
    // With no document in the store this default state stands, and it replaces the current one.
    ContextSourceSelectionState read;
    try {
        const std::optional<Json> document =
            co_await readSettledDocument(store_, documents::collection, documents::documentId, storeChanges_);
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
        // After a failed read the current selections stay and only the loading flag drops; the
        // latch below still opens, so waiting operations go on.
        read = state().copyWith({.isLoading = false});
    }
    setState(std::move(read));
    // The state is set before the latch opens, so waiting operations apply to what was read. The
    // local copy keeps the latch alive through open(), even if reread_ is replaced during it.
    const std::shared_ptr<OnceLatch> done = reread_;
    done->open();
    if (afterReread_) {
        afterReread_();
    }
}

QCoro::Task<> ContextSourceSelectionNotifier::load() {
    QPointer<ContextSourceSelectionNotifier> self(this);
    co_await nextEventLoopTurn();
    if (!self) {
        co_return;
    }
    bool migrated = false;
    try {
        const std::optional<Json> document =
            co_await readDocumentOffThread(store_, documents::collection, documents::documentId);
        if (!self) {
            co_return;
        }
        if (document) {
            migrated = documents::isOlderForm(*document);
            ContextSourceSelectionState read = documents::fromJson(*document);
            if (migrated) {
                qInfo().noquote() << "📦 Migrated old selection format to new format";
            }
            setState(std::move(read));
        } else {
            setState(state().copyWith({.isLoading = false}));
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        // The flag may already be set when fromJson throws. Without this reset the unread default
        // state would be written over the stored document.
        migrated = false;
        qWarning().noquote() << QStringLiteral("⚠️ Failed to load context source selections: ") +
                                    asyncErrorText(std::current_exception());
        setState(state().copyWith({.isLoading = false}));
    }
    // The new form is written before the latch opens, ahead of the operations that wait for the
    // load.
    if (migrated) {
        persistSelections();
    }
    // Reached after a failed read too; otherwise the waiting operations would never run.
    loaded_.open();
}

QCoro::Task<> ContextSourceSelectionNotifier::changeAndPersist(Change change) {
    co_await ready();
    applyAndPersist(change);
}

void ContextSourceSelectionNotifier::applyAndPersist(const Change& change) {
    // From this copy to the write there is no wait, so the change applies to the state as it is
    // now, not as it was when the operation was called.
    ContextSourceSelectionState next = state();
    change(next);
    setState(std::move(next));
    persistSelections();
}

void ContextSourceSelectionNotifier::persistSelections() {
    // The store tells its observers of this write too; this holder already has it.
    writing_ = true;
    try {
        // A failed write leaves the change in memory only. The flag is lowered on both paths, or
        // later changes from elsewhere would be ignored.
        store_->store().set(documents::collection, documents::documentId, documents::toJson(state()));
        writing_ = false;
    } catch (...) {
        writing_ = false;
        qWarning().noquote() << QStringLiteral("⚠️ Failed to persist context source selections: ") +
                                    asyncErrorText(std::current_exception());
    }
}

QCoro::Task<> ContextSourceSelectionNotifier::toggle(QString id) {
    // The flip is worked out when the change runs: an id without an entry counts as not included,
    // so a first toggle stores true and a second one false.
    return changeAndPersist([id](ContextSourceSelectionState& next) { next.selections.set(id, !next.isIncluded(id)); });
}

QCoro::Task<> ContextSourceSelectionNotifier::selectAll(QList<QString> ids) {
    return changeAndPersist([ids](ContextSourceSelectionState& next) {
        for (const QString& id : ids) {
            next.selections.set(id, true);
        }
    });
}

QCoro::Task<> ContextSourceSelectionNotifier::clearAll(QList<QString> ids) {
    return changeAndPersist([ids](ContextSourceSelectionState& next) {
        for (const QString& id : ids) {
            // A false entry is kept rather than removed, so initializeSourceIfNeeded() does not
            // include the source again.
            next.selections.set(id, false);
        }
    });
}

QCoro::Task<> ContextSourceSelectionNotifier::setLockedRelevance(QString id, double relevance) {
    return changeAndPersist([id, relevance](ContextSourceSelectionState& next) {
        // For example, 1.4 is kept as 1.0 and -0.2 as 0.0.
        next.lockedRelevance.set(id, std::clamp(relevance, 0.0, 1.0));
    });
}

QCoro::Task<> ContextSourceSelectionNotifier::unlockRelevance(QString id) {
    return changeAndPersist([id](ContextSourceSelectionState& next) { next.lockedRelevance.remove(id); });
}

namespace {
void toggleMember(OrderedSet& set, const QString& id) {
    if (set.contains(id)) {
        set.remove(id);
    } else {
        set.insert(id);
    }
}
}  // namespace

QCoro::Task<> ContextSourceSelectionNotifier::toggleSolo(QString id) {
    return changeAndPersist([id](ContextSourceSelectionState& next) { toggleMember(next.soloedSources, id); });
}

QCoro::Task<> ContextSourceSelectionNotifier::toggleMute(QString id) {
    return changeAndPersist([id](ContextSourceSelectionState& next) { toggleMember(next.mutedSources, id); });
}

QCoro::Task<int> ContextSourceSelectionNotifier::cleanupStaleSelections(QSet<QString> validIds) {
    co_await ready();
    QList<QString> stale;
    // Only the selection keys are searched, so an id that is just locked, muted or soloed is not
    // found here. With selections a, b, c and valid ids a, c, only b is removed and the result is
    // 1.
    for (const QString& id : state().selections.keys()) {
        if (!validIds.contains(id)) {
            stale.append(id);
        }
    }
    if (stale.isEmpty()) {
        co_return 0;
    }
    qInfo().noquote() << QStringLiteral("🧹 Cleaning up %1 stale selection entries").arg(stale.size());
    // The list can be captured by reference because the change is called before applyAndPersist
    // returns.
    applyAndPersist([&stale](ContextSourceSelectionState& next) {
        for (const QString& id : stale) {
            next.selections.remove(id);
            next.lockedRelevance.remove(id);
            next.mutedSources.remove(id);
            next.soloedSources.remove(id);
        }
    });
    co_return static_cast<int>(stale.size());
}

QCoro::Task<> ContextSourceSelectionNotifier::initializeSourceIfNeeded(QString id) {
    co_await ready();
    // A source that was turned off has a false entry and stays off. The new entry reaches the
    // store with the next operation that writes the whole state, unless a reread replaces it
    // first.
    if (!state().selections.contains(id)) {
        ContextSourceSelectionState next = state();
        next.selections.set(id, true);
        setState(std::move(next));
    }
}
