#pragma once
// A singleton handed to QML stays the application's (C++-owned) and stays
// alive for the whole run, even when its holder is made anew.

#include <QJSEngine>
#include <QObject>
#include <memory>
#include <vector>

template <class T>
T* keptForQml(std::shared_ptr<T> object) {
    static std::vector<std::shared_ptr<QObject>> kept;
    kept.push_back(object);
    QJSEngine::setObjectOwnership(object.get(), QJSEngine::CppOwnership);
    return object.get();
}
