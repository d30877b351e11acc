#pragma once
// What the features' QML modules take from the application (see
// core/presentation/from_application.hpp): the process's objects, each as
// its feature's singleton, the scheduler the QML-made types run on, and the
// pages the screens may open. Each is asked of the process's objects when a
// QML engine first wants it.

void provideObjectsForQml();
