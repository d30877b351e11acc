/*
 * Joins the mixer, the presets, the mode and the source listing into the one state the panel
 * draws. Signals of these parts lead to showList, which merges them into list_, refreshes both
 * models and then tells QML. Taps and gestures go the other way: each starts a task on one of the
 * parts and hands it to perform, which counts it as busy while settle waits for its end or
 * failure. The actions do not touch the rows themselves; what they change comes back through the
 * signals.
 */
#include "features/context_panel/context_session.hpp"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "features/context_panel/presentation/context_panel_rules.hpp"
#include "features/context_panel/merge_panel_list.hpp"

// Members are built in the order the class declares them, and the later ones take the earlier
// ones, so that order must stay. The function given to mode_ reads sourceList_, which is made
// after it, and may therefore be called only once sourceList_ is set.
ContextSession::ContextSession(std::shared_ptr<LocalStore> store, std::shared_ptr<ContextSourceRepository> sources,
                               std::shared_ptr<ContextPresetRepository> presets, QObject* parent)
    : QObject(parent),
      mixer_(std::make_shared<ContextMixer>(store)),
      presetList_(std::make_shared<ContextPresetList>(std::move(presets))),
      // An anonymous start clears the selections of the sources listed by then.
      mode_(std::make_shared<ContextModeSetting>(store, mixer_, [this] { return sourceList_->sources(); })),
      sourceList_(std::make_shared<ContextSourceListing>(std::move(sources), mixer_, presetList_, mode_)),
      presets_(std::make_unique<ContextPresets>(*presetList_, *mixer_, *mode_,
                                                [this](QCoro::Task<> action) { perform(std::move(action)); })) {
    connect(mixer_.get(), &ContextMixer::settingsChanged, this, &ContextSession::showList);
    connect(mixer_.get(), &ContextMixer::loadingChanged, this, &ContextSession::showList);
    connect(presetList_.get(), &ContextPresetList::presetsChanged, this, &ContextSession::showList);
    connect(presetList_.get(), &ContextPresetList::activePresetChanged, this, &ContextSession::showList);
    // A preset is in effect only in a mix of its own: a mode taken by any
    // path (a new conversation's anonymous one too) ends it.
    connect(mode_.get(), &ContextModeSetting::modeChanged, this, [this] {
        if (mode_->mode() != ContextMode::none && presetList_->activePresetId()) {
            presetList_->activatePreset(std::nullopt);
        }
    });
    // Qt runs slots in the order they were connected: the handler above has already ended the
    // preset when this merges the list, and the session's own modeChanged goes out after that.
    connect(mode_.get(), &ContextModeSetting::modeChanged, this, &ContextSession::showList);
    connect(mode_.get(), &ContextModeSetting::modeChanged, this, &ContextSession::modeChanged);
    connect(sourceList_.get(), &ContextSourceListing::sourcesChanged, this, &ContextSession::showList);
    connect(sourceList_.get(), &ContextSourceListing::loadingChanged, this, &ContextSession::showList);
    connect(sourceList_.get(), &ContextSourceListing::errorChanged, this, &ContextSession::showList);
    showList();
}

// Both models are filled before listChanged, so a handler that reads the summary texts and the
// rows sees the same state in each.
void ContextSession::showList() {
    list_ = mergePanelList(*sourceList_, *mode_, *mixer_, *presetList_, weights_);
    presetEntries_.show(list_);
    sourceRows_.show(list_, overflowed_);
    emit listChanged();
}

QString ContextSession::includedTokensText() const { return formatTokenCount(list_.totalIncludedTokens()); }

QString ContextSession::totalTokensText() const { return formatTokenCount(list_.totalTokens()); }

bool ContextSession::hasIncluded() const { return !list_.selection.includedSourceIds().isEmpty(); }

// Leaves out the entries of the presets section: two modes, one preset and four sources give 4.
int ContextSession::sourceCount() const {
    return static_cast<int>(std::count_if(list_.sources.begin(), list_.sources.end(),
                                          [](const ContextSource& entry) { return !isPresetSectionEntry(entry); }));
}

