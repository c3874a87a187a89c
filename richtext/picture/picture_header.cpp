/*
 * Validates picture bytes by format without decoding pixels, and wraps bare bitmap data in BMP
 * file headers. checkPictureHeader picks the check by format; PNG and JPEG are walked to their end
 * marks, while BMP, WMF and EMF are judged by their headers alone. dibInfo is the one parser of
 * DIB headers, behind both checkDibHeader and bmpFromDib, so what one accepts the other can wrap.
 * bmpFromDdb has no header to parse and relies on the caller's dimensions, with bmpHeaders
 * supplying the front of the file. The functions share no state, and a failed check gives an empty
 * optional.
 */
#include "richtext/picture/picture_header.h"

#include <algorithm>
#include <cstring>

#include "richtext/picture/bitmap_file.h"

namespace jov::richtext {

namespace {

constexpr int kMaxSide = 1 << 15;

// These readers do no bounds checks; each caller compares the data's size with its highest offset
// first.
uint32_t le32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
uint16_t le16(std::span<const uint8_t> d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }
uint32_t be32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | uint32_t(d[at + 3]);
}

struct DibInfo {
    int width = 0, height = 0;
    // Bytes from the start of the DIB to its pixels; bmpFromDib derives the file's pixel offset
    // from it.
    size_t headerAndPalette = 0;
};

// The sanity of a DIB header: size, dimensions, planes, depth, and the palette within the data.
std::optional<DibInfo> dibInfo(std::span<const uint8_t> dib) {
    if (dib.size() < 12) return std::nullopt;
    uint32_t headerSize = le32(dib, 0);
    int64_t width, height;
    unsigned planes, bits, compression = 0, colorsUsed = 0;
    // The 12-byte header has 16-bit dimensions and neither a compression nor a colour count, so
    // those two stay 0.
    if (headerSize == 12) {
        width = le16(dib, 4);
        height = int16_t(le16(dib, 6));
        planes = le16(dib, 8);
        bits = le16(dib, 10);
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= 40) {
        width = int32_t(le32(dib, 4));
        height = int32_t(le32(dib, 8));
        planes = le16(dib, 12);
        bits = le16(dib, 14);
        compression = le32(dib, 16);
        colorsUsed = le32(dib, 32);
    } else {
        return std::nullopt;
    }
    // Only the size matters here, so the sign that marks top-down rows is dropped. In 64 bits even
    // the lowest 32-bit height can be negated.
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || planes != 1) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (compression > 6) return std::nullopt;
    // A count of 0 at 8 bits or less means a full palette: 4 bits give 16 entries, 64 bytes after
    // a 40-byte header, so headerAndPalette is 104.
    size_t entries = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) : (compression == 3 ? 3 : colorsUsed);
    if (entries > 256 && bits <= 8) return std::nullopt;
    // Palette entries take 3 bytes after the 12-byte header and 4 after the longer ones.
    size_t palette = entries * (headerSize == 12 ? 3 : 4);
    // The header is compared first; otherwise the subtraction could wrap and let an oversized
    // palette pass.
    if (headerSize > dib.size() || palette > dib.size() - headerSize) return std::nullopt;
    return DibInfo{int(width), int(height), headerSize + palette};
}

uint16_t be16(std::span<const uint8_t> d, size_t at) { return uint16_t(d[at] << 8 | d[at + 1]); }

