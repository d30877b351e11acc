#pragma once
// The context panel's face of the context session: its two row models, its
// summary and mode, and the list's one tap action. The session may be made
// anew (a test starting over), so the face follows it.

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/context_session.hpp"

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
    Q_PROPERTY(KeyedListModel* presetEntries READ presetEntries NOTIFY stateChanged)
    Q_PROPERTY(ContextSourceListModel* sources READ sources NOTIFY stateChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY stateChanged)

public:
    explicit ContextSourcesFace(ProviderContainer& container = ProviderContainer::root());

    ContextSourcesValue state() const;
    KeyedListModel* presetEntries() const;
    ContextSourceListModel* sources() const;
    QString mode() const;

    // A tap on any entry: a mode, a preset or a source.
    Q_INVOKABLE void toggleSource(const QString& id);
    Q_INVOKABLE void loadSources();

private:
    // Relays the signals of the session now held, once per session.
    void followSession();

    FollowedHolder<ContextSession> session_;
    // Guarded: a session made anew may take the address of the one it replaces.
    QPointer<ContextSession> followed_;
    QList<QMetaObject::Connection> relays_;
};
