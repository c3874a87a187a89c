/*
 * Lends a control a memory bitmap to draw in for one WM_PAINT and copies it to the window at the
 * end.
 */
#include "widgets/win/paint_buffer.h"

namespace jov::widgets {

PaintBuffer::PaintBuffer(HWND window) : window_(window) {
    BeginPaint(window, &paint_);
    GetClientRect(window, &area_);
    // With no area to paint, memory_ stays null and dc() gives the window's own context.
    if (area_.right <= 0 || area_.bottom <= 0) return;
    memory_ = CreateCompatibleDC(paint_.hdc);
    bitmap_ = memory_ ? CreateCompatibleBitmap(paint_.hdc, area_.right, area_.bottom) : nullptr;
    if (!bitmap_) {
        // Out of GDI memory: paint straight onto the window rather than not at all.
        if (memory_) DeleteDC(memory_);
        memory_ = nullptr;
        return;
    }
    previous_ = SelectObject(memory_, bitmap_);
}

PaintBuffer::~PaintBuffer() {
    if (memory_) {
        BitBlt(paint_.hdc, 0, 0, area_.right, area_.bottom, memory_, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(memory_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }
    EndPaint(window_, &paint_);
}

}  // namespace jov::widgets
