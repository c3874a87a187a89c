/*
 * Pins the arithmetic that places a window, scales lengths by resolution and translates show
 * commands. Rectangles are given as left, top, right, bottom, and the desktop may start at
 * negative coordinates. Scaling rests on mulDiv, whose rounding of halves away from zero shows up
 * in the scaled sizes and positions. The cases are tables of plain numbers, so the tests need no
 * window or screen.
 */
#include "forms/placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace jov::forms {
namespace {

constexpr Size kMainWindow{743, 449};

TEST(Placement, CentresInTheWorkArea) {
    struct Case {
        const char* note;
        Rect workArea;
        Size window;
        Rect virtualDesktop;
        Point expected;
    };
    // Position is the work area's origin plus half of what the window leaves over. With the
    // taskbar on the left: 1920 - 62 - 743 = 1115, half is 557, plus 62 gives 619. In the last row
    // the width is 2^32 - 1, which needs more than 32 bits; the window then ends at 371, beyond
    // the desktop's right edge of 0, and is not moved back, unlike a position left of or above the
    // desktop.
    const Case cases[] = {
        {"full HD, taskbar at the bottom", {0, 0, 1920, 1040}, kMainWindow, {0, 0, 1920, 1080}, {588, 295}},
        {"taskbar on the left", {62, 0, 1920, 1080}, kMainWindow, {0, 0, 1920, 1080}, {619, 315}},
        {"odd difference truncates", {0, 0, 1001, 700}, kMainWindow, {0, 0, 1001, 700}, {129, 125}},
        // Larger than the work area by 3: -3 div 2 is -1 (toward zero), not -2.
        {"window larger, desktop reaches further", {0, 0, 740, 446}, kMainWindow, {-1920, -100, 740, 446}, {-1, -1}},
        {"window larger, clamped to the desktop", {0, 0, 740, 446}, kMainWindow, {0, 0, 740, 446}, {0, 0}},
        {"primary right of a second monitor", {0, 0, 1280, 984}, kMainWindow, {-1920, 0, 1280, 1080}, {268, 267}},
        {"extreme edges do not overflow", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kMainWindow, {INT_MIN, INT_MIN, 0, 0},
         {-372, -225}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(centredPosition(c.workArea, c.window, c.virtualDesktop), c.expected);
    }
}

TEST(Placement, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // -1 is the failure result and also an ordinary one: -1 * 1 / 2 is -0.5, which rounds to -1.
    // The last row shows that the product may exceed 32 bits as long as the quotient fits.
    const Case cases[] = {
        {743, 144, 96, 1115},  // 1114.5
        {-13, 144, 96, -20},   // -19.5: a font height
        {34, 120, 96, 43},     // 42.5
        {33, 120, 96, 41},     // 41.25
        {-1, 1, 2, -1},
        {1, 1, 2, 1},
        {5, 1, -2, -3},        // a negative denominator flips the sign
        {0, 144, 96, 0},
        {7, 3, 0, -1},         // no denominator
        {INT_MAX, 2, 1, -1},   // too large
        {INT_MIN, 1, 1, -1},   // -2^31 is out of MulDiv's range too
        {INT_MAX, 96, 96, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

TEST(Placement, ScalesFromNinetySixDpi) {
    // 743 * 144 / 96 is 1114.5 and 449 * 144 / 96 is 673.5; both halves round up.
    EXPECT_EQ(scaleForDpi(Size{743, 449}, 144), (Size{1115, 674}));
    EXPECT_EQ(scaleForDpi(-13, 120), -16);  // -16.25
    EXPECT_EQ(scaleForDpi(-20, 144), -30);
    EXPECT_EQ(scaleForDpi(Point{10, 87}, 192), (Point{20, 174}));
    // Position and size are scaled each on their own: scaling the right and bottom edges instead
    // would give 270 and 151.
    EXPECT_EQ(scaleForDpi(Rect{10, 87, 216, 121}, 120), (Rect{13, 109, 271, 152}));

    // The button is 206 by 34. At 120 dpi that becomes 258 by 43, which is added to the scaled
    // corner (13, 109) to give the right and bottom edges 271 and 152 expected above.
    const Rect button{10, 87, 216, 121};
    EXPECT_EQ(scaleForDpi(button, 96), button);
    EXPECT_EQ(scaleForDpi(button, 0), button) << "unknown resolution";
    EXPECT_EQ(scaleForDpi(button, -5), button) << "unknown resolution";
}

TEST(Placement, StartupShowCommand) {
    EXPECT_EQ(startupShowState(kShowMaximized), StartupShowState::Maximized);
    EXPECT_EQ(startupShowState(kShowMinimizedNoActive), StartupShowState::Minimized);
    // The list leaves out 3 and 7, which in Win32 are SW_SHOWMAXIMIZED and SW_SHOWMINNOACTIVE. The
    // other minimising commands, 2 and 6, count as Normal.
    for (int other : {0, 1, 2 /* SW_SHOWMINIMIZED */, 4, 5, 6 /* SW_MINIMIZE */, 8, 9, 10, 11, -1})
        EXPECT_EQ(startupShowState(other), StartupShowState::Normal) << other;

    for (StartupShowState state : {StartupShowState::Normal, StartupShowState::Maximized, StartupShowState::Minimized})
        EXPECT_EQ(startupShowState(showCommandFor(state)), state);
    // Many commands map to Normal, so the round trip above would pass with any of them; this fixes
    // the number to 1, SW_SHOWNORMAL.
    EXPECT_EQ(showCommandFor(StartupShowState::Normal), 1);
}

}  // namespace
}  // namespace jov::forms
