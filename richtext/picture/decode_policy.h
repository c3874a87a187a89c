// What showing a picture may cost: how many pixels its bytes justify (a picture that inflates far
// beyond its bytes, a decompression bomb, shows the stand-in instead of being decoded) and the size
// it is decoded to, no larger than it is drawn. The view decodes with the platform's decoders and
// keeps the results within a byte budget (PixelBudgetCache); these are the numbers it goes by.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/geometry.h"

namespace jov::richtext {

// Decoded pixels take 4 bytes each (32-bit, premultiplied alpha).
constexpr int64_t kDecodedBytesPerPixel = 4;
// Any picture may decode this many pixels (a 2048 x 2048 picture, 16 MB), however small its file.
constexpr int64_t kPixelsAlwaysDecoded = int64_t(4) << 20;
// Past that, each byte of the file pays for this many pixels: 256 bytes of decoded pixels per byte,
// far beyond what photographs (under 20) and drawings and screenshots (under 60) compress to, and
// far below deflate's limit of about 1,000 per byte that a picture of one colour reaches.
constexpr int64_t kPixelsPerFileByte = 64;
// All the decoded pictures that the view keeps together; the least recently drawn go first.
constexpr size_t kDecodedPictureBudget = size_t(64) << 20;

// True when a picture of `size` pixels stored in `fileBytes` bytes is not worth decoding. A size
// that is not known (a side of 0 or less) is judged after decoding, by the decoder's size.
bool inflatesTooFar(Size size, size_t fileBytes);

// The size to decode a picture of `intrinsic` pixels to when it is drawn at `drawn`: no larger than
// either on each side (a picture drawn larger is stretched when drawn), and scaled down, keeping its
// shape, to at most `maxPixels`. At least 1 x 1 when both sizes are positive; else 0 x 0.
Size decodeSize(Size intrinsic, Size drawn, int64_t maxPixels = kDecodedPictureBudget / kDecodedBytesPerPixel);

}  // namespace jov::richtext
