// Where the program finds its model assets: run from the build tree, or
// installed (with a staged install inside the build tree, and an installed
// copy whose assets are gone).

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup/asset_root.hpp"
#include "qt_gtest_printers.hpp"

namespace {

struct AssetRootCase {
    const char* name;
    const char* programDirectory;
    // Directories made below the scratch root before the lookup.
    QStringList existing;
    const char* root;
};

void PrintTo(const AssetRootCase& lookup, std::ostream* out) {
    *out << lookup.name;
}

class AssetRoot : public testing::TestWithParam<AssetRootCase> {};

TEST_P(AssetRoot, FollowsWhereTheProgramRuns) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir root(scratch.path());
    root.mkpath(QStringLiteral("build/host"));
    root.mkpath(QStringLiteral("build/assets/models"));
    root.mkpath(QString::fromUtf8(GetParam().programDirectory));
    for (const QString& directory : GetParam().existing) {
        ASSERT_TRUE(root.mkpath(directory));
    }

    const AssetLayout layout{root.filePath(QString::fromUtf8(GetParam().programDirectory)),
                             root.filePath(QStringLiteral("build")), QStringLiteral("../../share/brevantis")};
    EXPECT_EQ(modelAssetRoot(layout), root.filePath(QString::fromUtf8(GetParam().root)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRoot,
    testing::Values(
        AssetRootCase{"program_in_the_build_tree", "build/host", {}, "build"},
        AssetRootCase{"benchmark_in_the_build_tree", "build/bench", {}, "build"},
        AssetRootCase{"installed", "usr/lib/brevantis", {"usr/share/brevantis/assets/models"}, "usr/share/brevantis"},
        AssetRootCase{"installed_and_build_tree_kept", "opt/b/lib/brevantis", {"opt/b/share/brevantis/assets/models"},
                      "opt/b/share/brevantis"},
        AssetRootCase{"staged_install_inside_the_build_tree", "build/stage/lib/brevantis",
                      {"build/stage/share/brevantis/assets/models"}, "build/stage/share/brevantis"},
        AssetRootCase{"installed_without_its_assets_never_reads_the_build_tree", "usr/lib/brevantis", {},
                      "usr/share/brevantis"}),
    [](const testing::TestParamInfo<AssetRootCase>& info) { return std::string(info.param.name); });

}  // namespace
