// Double-buffered painting of a window: WM_PAINT draws into a memory bitmap of the client area,
// whose part to repaint is copied to the window in one go when the buffer goes, so nothing
// flickers. Out of GDI memory, it draws straight onto the window rather than not at all.
#pragma once
#include <windows.h>

#include <optional>

#include "common/win/gdi.h"

namespace jov::win {

class PaintBuffer {
public:
    explicit PaintBuffer(HWND window);  // BeginPaint
    ~PaintBuffer();                     // copy to the window, EndPaint
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    // Null when the window gave no DC to paint on.
    HDC dc() const { return bitmap_ ? memory_.get() : paint_.hdc; }
    const RECT& area() const { return area_; }   // the client area
    const RECT& dirty() const { return dirty_; }  // the part to repaint, inside the area

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    RECT area_{}, dirty_{};
    GdiObject<HDC> memory_;
    GdiObject<HBITMAP> bitmap_;
    std::optional<SelectedObject> selection_;  // the bitmap in the memory DC; out before either goes
};

}  // namespace jov::win
