#include <gtest/gtest.h>

#include "app/startup/framework_message_filter.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"

TEST(FrameworkMessageFilter, DropsOnlyTheKnownCapsLockAssertion) {
    const struct {
        const char* message;
        bool known;
    } cases[] = {
        {"Failed assertion: _pressedKeys.containsKey(key) KeyUpEvent for Caps Lock", true},
        {"_pressedKeys.containsKey KeyUpEvent without the key name", false},
        {"KeyUpEvent Caps Lock", false},
        {"an unrelated warning", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isKnownCapsLockAssertion(QString::fromUtf8(c.message)), c.known) << c.message;
    }

    MessageCapture capture;
    installFrameworkMessageFilter();
    qWarning("%s", cases[0].message);
    qWarning("%s", cases[1].message);
    EXPECT_EQ(capture.lines(), (QStringList{QStringLiteral("⚠️ Ignoring known Caps Lock keyboard state assertion"),
                                           QString::fromUtf8(cases[1].message)}));
}
