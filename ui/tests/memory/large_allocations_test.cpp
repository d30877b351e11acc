// A huge conversation's buffers (its file, its JSON, its text) are made and
// freed on worker threads each time it is opened: once freed, they must not
// stay resident, or the process grows by a conversation each opening. Its
// own test program, as the setting holds for the whole process.

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "app/startup/large_allocations.hpp"

namespace {

long residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
        }
    }
    return -1;
}

// A conversation opened: a block of that many MB written through and let go
// on a worker thread.
void openOnAWorker(int megabytes) {
    QtConcurrent::run([megabytes] {
        const std::size_t size = static_cast<std::size_t>(megabytes) * 1024 * 1024;
        const std::unique_ptr<char[]> block(new char[size]);
        std::memset(block.get(), 'n', size);
    }).waitForFinished();
}

TEST(LargeAllocations, AreNotKeptResidentOnceFreed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer's allocator keeps freed blocks in quarantine, whatever the C library is told.
    GTEST_SKIP() << "the C library's allocator is replaced in this build";
#endif
    returnLargeAllocationsToTheSystem();
    const long before = residentMb();
    for (int opening = 0; opening < 6; ++opening) {
        openOnAWorker(opening % 2 == 0 ? 15 : 20);
    }
    EXPECT_LT(residentMb() - before, 10) << "resident before: " << before << " MB, after: " << residentMb() << " MB";
}

}  // namespace
