/*
 * Does the arithmetic of window placement and maps show commands to opening states, without
 * calling Windows. Sums and products are formed in 64 bits, then saturated by clampToInt or, in
 * mulDiv, answered with -1 when they do not fit. The scaleForDpi overloads for points, sizes and
 * rectangles all come down to the one for a single length.
 */
#include "forms/placement.h"

#include <algorithm>
#include <limits>

namespace jov::forms {

namespace {

// Results are screen coordinates; saturate rather than wrap on absurd input.
int clampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Point centredPosition(const Rect& workArea, Size window, const Rect& virtualDesktop) {
    // 64 bits: the differences of extreme 32-bit edges do not fit in an int.
    int64_t workWidth = int64_t(workArea.right) - workArea.left;
    int64_t workHeight = int64_t(workArea.bottom) - workArea.top;
    // A 743 wide window in a work area from 0 to 1920 lands at 588; one 3 units too wide gives -1,
    // not -2.
    int64_t left = workArea.left + (workWidth - window.width) / 2;  // '/' truncates toward zero
    int64_t top = workArea.top + (workHeight - window.height) / 2;
    return {clampToInt(std::max<int64_t>(left, virtualDesktop.left)),
            clampToInt(std::max<int64_t>(top, virtualDesktop.top))};
}

int mulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t divisor = denominator;
    // The sign moves to the product, so that its sign alone decides the rounding direction below.
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Half the divisor is added away from zero before truncating: 2 * 120 / 96 is (240 + 48) / 96
    // = 3, and -2 gives -3.
    int64_t quotient = product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor;
    if (quotient > std::numeric_limits<int>::max() || quotient < -std::numeric_limits<int>::max()) return -1;
    return int(quotient);
}

int scaleForDpi(int length, int dpi) {
    if (dpi <= 0 || dpi == kLayoutDpi) return length;
    return mulDiv(length, dpi, kLayoutDpi);
}

Point scaleForDpi(Point point, int dpi) { return {scaleForDpi(point.x, dpi), scaleForDpi(point.y, dpi)}; }

Size scaleForDpi(Size size, int dpi) { return {scaleForDpi(size.width, dpi), scaleForDpi(size.height, dpi)}; }

Rect scaleForDpi(const Rect& rect, int dpi) {
    Point topLeft = scaleForDpi(Point{rect.left, rect.top}, dpi);
    Size size = scaleForDpi(Size{clampToInt(int64_t(rect.right) - rect.left), clampToInt(int64_t(rect.bottom) - rect.top)}, dpi);
    // With left 3 and right 5 at 120 dpi, left becomes 4 and the width 3, so right is 7; scaling 5
    // itself would give 6.
    return {topLeft.x, topLeft.y, clampToInt(int64_t(topLeft.x) + size.width),
            clampToInt(int64_t(topLeft.y) + size.height)};
}

StartupShowState startupShowState(int showCommand) {
    if (showCommand == kShowMaximized) return StartupShowState::Maximized;
    if (showCommand == kShowMinimizedNoActive) return StartupShowState::Minimized;
    return StartupShowState::Normal;
}

int showCommandFor(StartupShowState state) {
    switch (state) {
    case StartupShowState::Maximized: return kShowMaximized;
    case StartupShowState::Minimized: return kShowMinimizedNoActive;
    default: return kShowNormal;
    }
}

}  // namespace jov::forms
