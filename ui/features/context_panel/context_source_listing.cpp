/*
 * Reads the stored context sources into sources_, brings the mixer's settings in line with them,
 * and carries out a tap on any entry of the panel. Changes in the repository and rereads of the
 * mixer both ask for a reload, while the first load is started by the constructor one event loop
 * turn later. A tap changes the active preset, the mode and the mixer's selections, in an order
 * that differs by the kind of entry. Load failures end in error_, whereas those of a tap go to
 * whoever awaits the task.
 */
#include "features/context_panel/context_source_listing.hpp"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <algorithm>

#include "core/errors/state_error.hpp"
#include "core/errors/failure_text.hpp"
#include "core/state/next_event_loop_turn.hpp"
#include "features/context_panel/panel_list.hpp"

ContextSourceListing::ContextSourceListing(std::shared_ptr<ContextSourceRepository> repository,
                                           std::shared_ptr<ContextMixer> mixer,
                                           std::shared_ptr<ContextPresetList> presets,
                                           std::shared_ptr<ContextModeSetting> mode)
    : repository_(std::move(repository)),
      mixer_(std::move(mixer)),
      presets_(std::move(presets)),
      mode_(std::move(mode)) {
    qInfo().noquote() << "🔄 Initializing context sources (global)";
    // The repository is shared and may outlive this object, so the callback holds a QPointer
    // instead of a bare this.
    repository_->observe([self = QPointer<ContextSourceListing>(this)](const QString&, bool) {
        if (self) {
            self->following_.countChange();
            self->requestReload();
        }
    });
    // A mixer document someone else wrote may lack the sources listed here.
    mixer_->afterReread([self = QPointer<ContextSourceListing>(this)] {
        if (self) {
            self->requestReload();
        }
    });
    loadFirstTime();
}

void ContextSourceListing::requestReload() {
    // Loading shows at once, though the reread comes on a later turn; several requests in a row
    // send loadingChanged only once.
    setLoading(true);
    following_.rereadOnNextTurn();
}

QCoro::Task<> ContextSourceListing::loadFirstTime() {
    QPointer<ContextSourceListing> self(this);
    // Lets the constructor's caller finish first, so that it can connect to the signals before the
    // load sends them.
    co_await nextEventLoopTurn();
    if (self) {
        co_await loadSources();
    }
}

QCoro::Task<> ContextSourceListing::loadSources(std::optional<QString> projectId) {
    QPointer<ContextSourceListing> self(this);
    qInfo().noquote() << (projectId ? QStringLiteral("📥 loadSources called with projectId: ") + *projectId +
                                          QStringLiteral(" (ignored - loading all)")
                                    : QStringLiteral("📥 loadSources called (loading all sources)"));
    // The earlier list stays in sources_ until a new one has been read; only an old error is taken
    // away now.
    setLoading(true);
    setError(std::nullopt);
    try {
        // Shared with the reading lambda, so the listing lives as long as either of them uses it.
        auto read = std::make_shared<ContextSourceRepository::Listing>();
        co_await readSettled(read);
        if (!self) {
            co_return;
        }
        // Refers into read, not sources_: the loop below suspends, and another load may replace
        // sources_ meanwhile. Only storedIds is moved out of read later, so this list stays whole.
        const QList<ContextSource>& sources = read->sources;
        qInfo().noquote() << QStringLiteral("✅ Loaded %1 sources from flat structure").arg(sources.size());
        // Set before both signals, so that a handler of loadingChanged already finds the new list.
        sources_ = sources;
        setLoading(false);
        emit sourcesChanged();
        // Only the settings of ids without any document are stale: a source
        // skipped as damaged keeps its settings for when it is mended.
        const int removed = co_await mixer_->cleanupStaleSelections(std::move(read->storedIds));
        if (removed > 0) {
            qInfo().noquote() << QStringLiteral("🧹 Removed %1 stale selection entries").arg(removed);
        }
        for (const ContextSource& source : sources) {
            co_await mixer_->initializeSourceIfNeeded(source.id);
        }
    } catch (...) {
        // A failure in the mixer steps arrives here too; the new list is then already in place and
        // stays, with the error beside it.
        const QString error = asyncErrorText(std::current_exception());
        qWarning().noquote() << QStringLiteral("❌ loadSources error: ") + error;
        if (self) {
            setError(QStringLiteral("Failed to load context sources: ") + error);
            setLoading(false);
        }
    }
}

