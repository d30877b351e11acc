/*
 * Paths are given relative to the temporary directory, which QTemporaryDir deletes with this
 * object.
 */
#include "temp_store_root.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
// constructor.
TempStoreRoot::TempStoreRoot() { EXPECT_TRUE(dir_.isValid()) << "cannot create a temporary store root"; }

QByteArray TempStoreRoot::read(const QString& relative) const {
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void TempStoreRoot::write(const QString& relative, const QByteArray& bytes) const {
    const QString target = filePath(relative);
    // A failed ASSERT leaves only write(); the calling test is marked failed but runs on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
