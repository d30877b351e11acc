#pragma once
// The core's classes that the screens use, as types of the application's QML
// module (import Brevantis). The window's services are singletons, one per
// QML engine; the items and the markdown model are made by QML itself.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/clipboard.hpp"
#include "core/presentation/dialogs.hpp"
#include "core/presentation/external_links.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "core/presentation/markdown_document.hpp"
#include "core/presentation/snack_bars.hpp"
#include "core/presentation/software_ripple_layers.hpp"
#include "core/theme/system_appearance.hpp"

class QJSEngine;
class QQmlEngine;

// The pages the screens may open: the hosted services' key pages and where
// Ollama is downloaded.
ExternalPages serviceExternalPages();

struct ClipboardForeign {
    Q_GADGET
    QML_FOREIGN(Clipboard)
    QML_NAMED_ELEMENT(Clipboard)
    QML_SINGLETON
};

struct DialogsForeign {
    Q_GADGET
    QML_FOREIGN(Dialogs)
    QML_NAMED_ELEMENT(Dialogs)
    QML_SINGLETON
};

struct ExternalLinksForeign {
    Q_GADGET
    QML_FOREIGN(ExternalLinks)
    QML_NAMED_ELEMENT(ExternalLinks)
    QML_SINGLETON

public:
    static ExternalLinks* create(QQmlEngine*, QJSEngine*);
};

struct SnackBarsForeign {
    Q_GADGET
    QML_FOREIGN(SnackBars)
    QML_NAMED_ELEMENT(SnackBars)
    QML_SINGLETON
};

struct SystemAppearanceForeign {
    Q_GADGET
    QML_FOREIGN(SystemAppearance)
    QML_NAMED_ELEMENT(SystemAppearance)
    QML_SINGLETON
};

struct KeyedListModelForeign {
    Q_GADGET
    QML_FOREIGN(KeyedListModel)
    QML_ANONYMOUS
};

struct MarkdownDocumentForeign {
    Q_GADGET
    QML_FOREIGN(MarkdownDocument)
    QML_NAMED_ELEMENT(MarkdownDocument)
};

struct SoftwareRippleLayersForeign {
    Q_GADGET
    QML_FOREIGN(SoftwareRippleLayers)
    QML_NAMED_ELEMENT(SoftwareRippleLayers)
};