void ContextSession::toggleSource(const QString& id) { perform(sourceList_->toggleSource(id)); }

void ContextSession::loadSources() { perform(sourceList_->loadSources()); }

void ContextSession::tapBar(const QString& id, double shownWeight) {
    const MixerSettings& mixer = mixer_->settings();
    // A locked bar ignores the tap, so a lock at 0.8 is not replaced by a shown weight of 0.5.
    if (mixer.isMuted(id) || mixer.lockedRelevance.contains(id)) {
        return;
    }
    perform(mixer_->setLockedRelevance(id, shownWeight));
}

void ContextSession::doubleTapBar(const QString& id) {
    const MixerSettings& mixer = mixer_->settings();
    if (mixer.isMuted(id) || !mixer.lockedRelevance.contains(id)) {
        return;
    }
    perform(mixer_->unlockRelevance(id));
}

double ContextSession::dragStartValue(const QString& id, double shownWeight) const {
    const MixerSettings& mixer = mixer_->settings();
    if (mixer.isMuted(id)) {
        return -1;
    }
    // find gives null when there is no lock. With a lock at 0.7 and a shown weight of 0.4 the drag
    // starts at 0.7, without the lock at 0.4.
    const double* locked = mixer.lockedRelevance.find(id);
    return locked != nullptr ? *locked : shownWeight;
}

// Does not look at mute: the caller must have dropped the drag when dragStartValue gave -1.
void ContextSession::endDrag(const QString& id, double value) { perform(mixer_->setLockedRelevance(id, value)); }

void ContextSession::toggleMute(const QString& id) { perform(mixer_->toggleMute(id)); }

void ContextSession::toggleSolo(const QString& id) { perform(mixer_->toggleSolo(id)); }

void ContextSession::clearError() {
    if (!errorText_.isEmpty()) {
        errorText_.clear();
        emit errorTextChanged();
    }
}

void ContextSession::showWeights(ContextWeights weights) {
    qInfo().noquote() << QStringLiteral("📊 Updating context weights: %1 entries").arg(weights.size());
    for (const QString& id : weights.keys()) {
        qInfo().noquote() << QStringLiteral("   %1: %2").arg(id).arg(weights.at(id), 0, 'f', 2);
    }
    // The new weights replace the old ones as a whole, so a source missing from them does not keep
    // its earlier weight.
    weights_ = std::move(weights);
    showList();
}

void ContextSession::showOverflowed(const QList<QString>& ids) {
    if (!ids.isEmpty()) {
        qWarning().noquote() << QStringLiteral("⚠️ Overflowed sources (locked but couldn't fit): [") +
                                    ids.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // An empty list is meaningful: it takes the overflow mark off all rows.
    overflowed_ = QSet<QString>(ids.begin(), ids.end());
    showList();
}

void ContextSession::perform(QCoro::Task<> action) {
    // Two overlapping actions count 1, 2, 1, 0, and busyChanged is sent only at the first 1 and at
    // 0. The count must go up before settle, which may run to its end inside the call when the
    // action is already finished.
    if (++pendingActions_ == 1) {
        emit busyChanged();
    }
    settle(std::move(action));
}

QCoro::Task<> ContextSession::settle(QCoro::Task<> action) {
    // The session may be destroyed while the action runs; after the wait no member may be touched
    // until self is checked.
    QPointer<ContextSession> self(this);
    std::exception_ptr error;
    try {
        co_await std::move(action);
    } catch (...) {
        // Kept rather than handled here, because showing it writes members and has to wait for the
        // check of self.
        error = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (error) {
        // The text stays after later successes, until clearError or the next failure. Two failures
        // with the same text still send failed twice.
        errorText_ = asyncErrorText(error);
        emit errorTextChanged();
        emit failed(errorText_);
    }
    // Reached after success and failure alike, so that a failed action does not leave the panel
    // busy.
    if (--pendingActions_ == 0) {
        emit busyChanged();
    }
}
