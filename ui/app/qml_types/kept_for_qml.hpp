#pragma once
// An application object as a QML singleton: C++-owned, so that no QML engine
// deletes it; the process's objects keep it alive past every engine.
//   static ChatSession* create(QQmlEngine*, QJSEngine*) { return keptForQml(applicationObjects().chatSession()); }

#include <QJSEngine>
#include <memory>

template <class T>
T* keptForQml(const std::shared_ptr<T>& object) {
    QJSEngine::setObjectOwnership(object.get(), QJSEngine::CppOwnership);
    return object.get();
}
