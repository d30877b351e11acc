// Text colours that come from elsewhere (a service's colour, a badge's tint)
// are given the shade of their hue that reads on their ground.

#include <QColor>
#include <gtest/gtest.h>

#include "core/theme/contrast.hpp"

namespace {

TEST(Contrast, RatiosAsTheGuidelinesMeasureThem) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor("#777777"), QColor("#777777")), 1.0, 1e-9);
    // White on the cyan the light theme once had for the user's bubble.
    EXPECT_NEAR(contrastRatio(Qt::white, QColor("#0891B2")), 3.68, 0.01);
    // Half-transparent black over white reads as mid grey.
    EXPECT_NEAR(contrastRatio(QColor(0, 0, 0, 128), Qt::white), contrastRatio(QColor("#7F7F7F"), Qt::white), 0.05);
}

TEST(Contrast, AColourThatReadsIsKept) {
    EXPECT_EQ(readableOn(QColor("#0F172A"), Qt::white), QColor("#0F172A"));
    EXPECT_EQ(readableOn(QColor("#F1F5F9"), QColor("#0B1220")), QColor("#F1F5F9"));
}

TEST(Contrast, APaleColourIsDeepenedInItsHueUntilItReads) {
    const struct {
        const char* name;
        QColor ink;
        QColor ground;
        bool darker;
    } cases[] = {
        {"sky blue on white", QColor("#7DD3FC"), Qt::white, true},
        {"green on a pale tint of itself", QColor("#4CAF50"), QColor("#E4F3E5"), true},
        {"green on a dark slate", QColor("#2E7D32"), QColor("#1E293B"), false},
        {"orange on the dark ground", QColor("#C2410C"), QColor("#0B1220"), false},
    };
    for (const auto& [name, ink, ground, darker] : cases) {
        const QColor shade = readableOn(ink, ground);
        EXPECT_GE(contrastRatio(shade, ground), minimumTextContrast) << name;
        // Only as far as needed: not far past the least contrast that reads.
        EXPECT_LT(contrastRatio(shade, ground), minimumTextContrast + 0.3) << name;
        EXPECT_NEAR(shade.hslHueF(), ink.hslHueF(), 0.02) << name;
        EXPECT_EQ(shade.lightnessF() < ink.lightnessF(), darker) << name;
    }
}

}  // namespace
