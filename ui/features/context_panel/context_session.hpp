#pragma once
// The context panel's state in one object: the stored sources, the mixer
// (include, mute, solo, lock, relevance), the mode, the presets, and the
// weights and overflow of the last assembly. Each part follows the store,
// so a change on disk or in memory shows without anyone making it anew.
// The panel draws the sources as one list model, the modes and presets as
// another, and a token summary; its taps and the mixer bar's gestures are
// the actions below. A gesture on a muted source's bar does nothing (its
// lock, solo and weight stay), while M and S always work. No failure of an
// action reaches QML: it becomes errorText.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/presentation/from_application.hpp"
#include "core/store/local_store.hpp"
#include "features/context_panel/context_preset_list_model.hpp"
#include "features/context_panel/context_presets.hpp"
#include "features/context_panel/context_source_list_model.hpp"
#include "features/context_panel/data/context_source_repository.hpp"
#include "features/context_panel/domain/context_preset_repository.hpp"
#include "features/context_panel/context_mode_setting.hpp"
#include "features/context_panel/context_preset_list.hpp"
#include "features/context_panel/context_mixer.hpp"
#include "features/context_panel/context_source_listing.hpp"

class QJSEngine;
class QQmlEngine;

class ContextSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ContextSourceListModel* sources READ sources CONSTANT)
    // The modes and the presets.
    Q_PROPERTY(ContextPresetListModel* presetEntries READ presetEntries CONSTANT)
    Q_PROPERTY(ContextPresets* presets READ presets CONSTANT)
    // The token counts of the included sources and of all sources, as shown.
    Q_PROPERTY(QString includedTokensText READ includedTokensText NOTIFY listChanged)
    Q_PROPERTY(QString totalTokensText READ totalTokensText NOTIFY listChanged)
    // Whether any entry (a mode, a preset or a source) is included.
    Q_PROPERTY(bool hasIncluded READ hasIncluded NOTIFY listChanged)
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY listChanged)
    // "global", "anonymous" or "none".
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)
    // The text of the last action that failed.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // An action is still running.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // QML's one instance is the application's own.
    static ContextSession* create(QQmlEngine*, QJSEngine*) { return FromApplication<ContextSession>::forQml(); }

    // store keeps the mixer and the mode; the repositories the sources and
    // the presets.
    ContextSession(std::shared_ptr<LocalStore> store, std::shared_ptr<ContextSourceRepository> sources,
                   std::shared_ptr<ContextPresetRepository> presets, QObject* parent = nullptr);

    ContextSourceListModel* sources() { return &sourceRows_; }
    ContextPresetListModel* presetEntries() { return &presetEntries_; }
    ContextPresets* presets() { return presets_.get(); }
    QString includedTokensText() const;
    QString totalTokensText() const;
    bool hasIncluded() const;
    int sourceCount() const;
    QString modeName() const { return name(mode_->mode()); }
    QString errorText() const { return errorText_; }
    bool busy() const { return pendingActions_ > 0; }

    // A tap on any entry: a mode, a preset or a source.
    Q_INVOKABLE void toggleSource(const QString& id);
    Q_INVOKABLE void loadSources();
    // A single tap locks the shown weight, only when the source is unlocked.
    Q_INVOKABLE void tapBar(const QString& id, double shownWeight);
    // A double tap only unlocks.
    Q_INVOKABLE void doubleTapBar(const QString& id);
    // Where a drag starts: the locked relevance, else the shown weight; -1
    // when the source is muted and the drag does nothing.
    Q_INVOKABLE double dragStartValue(const QString& id, double shownWeight) const;
    // The end of a drag stores its value as the lock.
    Q_INVOKABLE void endDrag(const QString& id, double value);
    Q_INVOKABLE void toggleMute(const QString& id);
    Q_INVOKABLE void toggleSolo(const QString& id);
    // Forgets the last failure (a page calls it when the user dismisses it).
    Q_INVOKABLE void clearError();

    // The last assembly's feedback: the weight it gave each source, and the
    // locked sources that did not fit. Never stored; each run starts without.
    void showWeights(ContextWeights weights);
    void showOverflowed(const QList<QString>& ids);

    // The panel's merged list of modes, presets and sources.
    const PanelList& list() const { return list_; }
    const QSet<QString>& overflowed() const { return overflowed_; }

    // The parts, for the router's synchronisation and the send pipeline.
    const std::shared_ptr<ContextMixer>& mixer() const { return mixer_; }
    const std::shared_ptr<ContextModeSetting>& contextMode() const { return mode_; }
    const std::shared_ptr<ContextPresetList>& presetList() const { return presetList_; }
    const std::shared_ptr<ContextSourceListing>& sourceList() const { return sourceList_; }

signals:
    // The merged list, and with it the rows and the summary, changed.
    void listChanged();
    void modeChanged();
    void errorTextChanged();
    void busyChanged();
    // Each failure of an action, with its text.
    void failed(const QString& message);

private:
    void showList();
    // Runs an action; busy until it ends; its failure becomes errorText.
    void perform(QCoro::Task<> action);
    QCoro::Task<> settle(QCoro::Task<> action);

    std::shared_ptr<ContextMixer> mixer_;
    std::shared_ptr<ContextPresetList> presetList_;
    std::shared_ptr<ContextModeSetting> mode_;
    std::shared_ptr<ContextSourceListing> sourceList_;
    std::unique_ptr<ContextPresets> presets_;
    ContextWeights weights_;
    QSet<QString> overflowed_;
    PanelList list_;
    ContextPresetListModel presetEntries_;
    ContextSourceListModel sourceRows_;
    QString errorText_;
    int pendingActions_ = 0;
};
