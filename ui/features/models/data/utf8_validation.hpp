#pragma once
// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF
// and no sequence cut short.

#include <QByteArrayView>

bool isValidUtf8(QByteArrayView bytes);
