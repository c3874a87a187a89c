/*
 * Converts between BMP file bytes and a Bitmap, whose pixels are 32-bit values in top-down rows
 * without padding. decodeBmp holds the header fields, pixel rows and palette against the file's
 * length before it allocates or reads a pixel. The other way, encodeBmp takes its headers from
 * bmpHeaders and appends padded rows from the bottom up. pictureShown builds on encodeBmp and
 * keeps the encoded bytes in the caller's storage, so later calls with that storage need not
 * encode again.
 */
#include "richtext/picture/bitmap_file.h"

namespace jov::richtext {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 1 << 15;  // far above any picture of a document; bounds the allocation

// Little-endian, with no bounds check: the caller must know that at + 3 is inside. decodeBmp's
// first length test covers the fixed header fields it reads.
uint32_t readU32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
uint16_t readU16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

}  // namespace

std::optional<Bitmap> decodeBmp(std::span<const uint8_t> file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    uint32_t pixelOffset = readU32(file, 10);
    uint32_t infoSize = readU32(file, 14);
    int32_t width = int32_t(readU32(file, 18));
    int32_t height = int32_t(readU32(file, 22));
    uint16_t bitsPerPixel = readU16(file, 28);
    uint32_t compression = readU32(file, 30);
    bool paletted = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
    if (infoSize < kInfoHeaderSize || compression != 0 || (!paletted && bitsPerPixel != 24 && bitsPerPixel != 32))
        return std::nullopt;
    bool topDown = height < 0;
    // Widened before the sign changes, since the lowest 32-bit height has no positive counterpart
    // in 32 bits.
    int64_t rows = topDown ? -int64_t(height) : height;
    if (width <= 0 || width > kMaxSide || rows <= 0 || rows > kMaxSide) return std::nullopt;
    // Rows fill whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12 bytes. The
    // width is at least 1 here, which keeps the divisor below from being zero.
    size_t stride = (size_t(width) * bitsPerPixel + 31) / 32 * 4;
    // The offset is compared first so that the subtraction cannot wrap. The last row must be there
    // with its padding too.
    if (pixelOffset > file.size() || (file.size() - pixelOffset) / stride < size_t(rows)) return std::nullopt;
    // The palette follows the info header: as many entries as it says, or all the depth allows.
    size_t paletteAt = kFileHeaderSize + size_t(infoSize);
    size_t colours = 0;
    if (paletted) {
        colours = readU32(file, 46);
        // At 4 bits, a count of 0 and a count of 300 both become 16.
        if (colours == 0 || colours > (size_t(1) << bitsPerPixel)) colours = size_t(1) << bitsPerPixel;
        if (paletteAt > file.size() || (file.size() - paletteAt) / 4 < colours) return std::nullopt;
    }

    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = int(rows);
    bitmap.pixels.resize(size_t(width) * size_t(rows));
    for (int64_t y = 0; y < rows; ++y) {
        size_t fileRow = topDown ? size_t(y) : size_t(rows - 1 - y);
        const uint8_t* src = file.data() + pixelOffset + fileRow * stride;
        uint32_t* dst = bitmap.pixels.data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            // At 4 bits, pixel 3 starts at bit 12: byte 1, shifted right by 8 - 4 - 4 = 0, which
            // leaves its low half.
            size_t bit = size_t(x) * bitsPerPixel;
            const uint8_t* colour = src + bit / 8;
            if (paletted) {
                // The leftmost pixel sits in the high bits; an index past the palette is black.
                size_t index = size_t(*colour >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
                if (index >= colours) {
                    dst[x] = 0;
                    continue;
                }
                colour = file.data() + paletteAt + index * 4;
            }
            // Palette entries and pixels both store blue, green, red: bytes 0x10, 0x20, 0x30
            // become 0x302010. A fourth byte is ignored.
            dst[x] = uint32_t(colour[2]) << 16 | uint32_t(colour[1]) << 8 | colour[0];
        }
    }
    return bitmap;
}

std::vector<uint8_t> bmpHeaders(int width, int height, int bitsPerPixel) {
    const uint32_t colours = bitsPerPixel == 1 ? 2 : 0;
    const size_t stride = (size_t(width) * size_t(bitsPerPixel) + 31) / 32 * 4;
    const size_t pixelBytes = stride * size_t(height);
    // This is also the size of the returned vector, so a caller can take size() as the start of
    // the pixels: 54, or 62 with the two palette entries.
    const size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + size_t(colours) * 4;
    std::vector<uint8_t> out;
    out.reserve(pixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    putU32(out, uint32_t(pixelOffset + pixelBytes));
    putU32(out, 0);
    putU32(out, uint32_t(pixelOffset));
    putU32(out, uint32_t(kInfoHeaderSize));
    putU32(out, uint32_t(width));
    putU32(out, uint32_t(height));
    putU16(out, 1);
    putU16(out, uint16_t(bitsPerPixel));
    putU32(out, 0);
    putU32(out, uint32_t(pixelBytes));
    putU32(out, 3780);  // 96 dpi in pixels per metre
    putU32(out, 3780);
    putU32(out, colours);
    putU32(out, 0);
    if (colours) {
        putU32(out, 0);  // 0 black
        putU32(out, 0xFFFFFF);  // 1 white
    }
    return out;
}

std::vector<uint8_t> encodeBmp(const Bitmap& bitmap) {
    // Must equal the stride that bmpHeaders works out for 24 bits, or the sizes in the header
    // would not match the rows: 5 pixels give 16 bytes in both.
    size_t stride = (size_t(bitmap.width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> out = bmpHeaders(bitmap.width, bitmap.height, 24);
    for (int y = bitmap.height - 1; y >= 0; --y) {
        const uint32_t* row = bitmap.pixels.data() + size_t(y) * size_t(bitmap.width);
        size_t start = out.size();
        for (int x = 0; x < bitmap.width; ++x) {
            out.push_back(uint8_t(row[x]));
            out.push_back(uint8_t(row[x] >> 8));
            out.push_back(uint8_t(row[x] >> 16));
        }
        // Pads the row with zeros, one byte after the 15 of a 5-pixel row.
        out.resize(start + stride, 0);
    }
    return out;
}

Picture invalidPictureEntry(const Bitmap& invalidPicture) {
    Picture entry;
    entry.widthPx = invalidPicture.width;
    entry.heightPx = invalidPicture.height;
    return entry;
}

// The result refers to either `picture` or `storage`, so both must outlive its use.
const Picture& pictureShown(const Picture& picture, const Bitmap& invalidPicture, Picture& storage) {
    if (!showsInvalidPicture(picture)) return picture;
    // Bytes already in `storage` are taken to be this bitmap's, so one storage serves one
    // `invalidPicture`.
    if (storage.format != PictureFormat::Bmp || storage.data.empty()) {
        storage.format = PictureFormat::Bmp;
        storage.data = encodeBmp(invalidPicture);
    }
    // Set on each call, because entries that share the encoded bytes may differ in size.
    storage.widthPx = picture.widthPx;
    storage.heightPx = picture.heightPx;
    return storage;
}

}  // namespace jov::richtext
