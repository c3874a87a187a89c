// Checks that picture data of a document is what its format keyword says, by its header and the
// structure of its body (PNG chunks with their check sums, JPEG segments up to the end mark): the
// reader stores pictures undecoded, so this is where damaged data is caught. Also turns the RTF
// bitmap forms (a DIB without file header, a device-dependent bitmap) into BMP files.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "richtext/document/document.h"

namespace jov::richtext {

struct PictureHeader {
    int width = 0, height = 0;  // pixels at 96 dpi, when the data gives them; else 0
};

// Pictures are decoded to 32-bit pixels: 64 megapixels take 256 MB, as much as a 32-bit program that
// also holds the file, the document and its layout can spare. Larger ones are not decoded.
constexpr int64_t kMaxPicturePixels = int64_t(64) << 20;
bool pictureTooLarge(const PictureHeader& header);

// Nothing when `data` is not a valid start of a `format` file. Bmp expects a whole BMP file.
std::optional<PictureHeader> checkPictureHeader(PictureFormat format, std::span<const uint8_t> data);

// The size of a DIB (a BMP file's bytes after its file header), or nothing when its header is not sane.
std::optional<PictureHeader> checkDibHeader(std::span<const uint8_t> dib);

// A BMP file of a DIB (a BITMAPINFOHEADER or BITMAPCOREHEADER, palette and bits), or nothing when
// the header is not sane.
std::optional<std::vector<uint8_t>> bmpFromDib(std::span<const uint8_t> dib);

// A BMP file of a device-dependent bitmap (\wbitmap): rows of `widthBytes` bytes, top-down, 1, 24
// or 32 bits per pixel, kept at that depth (1 bit: black and white). Nothing for other depths or
// data shorter than the rows.
std::optional<std::vector<uint8_t>> bmpFromDdb(std::span<const uint8_t> bits, int width, int height,
                                               int bitsPerPixel, int widthBytes);

}  // namespace jov::richtext
