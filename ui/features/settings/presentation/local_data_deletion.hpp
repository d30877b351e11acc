#pragma once
// "Delete All Data": clears the document store, then drops what the holders
// had loaded from it, so that nothing deleted comes back: a running answer
// is stopped, the open conversation and its messages are let go, the
// conversation list and the source list are read again, and the native
// router is emptied, so that a later send can neither write into a deleted
// conversation nor carry a deleted source. Only the store's failure fails
// it: a router that cannot be emptied is reported on the console.

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/state_face.hpp"
#include "core/state/provider_container.hpp"

QCoro::Task<> deleteAllLocalData(ProviderContainer& container);

// The settings page's way to it: deleteAllData(), then allDataDeleted() or
// failed(message).
class LocalData : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LocalData(QObject* parent = nullptr) : StateFace(parent) {}

    Q_INVOKABLE void deleteAllData();

signals:
    void allDataDeleted();

private:
    QCoro::Task<> deleteAndTell();
};
