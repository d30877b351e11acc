#pragma once
// Qt Quick draws through OpenGL by default. Without a GPU (no DRM render
// node: a virtual machine, a virtual X server) OpenGL is a software
// rasterizer that costs about 100 MB and seconds of shader compilation
// before the first frame, while Qt Quick's own software renderer draws this
// application's flat screens at once. So the host picks the software
// renderer when there is no render node, unless the user chose a backend
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND).

#include <QDir>
#include <QProcessEnvironment>

// Whether the software renderer is the better choice; renderNodes is the
// directory of DRM devices (/dev/dri).
bool prefersSoftwareScene(const QProcessEnvironment& environment, const QDir& renderNodes);

// Applies that choice for this process; before the first window.
void chooseSceneGraphBackend();