QCoro::Task<> ContextSourceListing::readSettled(std::shared_ptr<ContextSourceRepository::Listing> into) const {
    // Each reading overwrites the whole listing, so only the last one counts.
    return following_.readUntilSettled([repository = repository_, into]() -> QCoro::Task<> {
        *into = co_await repository->list(ContextSourceRepository::Decoding::lenient);
    });
}

// With a mode entry, a preset entry p and a file f in the list, false gives p and f, and true
// gives f alone.
QList<QString> ContextSourceListing::realSourceIds(bool alsoExceptPresetEntries) const {
    QList<QString> ids;
    for (const ContextSource& source : sources_) {
        const bool modeEntry =
            source.type == ContextSourceType::globalContext || source.type == ContextSourceType::anonymousMode;
        const bool presetEntry = source.type == ContextSourceType::customMode;
        if (!modeEntry && !(alsoExceptPresetEntries && presetEntry)) {
            ids.append(source.id);
        }
    }
    return ids;
}

// id is taken by value because the coroutine reads it after suspending, when a reference could be
// dangling.
QCoro::Task<> ContextSourceListing::toggleSource(QString id) {
    if (id.startsWith(presetEntryPrefix)) {
        const QString presetId = id.mid(presetEntryPrefix.size());
        const QList<ContextPreset>& presets = presets_->presets();
        auto preset = std::find_if(presets.begin(), presets.end(),
                                   [&presetId](const ContextPreset& entry) { return entry.id == presetId; });
        if (preset == presets.end()) {
            // Thrown before anything has changed, so an unknown preset leaves the preset, the mode
            // and the selections as they were.
            throw StateError(("Preset not found: " + presetId).toStdString());
        }
        // Copied now, since preset points into the preset list, which may change during the calls
        // and waits below.
        const QList<QString> sourceIds = preset->sourceIds;
        presets_->activatePreset(presetId);
        // Cleared before selecting, so the preset replaces the selection: with a and b included, a
        // preset of b and c leaves b and c.
        co_await mixer_->clearAll(realSourceIds(true));
        co_await mixer_->selectAll(sourceIds);
        // none is the one mode in which the session lets a preset stay active.
        mode_->setMode(ContextMode::none);
    } else if (id == virtualGlobalContextId) {
        presets_->activatePreset(std::nullopt);
        mode_->setMode(ContextMode::global);
        co_await mixer_->selectAll(realSourceIds(false));
    } else if (id == virtualAnonymousModeId) {
        presets_->activatePreset(std::nullopt);
        // The mode changes before the selections are cleared, so the chat is anonymous from the
        // start and not only after the wait.
        mode_->setMode(ContextMode::anonymous);
        co_await mixer_->clearAll(realSourceIds(false));
    } else if (mode_->mode() == ContextMode::anonymous) {
        // Anonymous mode shows every source unselected, whatever the stored
        // selections say; leaving it starts from what was shown, with only
        // the tapped source included, before the mode lets any of it count.
        QList<QString> others = realSourceIds(false);
        others.removeAll(id);
        QList<QString> tapped;
        tapped.append(id);
        co_await mixer_->clearAll(others);
        // selectAll and not toggle, which could switch the tapped source off. With a and b stored
        // as included, a tap on b clears a and leaves b alone.
        co_await mixer_->selectAll(tapped);
        mode_->setMode(ContextMode::none);
    } else {
        // A tap in global mode ends that mode but keeps the other sources included; only the
        // tapped one is flipped.
        if (mode_->mode() != ContextMode::none) {
            mode_->setMode(ContextMode::none);
        }
        co_await mixer_->toggle(id);
    }
}

void ContextSourceListing::setLoading(bool loading) {
    if (loading_ != loading) {
        loading_ = loading;
        emit loadingChanged();
    }
}

void ContextSourceListing::setError(std::optional<QString> error) {
    // Two empty optionals are equal, so a load that starts without an earlier error sends no
    // errorChanged.
    if (error_ != error) {
        error_ = std::move(error);
        emit errorChanged();
    }
}
