#pragma once
// Changes the mixer settings and keeps them in the store. The stored
// settings are loaded as a separate task after the mixer is made, and read
// again (once per event-loop turn) after anyone else writes or deletes them;
// operations that arrive before such a read has ended wait for it and then
// apply, in the order they came, to what was read, so that none is lost and
// none overwrites the stored document with half-known settings. Every
// operation but initializeSourceIfNeeded writes the whole settings and
// completes when the write is done; write failures are logged and swallowed.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

#include "core/state/once_latch.hpp"
#include "core/store/local_store.hpp"
#include "features/context_panel/domain/mixer_settings.hpp"
#include "features/context_panel/followed_document.hpp"

class ContextMixer : public QObject {
    Q_OBJECT

public:
    explicit ContextMixer(std::shared_ptr<LocalStore> store);

    const MixerSettings& settings() const { return settings_; }
    // The stored settings are being read (first, or after someone else wrote them).
    bool isLoading() const { return loading_; }

    QCoro::Task<> toggle(QString id);
    QCoro::Task<> selectAll(QList<QString> ids);
    QCoro::Task<> clearAll(QList<QString> ids);
    // The value is clamped to 0..1.
    QCoro::Task<> setLockedRelevance(QString id, double relevance);
    QCoro::Task<> unlockRelevance(QString id);
    QCoro::Task<> toggleSolo(QString id);
    QCoro::Task<> toggleMute(QString id);
    // Removes ids of the selections that are not valid from all four
    // collections; gives how many were removed (no write when none).
    QCoro::Task<int> cleanupStaleSelections(QSet<QString> validIds);
    // Includes an id that has no selection entry yet; writes nothing.
    QCoro::Task<> initializeSourceIfNeeded(QString id);
    // Called after each read of a document someone else wrote, once its
    // state stands (the source list includes again the sources it lacks).
    void afterReread(std::function<void()> call) { afterReread_ = std::move(call); }

signals:
    // The settings were replaced (also by the same settings read again).
    void settingsChanged();
    void loadingChanged();

private:
    using Change = std::function<void(MixerSettings&)>;

    QCoro::Task<> load();
    // A document someone else wrote is to be read: operations wait for that read.
    void holdForReread();
    QCoro::Task<> reread();
    // Waits for the first load and for any read of a document someone else wrote.
    QCoro::Task<> ready();
    // After the first load: applies change to the settings and writes them.
    QCoro::Task<> changeAndPersist(Change change);
    void applyAndPersist(const Change& change);
    void persistSelections();
    void show(MixerSettings settings);
    void setLoading(bool loading);

    MixerSettings settings_;
    bool loading_ = true;
    OnceLatch loaded_;
    // Open unless a read of a document someone else wrote is pending.
    std::shared_ptr<OnceLatch> reread_ = std::make_shared<OnceLatch>();
    std::function<void()> afterReread_;
    FollowedDocument document_;
};
