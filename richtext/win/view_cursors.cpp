#include "richtext/win/view_cursors.h"

namespace jov::richtext {
namespace {

// A copy of `source` mirrored left to right, column by column (portable across GDI drivers,
// unlike a StretchBlt with a negative width).
HBITMAP mirrored(HBITMAP source) {
    BITMAP info{};
    if (!source || !GetObjectW(source, sizeof info, &info)) return nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HBITMAP result = nullptr;
    if (info.bmBitsPixel == 1) {
        result = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    } else {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = info.bmWidth;
        header.bmiHeader.biHeight = info.bmHeight;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;  // keeps the alpha of a colour cursor
        void* bits = nullptr;
        result = CreateDIBSection(screen, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (result) {
        const HGDIOBJ oldFrom = SelectObject(from, source), oldTo = SelectObject(to, result);
        for (int x = 0; x < info.bmWidth; ++x) BitBlt(to, info.bmWidth - 1 - x, 0, 1, info.bmHeight, from, x, 0, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return result;
}

HCURSOR makeRightArrow() {
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ICONINFO icon{};
    if (!GetIconInfo(arrow, &icon)) return arrow;
    BITMAP mask{};
    GetObjectW(icon.hbmMask, sizeof mask, &mask);
    ICONINFO flipped{};
    flipped.fIcon = FALSE;
    flipped.xHotspot = DWORD(mask.bmWidth > 0 ? mask.bmWidth - 1 - LONG(icon.xHotspot) : 0);
    flipped.yHotspot = icon.yHotspot;
    flipped.hbmMask = mirrored(icon.hbmMask);
    flipped.hbmColor = icon.hbmColor ? mirrored(icon.hbmColor) : nullptr;
    HCURSOR result = flipped.hbmMask ? CreateIconIndirect(&flipped) : nullptr;
    for (HBITMAP bitmap : {icon.hbmMask, icon.hbmColor, flipped.hbmMask, flipped.hbmColor})
        if (bitmap) DeleteObject(bitmap);
    return result ? result : arrow;
}

}  // namespace

HCURSOR cursorHandle(Cursor cursor) {
    switch (cursor) {
    case Cursor::IBeam: return LoadCursorW(nullptr, IDC_IBEAM);
    case Cursor::Hand: return LoadCursorW(nullptr, IDC_HAND);
    case Cursor::RightArrow: {
        static const HCURSOR rightArrow = makeRightArrow();
        return rightArrow;
    }
    case Cursor::Arrow: break;
    }
    return LoadCursorW(nullptr, IDC_ARROW);
}

}  // namespace jov::richtext
