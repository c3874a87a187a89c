// BMP files through a palette: every depth's bit order and row padding, the palette's own length,
// and files that promise more palette than they hold.
#include "richtext/picture/bitmap_file.h"

#include <gtest/gtest.h>

namespace jov::richtext {
namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A 3 x 2 bottom-up BMP of `bits` per pixel with the given palette (BGR order, as stored) and
// `used` as its header's count of colours; `rows` are the pixel bytes, bottom row first.
std::vector<uint8_t> paletteBmp(uint16_t bits, const std::vector<uint32_t>& palette, uint32_t used,
                                const std::vector<uint8_t>& rows, int32_t height = 2) {
    std::vector<uint8_t> file = {'B', 'M'};
    uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;
    put32(file, offset + uint32_t(rows.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, 3);
    put32(file, uint32_t(height));
    file.push_back(1), file.push_back(0);
    file.push_back(uint8_t(bits)), file.push_back(0);
    for (uint32_t v : {0u, uint32_t(rows.size()), 3780u, 3780u, used, 0u}) put32(file, v);
    for (uint32_t colour : palette) put32(file, colour);
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

TEST(BitmapFile, PaletteDepthsDecodeToTheirColours) {
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
    const struct {
        const char* point;
        std::vector<uint8_t> file;
        std::vector<uint32_t> pixels;  // top row first
    } kCases[] = {
        // Rows padded to 4 bytes; the leftmost pixel in the high bits.
        {"1 bit", paletteBmp(1, {red, blue}, 0, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}),
         {red, blue, red, blue, red, blue}},
        {"4 bits", paletteBmp(4, {red, green, blue}, 3, {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0}),
         {blue, blue, green, red, green, blue}},
        {"8 bits", paletteBmp(8, {red, green, blue, white}, 4, {3, 2, 1, 0, 0, 1, 2, 0}),
         {red, green, blue, white, blue, green}},
        {"top-down", paletteBmp(8, {red, green, blue, white}, 4, {3, 2, 1, 0, 0, 1, 2, 0}, -2),
         {white, blue, green, red, green, blue}},
        {"index past the palette is black", paletteBmp(4, {red, green}, 2, {0x01, 0xF0, 0, 0, 0x10, 0x00, 0, 0}),
         {green, red, red, red, green, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.point);
        auto bitmap = decodeBmp(c.file);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->width, 3);
        EXPECT_EQ(bitmap->height, 2);
        EXPECT_EQ(bitmap->pixels, c.pixels);
    }
}

TEST(BitmapFile, MissingPaletteOrPixelsGiveNothing) {
    const std::vector<uint8_t> rows = {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0};
    std::vector<uint8_t> whole = paletteBmp(4, {0xFF0000, 0x00FF00, 0x0000FF}, 3, rows);
    ASSERT_TRUE(decodeBmp(whole).has_value());
    // A count of colours the file does not hold, or one of none meaning all 16, runs past the end.
    std::vector<uint8_t> lying = paletteBmp(4, {0xFF0000}, 5, rows);
    std::vector<uint8_t> allSixteen = paletteBmp(4, {0xFF0000, 0x00FF00}, 0, rows);
    std::vector<uint8_t> noRows = whole;
    noRows.resize(whole.size() - 4);
    std::vector<uint8_t> twoBits = paletteBmp(2, {0xFF0000, 0x00FF00, 0x0000FF, 0}, 4, rows);
    for (const auto* file : {&lying, &allSixteen, &noRows, &twoBits})
        EXPECT_FALSE(decodeBmp(*file).has_value()) << file->size();
}

}  // namespace
}  // namespace jov::richtext
