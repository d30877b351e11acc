#pragma once
// The context panel's objects as types of the application's QML module: the
// application's one ContextSession as a singleton, owned by C++, and the
// parts it hands out.

#include <QtQml/qqml.h>

#include "features/context_panel/context_preset_list_model.hpp"
#include "features/context_panel/context_presets.hpp"
#include "features/context_panel/context_session.hpp"
#include "features/context_panel/context_source_list_model.hpp"

class QJSEngine;
class QQmlEngine;

struct ContextSessionForeign {
    Q_GADGET
    QML_FOREIGN(ContextSession)
    QML_NAMED_ELEMENT(ContextSession)
    QML_SINGLETON

public:
    static ContextSession* create(QQmlEngine*, QJSEngine*);
};

struct ContextPresetsForeign {
    Q_GADGET
    QML_FOREIGN(ContextPresets)
    QML_NAMED_ELEMENT(ContextPresets)
    QML_UNCREATABLE("given by the context session")
};

struct ContextPresetListModelForeign {
    Q_GADGET
    QML_FOREIGN(ContextPresetListModel)
    QML_NAMED_ELEMENT(ContextPresetListModel)
    QML_UNCREATABLE("given by the context session")
};

struct ContextSourceListModelForeign {
    Q_GADGET
    QML_FOREIGN(ContextSourceListModel)
    QML_NAMED_ELEMENT(ContextSourceListModel)
    QML_UNCREATABLE("given by the context session")
};
