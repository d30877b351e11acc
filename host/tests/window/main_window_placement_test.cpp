/*
 * Checks the origin calculation on made-up screen areas, then places a real QWindow. The
 * parameterized cases are plain arithmetic and need no such screens; the last test reads the
 * primary screen, so a QGuiApplication must already exist.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include "window/main_window_placement.hpp"

namespace {

struct OriginCase {
    const char* name;
    std::optional<QRect> availableArea;
    QPoint origin;
};

void PrintTo(const OriginCase& origin, std::ostream* out) {
    *out << origin.name;
}

class MainWindowOrigin : public testing::TestWithParam<OriginCase> {};

TEST_P(MainWindowOrigin, IsCentredAndTruncated) {
    EXPECT_EQ(mainWindowOrigin(GetParam().availableArea), GetParam().origin);
}

// On the second screen x is 1920 + (2560 - 1400) * 0.5 = 2500, so the screen's own offset is kept.
// The odd shortfall gives (1385 - 1400) * 0.5 = -7.5, which becomes -7, where rounding down would
// give -8.
INSTANTIATE_TEST_SUITE_P(
    Screens, MainWindowOrigin,
    testing::Values(OriginCase{"below_a_menu_bar", QRect(0, 25, 1440, 875), QPoint(20, 12)},
                    OriginCase{"exact_fit", QRect(0, 0, 1400, 900), QPoint(0, 0)},
                    OriginCase{"second_screen_on_the_right", QRect(1920, 0, 2560, 1400), QPoint(2500, 250)},
                    OriginCase{"smaller_than_the_window", QRect(0, 0, 1024, 768), QPoint(-188, -66)},
                    OriginCase{"odd_shortfall_truncates_toward_zero", QRect(0, 0, 1385, 885), QPoint(-7, -7)},
                    OriginCase{"no_screen", std::nullopt, QPoint(0, 0)}),
    [](const testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

TEST(MainWindowPlacement, SizesTheWindowAndBoundsItsMinimumWithoutShrinkingToTheScreen) {
    QWindow window;
    const QScreen* screen = QGuiApplication::primaryScreen();
    placeMainWindow(window, screen);

    EXPECT_EQ(window.size(), QSize(1400, 900));
    EXPECT_EQ(window.minimumSize(), QSize(1000, 700));
    // The expected origin is computed from the actual screen, so the check does not depend on its
    // size.
    EXPECT_EQ(window.framePosition(), mainWindowOrigin(screen->availableGeometry()));
}

}  // namespace
