#pragma once
// The context panel's state: the source list merged with the mode, the
// presets, the mixer and the weights and overflow of the last assembly, as
// the panel's two row models (the presets section and the sources) and a
// token summary; the mode; and what the panel's taps and the mixer bar's
// gestures do. A gesture on a muted source's bar does nothing (its lock, solo
// and weight stay), while M and S always work.

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_building/context_source_list_model.hpp"
#include "features/context_building/presentation/providers/context_mode_notifier.hpp"
#include "features/context_building/presentation/providers/context_presets_notifier.hpp"
#include "features/context_building/presentation/providers/context_source_selection_notifier.hpp"
#include "features/context_building/presentation/providers/context_sources_notifier.hpp"
#include "features/context_building/presentation/providers/context_weights_notifier.hpp"
#include "features/context_building/presentation/providers/overflowed_sources_notifier.hpp"

class ContextSession : public QObject {
    Q_OBJECT
    // The token counts of the included sources and of all sources, as shown.
    Q_PROPERTY(QString includedTokensText READ includedTokensText NOTIFY listChanged)
    Q_PROPERTY(QString totalTokensText READ totalTokensText NOTIFY listChanged)
    // Whether any entry (a mode, a preset or a source) is included.
    Q_PROPERTY(bool hasIncluded READ hasIncluded NOTIFY listChanged)
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY listChanged)
    Q_PROPERTY(KeyedListModel* presetEntries READ presetEntries CONSTANT)
    Q_PROPERTY(ContextSourceListModel* sources READ sources CONSTANT)
    // "global", "anonymous" or "none".
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)
    // The text of the last action that failed.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // An action is still running.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    struct Parts {
        std::shared_ptr<ContextSourceSelectionNotifier> selection;
        std::shared_ptr<ContextSourcesNotifier> sources;
        std::shared_ptr<ContextModeNotifier> mode;
        std::shared_ptr<ContextPresetsNotifier> presets;
        std::shared_ptr<ContextWeightsNotifier> weights;
        std::shared_ptr<OverflowedSourcesNotifier> overflowed;
    };

    explicit ContextSession(Parts parts, QObject* parent = nullptr);

    // The panel's merged list of modes, presets and sources.
    const ContextSourcesWithSelectionState& list() const { return list_; }
    QString includedTokensText() const;
    QString totalTokensText() const;
    bool hasIncluded() const;
    int sourceCount() const;
    KeyedListModel* presetEntries() { return &presetEntries_; }
    ContextSourceListModel* sources() { return &sources_; }
    QString modeName() const;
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
    // Runs an action; its failure becomes errorText.
    QCoro::Task<> perform(QCoro::Task<> action);

    Parts parts_;
    ContextSourcesWithSelectionState list_;
    KeyedListModel presetEntries_;
    ContextSourceListModel sources_;
    QString errorText_;
    int pendingActions_ = 0;
};