// The CRC that PNG chunks carry, computed bit by bit without a table. 0u - (crc & 1) is all ones
// when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG file whose chunks all fit and pass their check sums, from IHDR through IDAT to IEND.
std::optional<PictureHeader> checkPng(std::span<const uint8_t> data) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach to the end of the height, which allows both reads below before any chunk is
    // measured.
    if (data.size() < 24 || std::memcmp(data.data(), kSignature, 8) != 0 ||
        std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const uint32_t width = be32(data, 16), height = be32(data, 20);
    if (width == 0 || height == 0 || width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide)) return std::nullopt;
    bool imageData = false;
    // Each chunk has 12 bytes around its data: length, type and check sum. An IHDR of 13 bytes at
    // 8 moves `at` to 33. `at` never passes the end, because the length is checked before it is
    // added, so the subtraction cannot wrap.
    for (size_t at = 8; data.size() - at >= 12;) {
        const uint32_t length = be32(data, at);
        if (length > data.size() - at - 12) return std::nullopt;
        // The check sum covers the type and the data but not the length field.
        if (crc32(data.subspan(at + 4, 4 + length)) != be32(data, at + 8 + length)) return std::nullopt;
        const uint8_t* type = data.data() + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) imageData = true;
        // Bytes after IEND are not looked at.
        if (std::memcmp(type, "IEND", 4) == 0)
            return imageData ? std::optional<PictureHeader>(PictureHeader{int(width), int(height)}) : std::nullopt;
        at += 12 + length;
    }
    return std::nullopt;
}

// A JPEG file whose marker segments fit, with a frame header (its size), a scan and the end mark.
std::optional<PictureHeader> checkJpeg(std::span<const uint8_t> data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    std::optional<PictureHeader> frame;
    size_t at = 2;
    while (at < data.size()) {
        if (data[at] != 0xFF) return std::nullopt;
        while (at < data.size() && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= data.size()) return std::nullopt;
        const uint8_t marker = data[at++];
        if (marker == 0xD9) return frame;                    // the end, after a scan
        // These markers stand alone; reading a length after them would take the following bytes
        // for a segment size.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (data.size() - at < 2) return std::nullopt;
        const size_t length = be16(data, at);
        // The length counts its own two bytes, so less than 2 is impossible, and `at` still points
        // at the length field.
        if (length < 2 || length > data.size() - at) return std::nullopt;
        // C4, C8 and CC lie within the range of frame markers but do not start a frame.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Length, precision, height and width take 2 + 1 + 2 + 2 = 7 bytes.
            if (length < 7) return std::nullopt;
            const int height = be16(data, at + 3), width = be16(data, at + 5);
            if (width == 0) return std::nullopt;  // a height of 0 is allowed (given later); not supported here
            // The first frame sizes the picture; a decoder may yet read any of them.
            if (pictureTooLarge({width, height})) return std::nullopt;
            if (!frame) frame = PictureHeader{width, height};
        }
        at += length;
        // In the data, FF 00 stands for a plain FF byte and D0 to D7 are restarts, so both are
        // passed over. The search stops on the FF of the next marker, where the outer loop expects
        // it; a progressive file comes through here once per scan.
        if (marker == 0xDA) {  // entropy-coded data runs to the next marker that is no restart
            if (!frame) return std::nullopt;
            while (at + 1 < data.size() &&
                   !(data[at] == 0xFF && data[at + 1] != 0 && !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7)))
                ++at;
            if (at + 1 >= data.size()) return std::nullopt;
        }
    }
    return std::nullopt;
}

// An inch is 2540 hundredths of a millimetre and 96 pixels: 21000 gives 793. A reversed frame
// gives 0, the mark of an unknown size.
int hundredthsOfMmToPx(int64_t length) { return int(std::clamp<int64_t>(length * 96 / 2540, 0, kMaxSide)); }

}  // namespace

bool pictureTooLarge(const PictureHeader& header) {
    // Multiplied in 64 bits because JPEG sides reach 65535, whose square overflows an int. Exactly
    // 8192 x 8192 is still accepted.
    return int64_t(header.width) * header.height > kMaxPicturePixels;
}

