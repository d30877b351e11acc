#pragma once
// The context panel's face of the source list: the merged list of modes,
// presets and sources with the mixer state and the weights and overflow of
// the last assembly, as two keyed models (the presets section's rows, see
// context_panel_rows.hpp, and the sources) and a summary; the context
// mode's name ("global", "anonymous" or "none"); and the list's one tap action.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/context_source_list_model.hpp"
#include "features/context_building/presentation/providers/context_mode_notifier.hpp"
#include "features/context_building/presentation/providers/context_sources_notifier.hpp"
#include "features/context_building/presentation/providers/overflowed_sources_notifier.hpp"

class ContextSourcesValue {
    Q_GADGET
    QML_VALUE_TYPE(contextSourcesValue)
    // The token counts of the included sources and of all sources, as shown.
    Q_PROPERTY(QString includedTokensText MEMBER includedTokensText)
    Q_PROPERTY(QString totalTokensText MEMBER totalTokensText)
    // Whether any entry (a mode, a preset or a source) is included.
    Q_PROPERTY(bool hasIncluded MEMBER hasIncluded)
    Q_PROPERTY(int sourceCount MEMBER sourceCount)

public:
    QString includedTokensText = QStringLiteral("0");
    QString totalTokensText = QStringLiteral("0");
    bool hasIncluded = false;
    int sourceCount = 0;
};

class ContextSourcesFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(ContextSources)
    QML_SINGLETON
    Q_PROPERTY(ContextSourcesValue state READ state NOTIFY stateChanged)
    Q_PROPERTY(KeyedListModel* presetEntries READ presetEntries CONSTANT)
    Q_PROPERTY(ContextSourceListModel* sources READ sources CONSTANT)
    Q_PROPERTY(QString mode READ mode NOTIFY stateChanged)

public:
    explicit ContextSourcesFace(ProviderContainer& container = ProviderContainer::root());

    // Worked out on each read: QML hears stateChanged before any other slot
    // of the face could bring a stored copy up to date.
    ContextSourcesValue state() const;
    KeyedListModel* presetEntries() { return &presetEntries_; }
    ContextSourceListModel* sources() { return &sources_; }
    QString mode() const;

    // A tap on any entry: a mode, a preset or a source.
    Q_INVOKABLE void toggleSource(const QString& id);
    Q_INVOKABLE void loadSources();

private:
    void show();

    FollowedHolder<ContextSourcesWithSelectionState> list_;
    FollowedHolder<OverflowedSourcesNotifier> overflowed_;
    FollowedHolder<ContextSourcesNotifier> notifier_;
    FollowedHolder<ContextModeNotifier> mode_;
    KeyedListModel presetEntries_;
    ContextSourceListModel sources_;
};
