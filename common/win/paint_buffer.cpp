/*
 * Sets up the off-screen drawing in steps that each need the one before, and closes the paint in
 * the destructor, with bitmap_ deciding whether there is a copy to make.
 */
#include "common/win/paint_buffer.h"

#include <algorithm>

namespace jov::win {

PaintBuffer::PaintBuffer(HWND window) : window_(window) {
    if (!BeginPaint(window, &paint_)) return;
    GetClientRect(window, &area_);
    dirty_ = RECT{std::max(0L, paint_.rcPaint.left), std::max(0L, paint_.rcPaint.top),
                  std::min(area_.right, paint_.rcPaint.right), std::min(area_.bottom, paint_.rcPaint.bottom)};
    if (area_.right <= 0 || area_.bottom <= 0) return;
    memory_.reset(CreateCompatibleDC(paint_.hdc));
    if (memory_) bitmap_.reset(CreateCompatibleBitmap(paint_.hdc, area_.right, area_.bottom));
    if (bitmap_) selection_.emplace(memory_.get(), bitmap_.get());
}

PaintBuffer::~PaintBuffer() {
    // The members outlive this body, so the bitmap is still selected into memory_ while BitBlt
    // reads it.
    if (bitmap_ && dirty_.right > dirty_.left && dirty_.bottom > dirty_.top)
        BitBlt(paint_.hdc, dirty_.left, dirty_.top, dirty_.right - dirty_.left, dirty_.bottom - dirty_.top,
               memory_.get(), dirty_.left, dirty_.top, SRCCOPY);
    if (paint_.hdc) EndPaint(window_, &paint_);
}

}  // namespace jov::win
