#pragma once
// Where the program finds its shipped assets (assets/models/... below the
// root). An installed program finds them in the installed data directory,
// relative to its own directory, so an installed copy never reads the build
// or source tree it came from; a program run from its build tree finds them
// where the build generated them. The rule, in order:
//   1. the installed root, when it holds the model assets;
//   2. the build directory, when the program lies inside it;
//   3. the installed root (a missing asset is then reported where it belongs).

#include <QString>

struct AssetLayout {
    QString programDirectory;
    QString buildDirectory;
    // The installed asset root, relative to the installed program's directory.
    QString installedRoot;

    // This program's directory and the layout it was built with.
    static AssetLayout ofThisProgram();
};

QString modelAssetRoot(const AssetLayout& layout);
