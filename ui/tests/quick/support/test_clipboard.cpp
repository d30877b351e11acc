#include "test_clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

QString TestClipboard::text() const { return QGuiApplication::clipboard()->text(); }

void TestClipboard::clear() { QGuiApplication::clipboard()->clear(); }
