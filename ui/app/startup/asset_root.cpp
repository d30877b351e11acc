/*
 * Chooses the asset root by looking at what exists on disk.
 */
#include "app/startup/asset_root.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Canonical paths resolve links and are empty for a missing path, which counts as outside. The
// added slash keeps /b/build2 from passing as inside /b/build.
bool isInside(const QString& path, const QString& directory) {
    const QString inner = QFileInfo(path).canonicalFilePath();
    const QString outer = QFileInfo(directory).canonicalFilePath();
    return !inner.isEmpty() && !outer.isEmpty() && (inner == outer || inner.startsWith(outer + u'/'));
}

}  // namespace

AssetLayout AssetLayout::ofThisProgram() {
    return {QCoreApplication::applicationDirPath(), QStringLiteral(BREVANTIS_BUILD_DIR),
            QStringLiteral(BREVANTIS_INSTALLED_ASSET_ROOT)};
}

QString modelAssetRoot(const AssetLayout& layout) {
    // Cleaning folds the relative part: /usr/bin with ../share/x becomes /usr/share/x.
    const QString installed = QDir::cleanPath(layout.programDirectory + u'/' + layout.installedRoot);
    if (QFileInfo(installed + QStringLiteral("/assets/models")).isDir()) {
        return installed;
    }
    if (isInside(layout.programDirectory, layout.buildDirectory)) {
        return layout.buildDirectory;
    }
    return installed;
}