std::optional<PictureHeader> checkPictureHeader(PictureFormat format, std::span<const uint8_t> data) {
    switch (format) {
    case PictureFormat::Png: return checkPng(data);
    case PictureFormat::Jpeg: return checkJpeg(data);
    case PictureFormat::Bmp:
        if (data.size() < 14 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
        return checkDibHeader(data.subspan(14));
    case PictureFormat::Wmf: {
        size_t at = 0;
        PictureHeader header;
        // The placeable header is optional. Without it the size stays 0 x 0 and the standard
        // header is read from the start.
        if (data.size() >= 22 && le32(data, 0) == 0x9AC6CDD7u) {  // placeable header: bounds in units per inch
            at = 22;
            const int unitsPerInch = le16(data, 14);
            if (unitsPerInch > 0) {
                // Bounds of 0 to 1440 at 1440 units per inch give 96 pixels; reversed bounds clamp
                // to 0.
                header.width = std::clamp((int16_t(le16(data, 10)) - int16_t(le16(data, 6))) * 96 / unitsPerInch, 0, kMaxSide);
                header.height = std::clamp((int16_t(le16(data, 12)) - int16_t(le16(data, 8))) * 96 / unitsPerInch, 0, kMaxSide);
            }
        }
        if (data.size() < at + 18) return std::nullopt;
        // The header's size is given in 16-bit words, so 9 are the 18 bytes just checked for.
        uint16_t type = le16(data, at), headerWords = le16(data, at + 2), version = le16(data, at + 4);
        if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
            return std::nullopt;
        return header;
    }
    case PictureFormat::Emf: {
        if (data.size() < 88 || le32(data, 0) != 1 || le32(data, 40) != 0x464D4520u) return std::nullopt;
        // The frame, in hundredths of a millimetre, inclusive.
        const int64_t left = int32_t(le32(data, 24)), top = int32_t(le32(data, 28));
        const int64_t right = int32_t(le32(data, 32)), bottom = int32_t(le32(data, 36));
        return PictureHeader{hundredthsOfMmToPx(right - left), hundredthsOfMmToPx(bottom - top)};
    }
    case PictureFormat::Invalid: break;
    }
    return std::nullopt;
}

std::optional<PictureHeader> checkDibHeader(std::span<const uint8_t> dib) {
    const auto info = dibInfo(dib);
    if (!info) return std::nullopt;
    return PictureHeader{info->width, info->height};
}

std::optional<std::vector<uint8_t>> bmpFromDib(std::span<const uint8_t> dib) {
    auto info = dibInfo(dib);
    if (!info) return std::nullopt;
    // The vector starts zeroed, which leaves the reserved bytes 6 to 9 at 0 as the format wants.
    std::vector<uint8_t> file(14 + dib.size());
    // For a 40-byte header with 16 palette entries the pixels start at 14 + 104 = 118.
    uint32_t fileSize = uint32_t(file.size()), bitsOffset = uint32_t(14 + info->headerAndPalette);
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &fileSize, 4);  // little-endian hosts only: our targets all are
    std::memcpy(file.data() + 10, &bitsOffset, 4);
    std::memcpy(file.data() + 14, dib.data(), dib.size());
    return file;
}

std::optional<std::vector<uint8_t>> bmpFromDdb(std::span<const uint8_t> bits, int width, int height,
                                               int bitsPerPixel, int widthBytes) {
    // Ruling out a `widthBytes` of 0 here also protects the division below.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || widthBytes <= 0) return std::nullopt;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
    const size_t rowBytes = (size_t(width) * size_t(bitsPerPixel) + 7) / 8;
    if (size_t(widthBytes) < rowBytes) return std::nullopt;
    if (bits.size() / size_t(widthBytes) < size_t(height)) return std::nullopt;
    std::vector<uint8_t> file = bmpHeaders(width, height, bitsPerPixel);
    // The same bytes, bottom-up: a DDB's rows are top-down and padded to two bytes, a BMP's to four.
    const size_t stride = (rowBytes + 3) / 4 * 4, pixels = file.size();
    file.resize(pixels + stride * size_t(height));
    // Of 3 rows, row 0 goes to slot 2. Only rowBytes are copied, so the source's padding stays
    // behind and the resize has already zeroed the new one.
    for (size_t y = 0; y < size_t(height); ++y)
        std::memcpy(file.data() + pixels + (size_t(height) - 1 - y) * stride, bits.data() + y * size_t(widthBytes),
                    rowBytes);
    return file;
}

}  // namespace jov::richtext
