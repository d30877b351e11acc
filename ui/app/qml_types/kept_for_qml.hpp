#pragma once
// The application's object of a holder as a QML singleton: C++-owned, and
// kept alive for the whole run even when its holder is made anew, so that
// QML never holds a freed object.
//   static ChatSession* create(QQmlEngine*, QJSEngine*) { return keptForQml(chatSessionHolder); }

#include <QJSEngine>
#include <QObject>
#include <memory>
#include <vector>

#include "core/state/provider_container.hpp"

template <class T>
T* keptForQml(const Provider<T>& holder) {
    static std::vector<std::shared_ptr<QObject>> kept;
    std::shared_ptr<T> object = ProviderContainer::root().read(holder);
    kept.push_back(object);
    QJSEngine::setObjectOwnership(object.get(), QJSEngine::CppOwnership);
    return object.get();
}
