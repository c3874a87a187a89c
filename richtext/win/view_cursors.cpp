/*
 * Turns a cursor kind into a Windows cursor handle. Most kinds are a plain LoadCursorW of a system
 * cursor; the right-pointing arrow is built by taking the system arrow's bitmaps apart, mirroring
 * them and moving the hotspot to match. When the arrow cannot be read or the new cursor cannot be
 * made, the ordinary arrow is returned instead.
 */
#include "richtext/win/view_cursors.h"

#include "common/win/gdi.h"

namespace jov::richtext {
namespace {

// A copy of `source` mirrored left to right, column by column (portable across GDI drivers,
// unlike a StretchBlt with a negative width).
HBITMAP mirrored(HBITMAP source) {
    BITMAP info{};
    // A null or unreadable source gives null; otherwise the caller owns the bitmap returned.
    if (!source || !GetObjectW(source, sizeof info, &info)) return nullptr;
    const win::WindowDc screen;
    const win::GdiObject<HDC> from(CreateCompatibleDC(screen.get())), to(CreateCompatibleDC(screen.get()));
    HBITMAP result = nullptr;
    if (info.bmBitsPixel == 1) {
        // The mask stays at one bit per pixel. Its full height is copied, so a monochrome cursor's
        // mask, which stacks two images, has both mirrored.
        result = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    } else {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = info.bmWidth;
        header.bmiHeader.biHeight = info.bmHeight;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;  // keeps the alpha of a colour cursor
        void* bits = nullptr;
        result = CreateDIBSection(screen.get(), &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (result) {
        const win::SelectedObject fromSource(from.get(), source), toResult(to.get(), result);
        // In a 32 pixel wide bitmap, column 0 lands in column 31 and column 31 in column 0.
        for (int x = 0; x < info.bmWidth; ++x)
            BitBlt(to.get(), info.bmWidth - 1 - x, 0, 1, info.bmHeight, from.get(), x, 0, SRCCOPY);
    }
    return result;
}

HCURSOR makeRightArrow() {
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ICONINFO icon{};
    if (!GetIconInfo(arrow, &icon)) return arrow;
    // The cursor keeps copies of its bitmaps: these go once it is made.
    const win::GdiObject<HBITMAP> mask(icon.hbmMask), color(icon.hbmColor);
    BITMAP maskInfo{};
    GetObjectW(mask.get(), sizeof maskInfo, &maskInfo);
    const win::GdiObject<HBITMAP> flippedMask(mirrored(mask.get())),
        flippedColor(color ? mirrored(color.get()) : nullptr);
    ICONINFO flipped{};
    flipped.fIcon = FALSE;
    // The hotspot follows the same mapping as the columns: at x 0 in a 32 wide arrow it moves to
    // 31, so it stays on the tip.
    flipped.xHotspot = DWORD(maskInfo.bmWidth > 0 ? maskInfo.bmWidth - 1 - LONG(icon.xHotspot) : 0);
    flipped.yHotspot = icon.yHotspot;
    flipped.hbmMask = flippedMask.get();
    flipped.hbmColor = flippedColor.get();
    const HCURSOR result = flippedMask ? CreateIconIndirect(&flipped) : nullptr;
    return result ? result : arrow;
}

}  // namespace

HCURSOR cursorHandle(Cursor cursor) {
    switch (cursor) {
    case Cursor::IBeam: return LoadCursorW(nullptr, IDC_IBEAM);
    case Cursor::Hand: return LoadCursorW(nullptr, IDC_HAND);
    case Cursor::RightArrow: {
        // The static runs the construction on the first request only; otherwise each request would
        // create another cursor handle.
        static const HCURSOR rightArrow = makeRightArrow();
        return rightArrow;
    }
    case Cursor::Arrow: break;
    }
    return LoadCursorW(nullptr, IDC_ARROW);
}

}  // namespace jov::richtext
