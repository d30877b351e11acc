#pragma once
// The framework's error filter: a Qt message handler that drops the one
// known Caps Lock key-state assertion (with a line saying so) and hands every
// other message to the handler that was installed before.

#include <QString>

bool isKnownCapsLockAssertion(const QString& message);
void installFrameworkMessageFilter();
