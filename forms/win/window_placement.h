// Where and how big the main window appears: the resolution of its monitor, lengths scaled from
// 96 dpi, centring in the primary monitor's work area and the start-up show command.
#pragma once
#include <windows.h>

#include "forms/placement.h"

namespace jov::forms {

// The monitor's resolution (per monitor where the system offers it), else the screen's.
int windowDpi(HWND window);
// The show command that the program's starter passed in its start-up information.
int startupShowCommand();
// Centres the window in the primary monitor's work area, never left of or above the virtual desktop.
void placeInPrimaryWorkArea(HWND window);

}  // namespace jov::forms
