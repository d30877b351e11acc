#pragma once
// A fresh, empty store root per test, removed afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempStoreRoot {
public:
    TempStoreRoot();

    QString path() const { return dir_.path(); }
    QString filePath(const QString& relative) const { return dir_.filePath(relative); }

    // Whole file content, or a null array when the file cannot be read.
    QByteArray read(const QString& relative) const;
    // Writes a file below the root, creating directories; fails the test on error.
    void write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};
