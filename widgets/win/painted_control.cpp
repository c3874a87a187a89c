/*
 * Routes WM_PAINT and WM_PRINTCLIENT to the same paint method, so both give the same picture.
 */
#include "widgets/win/painted_control.h"

#include "common/win/paint_buffer.h"

namespace jov::widgets {

LRESULT PaintedControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const win::PaintBuffer buffer(hwnd());
        if (buffer.dc()) paint(buffer.dc());
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SIZE:
        // The drawing may depend on the size, so all of it is redone, not just the uncovered
        // strip.
        InvalidateRect(hwnd(), nullptr, FALSE);
        break;
    }
    return Control::handleMessage(message, wParam, lParam);
}

}  // namespace jov::widgets
