/*
 * Checks that clockTimeText writes the time on a twelve-hour clock, where hours 0 and 12 both read
 * as 12 and minutes keep two digits.
 */
#include <gtest/gtest.h>

#include "core/utils/clock_time_text.hpp"
#include "qt_gtest_printers.hpp"

TEST(ClockTimeText, HourWithoutLeadingZeroAndAmPm) {
    const struct {
        int hour;
        int minute;
        const char* text;
    } cases[] = {{15, 7, "3:07 PM"}, {9, 5, "9:05 AM"}, {0, 0, "12:00 AM"}, {12, 30, "12:30 PM"}, {23, 59, "11:59 PM"}};
    for (const auto& c : cases) {
        EXPECT_EQ(clockTimeText(QDateTime(QDate(2026, 3, 1), QTime(c.hour, c.minute))), QString::fromUtf8(c.text));
    }
}
