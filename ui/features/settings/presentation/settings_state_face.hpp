#pragma once
// What the settings page shows of the application's holders: the MCP-only
// switch (kept for the run only; nothing else reads it) and the version
// text, loading until it is known and empty when it failed.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/state/async_value_notifier.hpp"
#include "app/providers/chat_holders.hpp"

class SettingsStateFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsState)
    Q_PROPERTY(bool mcpOnly READ mcpOnly NOTIFY stateChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY stateChanged)
    Q_PROPERTY(bool versionLoading READ versionLoading NOTIFY stateChanged)

public:
    explicit SettingsStateFace(ProviderContainer& container = ProviderContainer::root());

    bool mcpOnly() const;
    QString versionText() const;
    bool versionLoading() const;

    Q_INVOKABLE void setMcpOnly(bool on);

private:
    FollowedHolder<DisableContextConcatenationNotifier> mcpOnly_;
    FollowedHolder<AsyncValueNotifier<QString>> version_;
};
