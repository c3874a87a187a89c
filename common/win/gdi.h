// GDI handles with an owner: each object is freed once, on every way out of the code that made
// it, and an object selected into a device context goes back out before either is freed.
#pragma once
#include <windows.h>

#include <memory>
#include <type_traits>

namespace jov::win {

struct GdiDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }  // a memory DC (CreateCompatibleDC)
    void operator()(HGDIOBJ object) const { DeleteObject(object); }  // a pen, brush, font or bitmap
};

// GdiObject<HFONT>, GdiObject<HBITMAP>, GdiObject<HPEN>, GdiObject<HDC> (memory DCs).
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter>;

// An enhanced metafile, deleted unless handed on (release(): to the clipboard, which then owns it).
struct EnhMetafileDeleter {
    void operator()(HENHMETAFILE metafile) const { DeleteEnhMetaFile(metafile); }
};
using EnhMetafile = std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, EnhMetafileDeleter>;

// An icon the program made itself (LoadImage without LR_SHARED, CreateIcon...), destroyed with its owner.
struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// An object selected into a DC for a scope; the DC's previous one comes back at its end.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The DC of a window's client area (GetDC), of the whole window with its frame (GetWindowDC), or
// of the screen (no window), released at the end of the scope.
class WindowDc {
public:
    explicit WindowDc(HWND window = nullptr, bool withFrame = false)
        : window_(window), dc_(withFrame ? GetWindowDC(window) : GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Logical pixels per inch of the screen, 96 when it cannot be asked.
inline int screenDpi() {
    const WindowDc screen;
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}

}  // namespace jov::win
