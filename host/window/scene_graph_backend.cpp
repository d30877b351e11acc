/*
 * Switches Qt Quick to its software renderer when the environment and device directory call for
 * it, and otherwise leaves Qt's choice untouched.
 */
#include "window/scene_graph_backend.hpp"

#include <QQuickWindow>

bool prefersSoftwareScene(const QProcessEnvironment& environment, const QDir& renderNodes) {
    if (environment.contains(QStringLiteral("QT_QUICK_BACKEND")) ||
        environment.contains(QStringLiteral("QSG_RHI_BACKEND"))) {
        return false;
    }
    // QDir::System is needed because device nodes are not regular files. A missing directory lists
    // as empty and so selects software.
    return renderNodes.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

void chooseSceneGraphBackend() {
    if (prefersSoftwareScene(QProcessEnvironment::systemEnvironment(), QDir(QStringLiteral("/dev/dri")))) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}
