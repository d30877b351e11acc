#pragma once
// A QML engine set up as the application runs it: the controls' Material
// style, the import path of the Brevantis modules, the application's objects
// for the features' modules, and network access limited to the application's
// own resources. The application, the screen tests and the screenshot tool
// all start their engines through these.

class QQmlEngine;

// Once, before the first engine is made.
void useApplicationStyle();
void prepareQmlEngine(QQmlEngine& engine);
