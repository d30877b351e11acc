/*
 * Runs prefersSoftwareScene on a temporary device directory and an environment built by hand, so
 * the results depend neither on this machine's graphics hardware nor on its variables.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "window/scene_graph_backend.hpp"

namespace {

struct BackendCase {
    const char* name;
    const char* variable;  // set in the environment when not null
    const char* device;    // made in the device directory when not null
    bool software;
};

void PrintTo(const BackendCase& backend, std::ostream* out) {
    *out << backend.name;
}

class SceneGraphBackend : public testing::TestWithParam<BackendCase> {};

TEST_P(SceneGraphBackend, IsSoftwareOnlyWithoutARenderNodeAndWithoutTheUsersChoice) {
    QTemporaryDir devices;
    ASSERT_TRUE(devices.isValid());
    if (GetParam().device != nullptr) {
        QFile device(devices.filePath(QString::fromUtf8(GetParam().device)));
        // An empty regular file can play the device, since the lookup goes by name and accepts
        // plain files as well as device nodes.
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment;
    if (GetParam().variable != nullptr) {
        // The value has no effect, as only the variable's presence is tested.
        environment.insert(QString::fromUtf8(GetParam().variable), QStringLiteral("opengl"));
    }
    EXPECT_EQ(prefersSoftwareScene(environment, QDir(devices.path())), GetParam().software);
}

// card0 does not match renderD*, so it counts as no render node. Both user cases also lack a
// device, so their false can come only from the variable.
INSTANTIATE_TEST_SUITE_P(
    Machines, SceneGraphBackend,
    testing::Values(BackendCase{"gpu_render_node", nullptr, "renderD128", false},
                    BackendCase{"display_node_only", nullptr, "card0", true},
                    BackendCase{"no_gpu", nullptr, nullptr, true},
                    BackendCase{"user_chose_a_quick_backend", "QT_QUICK_BACKEND", nullptr, false},
                    BackendCase{"user_chose_a_graphics_api", "QSG_RHI_BACKEND", nullptr, false}),
    [](const testing::TestParamInfo<BackendCase>& info) { return std::string(info.param.name); });

}  // namespace
