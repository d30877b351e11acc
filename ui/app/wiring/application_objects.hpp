#pragma once
// The process's one AppObjects, which the QML module's singletons hand out.
// The program's start-up begins it over the application's parts and ends it
// at shut-down, after the QML engine. A process without start-up (a screen
// test, the screenshot tool) gets one over the application's own parts on
// first use; its test fakes replace parts on it before the screens use them.

#include "app/wiring/app_objects.hpp"

AppObjects& applicationObjects();

// In place of any the process had (one a test's screens made on first use).
void beginApplicationObjects(AppParts parts);
// Lets go of every object; the next use begins anew.
void endApplicationObjects();
