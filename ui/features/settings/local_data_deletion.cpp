#include "features/settings/local_data_deletion.hpp"

#include <QDebug>

#include "core/errors/failure_text.hpp"

LocalDataDeletion::LocalDataDeletion(Step clearStore, Step forgetLoadedData, Step clearRouter)
    : clearStore_(std::move(clearStore)),
      forgetLoadedData_(std::move(forgetLoadedData)),
      clearRouter_(std::move(clearRouter)) {}

QCoro::Task<> LocalDataDeletion::run() {
    co_await clearStore_();
    co_await forgetLoadedData_();
    // The data is gone by now, and so it is reported; a router that cannot
    // be cleared (one that never started holds nothing) is the console's.
    try {
        co_await clearRouter_();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Context router not cleared after deleting all data: ") +
                                    asyncErrorText(std::current_exception());
    }
}
