#pragma once
// The screenshot tool and the screen benchmarks draw on the offscreen
// platform with the software renderer unless the environment says otherwise
// (for example QT_QPA_PLATFORM=xcb under Xvfb). Call before the application
// object is made.

#include <QtGlobal>

inline void useHeadlessDefaults() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
}
