// Where and how the main window first appears: centred in the primary monitor's work area,
// scaled from the layout's 96 dots per inch to the monitor's resolution, and maximised, minimised
// or normal as the program's starter asked. The Win32 side gathers the numbers (work area, virtual
// desktop, window size, dpi, start-up show command) and applies the results; the rules live here.
#pragma once
#include <cstdint>

#include "common/geometry.h"

namespace jov::forms {

// The window's top-left corner: work-area left + (work-area width - window width) div 2, top
// likewise, the division truncating toward zero (a window wider than the work area gives a
// negative difference), then neither value less than the virtual desktop's left or top.
Point centredPosition(const Rect& workArea, Size window, const Rect& virtualDesktop);

// number * numerator / denominator rounded to the nearest integer, halves away from zero, as
// Windows' MulDiv: -1 when the denominator is 0 or the result does not fit in 32 bits.
int mulDiv(int number, int numerator, int denominator);

inline constexpr int kLayoutDpi = 96;

// Lengths of the layout (at 96 dpi) at the monitor's resolution. Positions and sizes are scaled
// each on their own, so equal sizes stay equal wherever the control is. Negative lengths (font
// heights in the layout are negative) round away from zero. A dpi of 0 or less is unknown and
// leaves the values as they are.
int scaleForDpi(int length, int dpi);
Point scaleForDpi(Point point, int dpi);
Size scaleForDpi(Size size, int dpi);
Rect scaleForDpi(const Rect& rect, int dpi);  // left/top and width/height, then right/bottom from them

// The start-up show command (GetStartupInfoW's wShowWindow when STARTF_USESHOWWINDOW is set; the
// adapter passes kShowNormal otherwise) decides how the window opens.
enum class StartupShowState : uint8_t { Normal, Maximized, Minimized };

inline constexpr int kShowNormal = 1;           // SW_SHOWNORMAL
inline constexpr int kShowMaximized = 3;        // SW_SHOWMAXIMIZED
inline constexpr int kShowMinimizedNoActive = 7;  // SW_SHOWMINNOACTIVE

// Maximised for SW_SHOWMAXIMIZED, minimised for SW_SHOWMINNOACTIVE, otherwise normal.
StartupShowState startupShowState(int showCommand);
// The ShowWindow command that opens the window in that state.
int showCommandFor(StartupShowState state);

}  // namespace jov::forms
