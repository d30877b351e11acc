// Deleting all data from the settings page: done, it says so; failed, the
// failure becomes the page's error and is signalled with its text.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "event_wait.hpp"
#include "features/settings/settings.hpp"
#include "qt_gtest_printers.hpp"

namespace {

QCoro::Task<> done() { co_return; }

QCoro::Task<> storeFails() {
    throw std::runtime_error("the store is read-only");
    co_return;
}

std::shared_ptr<LocalDataDeletion> deletionWhoseStore(LocalDataDeletion::Step clearStore) {
    return std::make_shared<LocalDataDeletion>(std::move(clearStore), done, done);
}

TEST(SettingsDeleteAllData, TellsWhenDone) {
    Settings settings(nullptr, deletionWhoseStore(done));
    QSignalSpy deleted(&settings, &Settings::allDataDeleted);
    QSignalSpy failed(&settings, &Settings::failed);

    settings.deleteAllData();

    ASSERT_TRUE(processEventsUntil([&] { return deleted.size() == 1; }));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(settings.errorText().isEmpty());
}

TEST(SettingsDeleteAllData, AFailureBecomesTheErrorAndIsSignalled) {
    Settings settings(nullptr, deletionWhoseStore(storeFails));
    QSignalSpy deleted(&settings, &Settings::allDataDeleted);
    QSignalSpy failed(&settings, &Settings::failed);
    QSignalSpy errorChanged(&settings, &Settings::errorTextChanged);

    settings.deleteAllData();

    ASSERT_TRUE(processEventsUntil([&] { return failed.size() == 1; }));
    EXPECT_TRUE(settings.errorText().contains("the store is read-only")) << settings.errorText().toStdString();
    EXPECT_EQ(failed.at(0).at(0).toString(), settings.errorText());
    EXPECT_EQ(errorChanged.size(), 1);
    EXPECT_TRUE(deleted.isEmpty());
}

}  // namespace
