#pragma once
// The context panel's helpers as types of the application's QML module: its
// rules (one per QML engine) and the tap interpreter the mixer's rows make,
// which runs on the application's scheduler.

#include <QtQml/qqml.h>

#include "features/context_panel/presentation/context_panel_rules.hpp"
#include "features/context_panel/presentation/deferred_tap.hpp"

struct ContextPanelRulesForeign {
    Q_GADGET
    QML_FOREIGN(ContextPanelRules)
    QML_NAMED_ELEMENT(ContextPanelRules)
    QML_SINGLETON
};

class AppDeferredTap : public DeferredTap {
    Q_OBJECT
    QML_NAMED_ELEMENT(DeferredTap)

public:
    explicit AppDeferredTap(QObject* parent = nullptr);
};
