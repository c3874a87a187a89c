// BMP files to and from the style sheet's Bitmap: the sheet's InvalidPicture arrives as a BMP file
// in the layout resource, and is drawn, copied and written as a BMP picture.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// Decodes an uncompressed BMP file (with its 14-byte file header) of 24 or 32 bits, or of 1, 4 or 8
// bits through its palette (an index past the palette is black), bottom-up or top-down. Anything
// else, or a file shorter than its header promises, gives nothing.
std::optional<Bitmap> decodeBmp(std::span<const uint8_t> file);

// A 24-bit bottom-up BMP file of the bitmap.
std::vector<uint8_t> encodeBmp(const Bitmap& bitmap);

// The start of an uncompressed bottom-up BMP file: its file and info headers, and for 1 bit a
// palette of black and white; the caller appends the rows of `bitsPerPixel`, padded to four bytes
// (the vector has room reserved for them).
std::vector<uint8_t> bmpHeaders(int width, int height, int bitsPerPixel);

// A picture that cannot be shown shows the sheet's InvalidPicture without a copy of its bytes: it is
// an Invalid picture with no data, one entry that all such pictures of a document share. What draws,
// copies or writes it takes the bitmap from the sheet.
inline bool showsInvalidPicture(const Picture& picture) {
    return picture.format == PictureFormat::Invalid && picture.data.empty();
}
// The stand-in entry, at the bitmap's size.
Picture invalidPictureEntry(const Bitmap& invalidPicture);
// `picture` as it is drawn, copied and written: the stand-in becomes a BMP of `invalidPicture` at the
// entry's size; any other picture is itself, and `storage` is left alone.
const Picture& pictureShown(const Picture& picture, const Bitmap& invalidPicture, Picture& storage);

}  // namespace jov::richtext
