#pragma once
// The program's body: before anything of the application runs, its names,
// the data directory as working directory and the platform services; then
// the application's start-up, whose root window the host sizes and places;
// the process quits when its last window closes and exits with the event
// loop's result.

#include <functional>

class QQuickWindow;

// whenShown, when given, is called with the placed main window.
int runHost(int argc, char** argv, const std::function<void(QQuickWindow&)>& whenShown = {});
