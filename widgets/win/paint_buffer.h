// Double-buffered painting of a control: WM_PAINT draws into a memory bitmap of the client area,
// which is copied to the window in one go when the buffer goes, so nothing flickers.
#pragma once
#include <windows.h>

namespace jov::widgets {

class PaintBuffer {
public:
    explicit PaintBuffer(HWND window);  // BeginPaint
    ~PaintBuffer();                     // copy to the window, EndPaint
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    HDC dc() const { return memory_ ? memory_ : paint_.hdc; }
    const RECT& area() const { return area_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    RECT area_{};
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace jov::widgets
