/*
 * Keeps a bitmap that first holds text coverage and then, after colorize, premultiplied colour.
 * The order is fixed: draw the text, colorize once, then blendOnto.
 */
#include "widgets/win/text_mask.h"

namespace jov::widgets {

TextMask::TextMask(HDC reference, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_) dc_.reset(CreateCompatibleDC(reference));
    // pixels_ is set only after both the bitmap and the context exist; if either fails it stays
    // null, valid() is false and the other methods do nothing.
    if (!dc_) return;
    selection_.emplace(dc_.get(), bitmap_.get());
    pixels_ = static_cast<uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) pixels_[i] = 0;  // black: no coverage
}

void TextMask::colorize(const std::function<uint32_t(int)>& rowColor) {
    if (!pixels_) return;
    GdiFlush();  // GDI may still be drawing into the bitmap
    for (int y = 0; y < height_; ++y) {
        const uint32_t color = rowColor(y);
        const uint32_t red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;
        // Rows of 32-bit pixels need no padding, so a row starts at exactly y times the width.
        uint32_t* row = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            // Coverage: the brightest channel (sub-pixel rendering may tint the grey).
            uint32_t alpha = p & 0xFF;
            if (((p >> 8) & 0xFF) > alpha) alpha = (p >> 8) & 0xFF;
            if (((p >> 16) & 0xFF) > alpha) alpha = (p >> 16) & 0xFF;
            // Coverage 128 with colour 0xFF8000 gives red 128, green 64 and blue 0, stored as
            // 0x80804000. This overwrites the coverage, so a second pass would read colours as
            // coverage.
            row[x] = (alpha << 24) | ((red * alpha / 255) << 16) | ((green * alpha / 255) << 8) | (blue * alpha / 255);
        }
    }
}

void TextMask::blendOnto(HDC destination) const {
    if (!dc_) return;
    // The constant alpha of 255 leaves the blending to each pixel's own alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(destination, 0, 0, width_, height_, dc_.get(), 0, 0, width_, height_, blend);
}

}  // namespace jov::widgets
