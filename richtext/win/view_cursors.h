// The view's mouse cursors: the I-beam over text, the hand over link text, the arrow over the
// selection, and an arrow pointing right over the margin strip, which Windows does not have: it is
// the system's arrow mirrored, made once on first use and kept for the program's lifetime.
#pragma once
#include <windows.h>

#include "richtext/view/view_controller.h"

namespace jov::richtext {

HCURSOR cursorHandle(Cursor cursor);

}  // namespace jov::richtext
