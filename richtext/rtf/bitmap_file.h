// BMP files to and from the style sheet's Bitmap: the sheet's InvalidPicture arrives as a BMP file
// in the layout resource, and the reader stores a copy of it as a BMP picture in a document.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// Decodes an uncompressed BMP file (with its 14-byte file header) of 24 or 32 bits, or of 1, 4 or 8
// bits through its palette (an index past the palette is black), bottom-up or top-down. Anything
// else, or a file shorter than its header promises, gives nothing.
std::optional<Bitmap> decodeBmp(std::span<const uint8_t> file);

// A 24-bit bottom-up BMP file of the bitmap.
std::vector<uint8_t> encodeBmp(const Bitmap& bitmap);

}  // namespace jov::richtext
