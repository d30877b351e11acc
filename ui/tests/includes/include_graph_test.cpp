// The includes of ui/ hold to its rules (see include_graph.hpp), and the
// check finds what breaks them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "include_graph.hpp"

namespace {

// Expected loops are compared as ordered lists, so units within a group and the groups themselves
// must be written in the order loops() promises. The name becomes the suffix of the test's name,
// so it must be unique and hold only letters, digits or underscores.
struct LoopCase {
    const char* name;
    QMap<QString, QStringList> includes;
    QList<QStringList> loops;
};

class IncludeLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(IncludeLoops, AreFoundUnitByUnit) { EXPECT_EQ(IncludeGraph(GetParam().includes).loops(), GetParam().loops); }

INSTANTIATE_TEST_SUITE_P(
    Table, IncludeLoops,
    ::testing::Values(
        LoopCase{"oneWay", {{"a.hpp", {"b.hpp"}}, {"a.cpp", {"a.hpp", "c.hpp"}}, {"b.hpp", {"c.hpp"}}, {"c.hpp", {}}}, {}},
        // Neither header includes the other; each file includes the
        // other's header.
        LoopCase{"throughTheSourceFiles",
                 {{"a.hpp", {}}, {"a.cpp", {"a.hpp", "b.hpp"}}, {"b.hpp", {}}, {"b.cpp", {"b.hpp", "a.hpp"}}},
                 {{"a", "b"}}},
        LoopCase{"roundThree",
                 {{"x/a.hpp", {"x/b.hpp"}}, {"x/b.hpp", {"x/c.hpp"}}, {"x/c.cpp", {"x/a.hpp"}}, {"x/c.hpp", {}},
                  {"x/d.hpp", {"x/a.hpp"}}},
                 {{"x/a", "x/b", "x/c"}}},
        LoopCase{"twoApart",
                 {{"a.hpp", {"b.hpp"}}, {"b.hpp", {"a.hpp"}}, {"c.hpp", {"d.hpp"}}, {"d.cpp", {"c.hpp"}}, {"d.hpp", {}}},
                 {{"a", "b"}, {"c", "d"}}},
        LoopCase{"outsideTheTreeIsNoUnit", {{"a.hpp", {"QString", "quillfen_native.h"}}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayerCase {
    const char* name;
    QString file;
    QString included;
    bool allowed;
};

class FeatureLayers : public ::testing::TestWithParam<LayerCase> {};

// The graph holds one file, and the file it includes is no key of the map, so the verdict has to
// come from the two paths alone.
TEST_P(FeatureLayers, RunOneWay) {
    const LayerCase& c = GetParam();
    const QStringList wrong = IncludeGraph({{c.file, {c.included}}}).wrongWayIncludes();
    EXPECT_EQ(wrong, c.allowed ? QStringList{} : QStringList{c.file + " includes " + c.included});
}

// Cases that cross from feature a to feature b show that the layer counts, not the feature:
// domain/ of b is open to a, while the objects of b are as closed to a's presentation/ as its own.
// Files outside the three layers, such as features/a/x.cpp or app/wiring/x.cpp, may include any
// layer.
INSTANTIATE_TEST_SUITE_P(
    Table, FeatureLayers,
    ::testing::Values(
        LayerCase{"domainUsesDomain", "features/a/domain/x.hpp", "features/b/domain/y.hpp", true},
        LayerCase{"domainUsesCore", "features/a/domain/x.hpp", "core/utils/y.hpp", true},
        LayerCase{"domainCannotUseData", "features/a/domain/x.cpp", "features/a/data/y.hpp", false},
        LayerCase{"domainCannotUsePresentation", "features/a/domain/x.hpp", "features/a/presentation/y.hpp", false},
        LayerCase{"domainCannotUseTheObjects", "features/a/domain/x.hpp", "features/a/y.hpp", false},
        LayerCase{"dataUsesDomain", "features/a/data/x.hpp", "features/b/domain/y.hpp", true},
        LayerCase{"dataUsesData", "features/a/data/x.cpp", "features/a/data/y.hpp", true},
        LayerCase{"dataCannotUsePresentation", "features/a/data/x.hpp", "features/a/presentation/y.hpp", false},
        LayerCase{"dataCannotUseTheObjects", "features/a/data/x.hpp", "features/a/y.hpp", false},
        LayerCase{"presentationUsesDomain", "features/a/presentation/x.hpp", "features/b/domain/y.hpp", true},
        LayerCase{"presentationCannotUseData", "features/a/presentation/x.hpp", "features/a/data/y.hpp", false},
        LayerCase{"presentationCannotUseTheObjects", "features/a/presentation/x.hpp", "features/b/y.hpp", false},
        LayerCase{"theObjectsUseAnyLayer", "features/a/x.cpp", "features/a/data/y.hpp", true},
        LayerCase{"outsideTheFeatures", "app/wiring/x.cpp", "features/a/data/y.hpp", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeGraphRead, TakesTheQuotedIncludesOfEveryFileButTheSkippedFolders) {
    QTemporaryDir root;
    // ASSERT_TRUE leaves only this lambda, which must therefore return void; the test itself goes
    // on after a failed open. The file is closed when the lambda ends, so its text is on disk
    // before the graph is read.
    const auto write = [&root](const QString& file, const QByteArray& text) {
        // Opening a file for writing does not create its folders.
        QDir(root.path()).mkpath(QFileInfo(file).path());
        QFile out(root.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    write("features/a/domain/x.hpp", "#pragma once\n#include <QString>\n#include \"features/a/data/y.hpp\"\n");
    // The blanks before and after the # are valid C++. This line is the only way back from y to x,
    // so a reader that missed it would find no loop below.
    write("features/a/data/y.hpp", "#pragma once\n  #  include \"features/a/domain/x.hpp\"\n");
    write("features/a/data/y.cpp", "#include \"features/a/data/y.hpp\"\n");
    write("features/a/qml/Y.qml", "import \"features/a/domain/x.hpp\"\n");
    write("tests/t.cpp", "#include \"features/a/domain/x.hpp\"\n");

    const IncludeGraph graph = IncludeGraph::read(root.path(), {"tests"});
    EXPECT_EQ(graph.loops(), (QList<QStringList>{{"features/a/data/y", "features/a/domain/x"}}));
    // Of the two includes that form the loop, only the one from domain/ to data/ goes against the
    // layers; data/ may use domain/.
    EXPECT_EQ(graph.wrongWayIncludes(), QStringList{"features/a/domain/x.hpp includes features/a/data/y.hpp"});
}

// GoogleTest builds a new fixture for each test, so each one reads the tree again.
class UiIncludes : public ::testing::Test {
protected:
    // The application's own files; the tests' and the fuzz targets' are not
    // layers of it.
    const IncludeGraph graph =
        IncludeGraph::read(QStringLiteral(BREVANTIS_SOURCE_DIR "/ui"), {QStringLiteral("tests"), QStringLiteral("fuzz")});
};

// A check of no files would hold whatever the tree did.
TEST_F(UiIncludes, AreReadFromEveryLayer) {
    QSet<QString> folders;
    for (const QString& file : graph.files()) {
        // The first part of the path: "features/chat/x.hpp" gives "features".
        folders.insert(file.section('/', 0, 0));
    }
    for (const QString layer : {"core", "bridge", "features", "app"}) {
        EXPECT_TRUE(folders.contains(layer)) << layer.toStdString();
    }
    EXPECT_FALSE(folders.contains("tests"));
}

TEST_F(UiIncludes, HaveNoLoop) { EXPECT_EQ(graph.loops(), QList<QStringList>{}); }

// Comparing with an empty list, rather than asking whether it is empty, puts the offending
// includes in the failure message.
TEST_F(UiIncludes, RunOneWayThroughTheFeaturesLayers) { EXPECT_EQ(graph.wrongWayIncludes(), QStringList{}); }

}  // namespace
