#pragma once
// "Delete All Data": clears the document store, then has every feature let
// go of what it had loaded from it, so that nothing deleted comes back (a
// running answer is stopped, the open conversation and its messages are let
// go, the lists are read again), then empties the native router, so that a
// later send can neither write into a deleted conversation nor carry a
// deleted source. Only the store's failure fails it: a router that cannot be
// emptied is reported on the console.

#include <QCoroTask>
#include <functional>

class LocalDataDeletion {
public:
    using Step = std::function<QCoro::Task<>()>;

    LocalDataDeletion(Step clearStore, Step forgetLoadedData, Step clearRouter);

    QCoro::Task<> run();

private:
    Step clearStore_;
    Step forgetLoadedData_;
    Step clearRouter_;
};
