// The RTF reader's structures: pictures of every format (and unknown or damaged ones), tables
// with nesting, notes, bookmarks and lists, under the view's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "richtext/picture/bitmap_file.h"
#include "richtext/rtf/rtf_writer.h"
#include "richtext/writers/byte_sink.h"
#include "rtf_reader_fixture.h"

namespace jov::richtext {
namespace {

using namespace rtf_fixture;

// Gives two lowercase hex digits per byte, high half first, so 0x9C becomes "9c". That is the
// textual form in which \pict carries its data, and no separator is written between bytes.
std::string hex(const std::vector<uint8_t>& bytes) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// PNG chunks carry a CRC-32 of their type and data (the reflected 0xEDB88320 polynomial).
uint32_t pngCrc(const uint8_t* bytes, size_t size) {
    // A function-local static is filled by its lambda on the first call and kept, so the hundreds
    // of check sums in these tests do not rebuild the 256 entries.
    static const auto kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // One step for each of the index's eight bits, lowest bit first: when the bit shifted
            // out is 1 the polynomial is folded in. Running the loop the other way would need the
            // unreflected polynomial.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    // PNG's CRC starts with all bits set and is inverted at the end. Both halves are needed, or
    // the sums would not match those a PNG reader computes.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG stores its integers: 40 is appended as 00 00 00 28. The cast
// keeps the low eight bits of each shifted value.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// A whole PNG file: IHDR of the size, an IDAT, IEND, each chunk with its check sum.
std::vector<uint8_t> pngFile(uint32_t width, uint32_t height) {
    // The fixed eight-byte PNG signature. With it in front, IHDR occupies bytes 8 to 32, IDAT 33
    // to 53 and IEND 54 to 65; the tests that damage a file count on these offsets, so a change in
    // chunk order or length must be carried over to them.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Appends one chunk to png: length, four-letter type, data, check sum. The length counts the
    // data alone while the check sum covers type and data, which is why start is taken after the
    // length has been written.
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        putBe32(png, uint32_t(data.size()));
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        putBe32(png, pngCrc(png.data() + start, png.size() - start));
    };
    std::vector<uint8_t> header;
    putBe32(header, width);
    putBe32(header, height);
    // The rest of IHDR's 13 bytes: 8 bits per sample, colour type 2 (RGB), then compression,
    // filter and interlace methods, all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    // The same nine bytes whatever width and height say, so they are not a full image of that
    // size. The tests that expect such a file to be accepted therefore rest on its header, chunks
    // and check sums, not on its pixels.
    chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

// A JPEG file's skeleton: start, a frame header of the size, a scan with a little data, the end.
std::vector<uint8_t> jpegFile(uint16_t width, uint16_t height) {
    // The start mark, then an APP0 segment. Its length of 4 includes the two length bytes
    // themselves, leaving just 'J' and 'F' as content. These eight bytes put the frame header at
    // offset 8, which jpegTwoFrames relies on.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};
    // The frame header stores height before width, high byte first. Its length 0x11 is 17: eight
    // bytes of length, precision, size and component count, plus three for each of three
    // components. With the two marker bytes it takes 19.
    jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x11, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                             uint8_t(width), 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    // The scan header: length 12 for three components, then the spectral range 0 to 63. Compressed
    // data follows it directly, with no length of its own.
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0});
    // The scan data holds an FF 00 pair, which stands for a plain FF byte, and the restart mark FF
    // D0. Neither ends the scan, so a search for the end has to pass both before it meets FF D9.
    jpeg.insert(jpeg.end(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9});
    return jpeg;
}

// A JPEG with a second frame header, of another size, after its first.
std::vector<uint8_t> jpegTwoFrames(uint16_t width, uint16_t height, uint16_t width2, uint16_t height2) {
    std::vector<uint8_t> jpeg = jpegFile(width, height), second = jpegFile(width2, height2);
    // Offset 27 is 8 bytes of start and APP0 plus the 19 of the first frame header, so the second
    // header lands before the scan, where a walk over the segments meets both.
    jpeg.insert(jpeg.begin() + 27, second.begin() + 8, second.begin() + 27);  // its 19-byte frame header
    return jpeg;
}

std::vector<uint8_t> dib2x2() {
    // A 40-byte info header and 16 bytes of pixels: a row of two 24-bit pixels is 6 bytes, padded
    // to 8, and there are two rows. The header's fields are little-endian, so values below 256
    // need just their low byte set.
    std::vector<uint8_t> dib(40 + 16, 0);
    dib[0] = 40;
    dib[4] = 2;    // width
    dib[8] = 2;    // height
    dib[12] = 1;   // planes
    dib[14] = 24;  // bits per pixel
    return dib;
}

// The 18 bytes of a plain WMF header, in little-endian words: type 1, header size 9 words, version
// 0x0300. It carries no bounds, so a picture made from it takes its size from the \pict words.
std::vector<uint8_t> wmfStandard() { return {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

// An 88-byte EMF header: record type 1 at offset 0, the frame rectangle at 24 to 39 and the " EMF"
// signature at 40. Left and top stay 0, so right and bottom are the width and height: 2540
// hundredths of a millimetre is one inch, 96 pixels.
std::vector<uint8_t> emfHeader() {
    std::vector<uint8_t> emf(88, 0);
    emf[0] = 1;
    emf[32] = 2540 & 0xFF, emf[33] = 2540 >> 8;  // frame 0, 0, 2540, 1270 in 0.01 mm
    emf[36] = 1270 & 0xFF, emf[37] = 1270 >> 8;
    emf[40] = ' ';
    emf[41] = 'E';
    emf[42] = 'M';
    emf[43] = 'F';
    return emf;
}

// Puts a picture between the letters a and b, so a test can tell that the text on both sides
// survived and that the picture is the middle item. The space after the words ends the last
// control word and is not part of the data.
std::string pict(const std::string& words, const std::string& data) {
    return "{\\rtf1 a{\\pict" + words + " " + data + "}b}";
}

// Sizes come out at 96 pixels to the inch, 15 twips to a pixel: a goal of 1440 by 720 twips gives
// 96 by 48. Scaling applies to the goal, so 50 and 200 percent turn that into 48 by 96. Without a
// goal, \picw and \pich count, as pixels for the bitmaps and as 0.01 mm for the metafile; with
// neither, the data's own header decides.
TEST(RtfReaderPictures, EachFormatIsCheckedAndSized) {
    const std::vector<uint8_t> smallPng = pngFile(5, 6);
    std::vector<uint8_t> placeable = {0xD7, 0xCD, 0xC6, 0x9A};
    // The placeable header is 22 bytes: a four-byte key, a handle, left, top, right and bottom at
    // 6 to 13, and the units per inch at 14. The plain WMF header must follow straight after it.
    placeable.resize(22, 0);
    placeable[10] = 1440 & 0xFF, placeable[11] = 1440 >> 8;  // bounds 0, 0, 1440, 720 at 1440 a inch
    placeable[12] = 720 & 0xFF, placeable[13] = 720 >> 8;
    placeable[14] = 1440 & 0xFF, placeable[15] = 1440 >> 8;
    for (uint8_t b : wmfStandard()) placeable.push_back(b);
    // Each row gives the RTF, then the format and pixel size expected. The \bin row passes the PNG
    // as raw bytes, where braces and backslashes mean nothing, so the count in the control word
    // has to equal the file's size exactly.
    const struct {
        std::string rtf;
        PictureFormat format;
        int width, height;
        const char* point;
    } kCases[] = {
        {pict("\\pngblip", hex(pngFile(40, 30))), PictureFormat::Png, 40, 30, "PNG: size from its header"},
        {pict("\\pngblip\\picwgoal1440\\pichgoal720", hex(pngFile(40, 30))), PictureFormat::Png, 96, 48,
         "goal sizes in twips"},
        {pict("\\pngblip\\picwgoal1440\\pichgoal720\\picscalex50\\picscaley200", hex(pngFile(4, 3))),
         PictureFormat::Png, 48, 96, "scaled"},
        {pict("\\jpegblip\\picw20\\pich10", hex(jpegFile(300, 200))), PictureFormat::Jpeg, 20, 10, "JPEG"},
        {pict("\\jpegblip", hex(jpegFile(300, 200))), PictureFormat::Jpeg, 300, 200, "JPEG: size from its frame"},
        {pict("\\jpegblip", hex(jpegTwoFrames(300, 200, 10, 10))), PictureFormat::Jpeg, 300, 200,
         "JPEG: size from its first frame"},
        {pict("\\dibitmap0\\picw2\\pich2", hex(dib2x2())), PictureFormat::Bmp, 2, 2, "DIB becomes a BMP file"},
        {pict("\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw2\\pich2", "c0004000"),
         PictureFormat::Bmp, 2, 2, "device-dependent bitmap"},
        {pict("\\wmetafile8\\picw2540\\pich1270", hex(wmfStandard())), PictureFormat::Wmf, 96, 48,
         "metafile sizes in 0.01 mm"},
        {pict("\\wmetafile8\\picwgoal300\\pichgoal150", hex(placeable)), PictureFormat::Wmf, 20, 10, "placeable WMF"},
        {pict("\\emfblip\\picwgoal150\\pichgoal150", hex(emfHeader())), PictureFormat::Emf, 10, 10, "EMF"},
        {pict("\\wmetafile8", hex(placeable)), PictureFormat::Wmf, 96, 48, "placeable WMF: size from its bounds"},
        {pict("\\emfblip", hex(emfHeader())), PictureFormat::Emf, 96, 48, "EMF: size from its frame"},
        {"{\\rtf1 a{\\pict\\pngblip\\bin" + std::to_string(smallPng.size()) + " " +
             std::string(smallPng.begin(), smallPng.end()) + "}b}",
         PictureFormat::Png, 5, 6, "raw \\bin data"},
        {"{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + hex(pngFile(7, 7)) + "}}{\\nonshppict{\\pict\\wmetafile8 " +
             hex(wmfStandard()) + "}}b}",
         PictureFormat::Png, 7, 7, "\\shppict wins over \\nonshppict"},
    };
    for (const auto& c : kCases) {
        Loaded loaded = load(c.rtf);
        EXPECT_TRUE(loaded.result.ok()) << c.point;
        EXPECT_EQ(allText(loaded.doc), "ab") << c.point;
        // An assertion that stops the test, unlike the expectations around it, because the next
        // line indexes the list. The same goes for the item count below.
        ASSERT_EQ(loaded.doc.pictures.size(), 1u) << c.point;
        const Picture& picture = loaded.doc.pictures[0];
        EXPECT_EQ(picture.format, c.format) << c.point;
        EXPECT_EQ(picture.widthPx, c.width) << c.point;
        EXPECT_EQ(picture.heightPx, c.height) << c.point;
        // The text a, the picture and the text b. In the row with both \shppict and \nonshppict
        // this also shows that the second rendering adds no item.
        ASSERT_EQ(loaded.doc.items.size(), 3u) << c.point;
        EXPECT_EQ(loaded.doc.items[1].kind, ItemKind::Picture) << c.point;
        // \dibitmap and \wbitmap data arrive without a file header. Decoding the stored bytes as a
        // BMP shows that the reader put a header in front that fits the data.
        if (c.format == PictureFormat::Bmp) {
            EXPECT_TRUE(decodeBmp(picture.data).has_value()) << c.point;
        }
    }
}

// Unknown formats and data that does not decode both show the sheet's stand-in, and the reading
// goes on past them.
TEST(RtfReaderPictures, UnknownFormatsAndBadDataShowTheInvalidPicture) {
    std::vector<uint8_t> brokenPng = pngFile(40, 30);
    // Offset 43 is the third byte of IDAT's data, which begins at 41 after the signature, the 25
    // bytes of IHDR and IDAT's length and type. The chunk lengths stay right, so the check sum
    // alone gives the damage away.
    brokenPng[43] ^= 0x5A;  // a byte of IDAT's data: its check sum no longer fits
    std::vector<uint8_t> truncatedPng = pngFile(40, 30);
    // IEND has no data, so it is 12 bytes: length, type and check sum. Cutting them leaves 54
    // bytes in which each remaining chunk is still whole.
    truncatedPng.resize(truncatedPng.size() - 12);  // no IEND
    std::vector<uint8_t> brokenJpeg = jpegFile(300, 200);
    brokenJpeg[4] = 0x12;  // the first segment runs past the end
    std::vector<uint8_t> truncatedJpeg = jpegFile(300, 200);
    truncatedJpeg.resize(truncatedJpeg.size() - 2);  // no end mark
    const struct {
        std::string words, data;
    } kCases[] = {
        {"\\macpict", "0011223344"},
        {"\\pmmetafile1", "0011223344"},
        {"", "0011223344"},
        {"\\pngblip", "0011223344556677"},
        {"\\pngblip", ""},
        {"\\pngblip", hex(brokenPng)},
        {"\\pngblip", hex(truncatedPng)},
        {"\\jpegblip", "ffd9"},
        {"\\jpegblip\\picw20\\pich10", hex(brokenJpeg)},
        {"\\jpegblip", hex(truncatedJpeg)},
        {"\\dibitmap0", "28000000"},
        {"\\wmetafile8", "0200090000"},
        {"\\emfblip", hex(std::vector<uint8_t>(88, 0))},
    };
    for (const auto& c : kCases) {
        // The first 40 hex digits, 20 bytes of data, are enough to name the case in a failure
        // message without printing a whole file.
        const std::string point = c.words + " " + c.data.substr(0, 40);
        // Paragraphs before and after the picture's own show that a rejected picture costs neither
        // the text next to it nor what follows.
        Loaded loaded = load("{\\rtf1 before\\par a{\\pict" + c.words + " " + c.data + "}b\\par after}");
        EXPECT_TRUE(loaded.result.ok()) << point;
        EXPECT_EQ(allText(loaded.doc), "before|ab|after") << point;
        ASSERT_EQ(loaded.doc.pictures.size(), 1u) << point;
        const Picture& picture = loaded.doc.pictures[0];
        EXPECT_TRUE(showsInvalidPicture(picture)) << point;
        EXPECT_EQ(picture.widthPx, 32) << point;
        Picture storage;
        auto bitmap = decodeBmp(pictureShown(picture, viewSetup().sheet.invalidPicture, storage).data);
        ASSERT_TRUE(bitmap.has_value()) << point;
        EXPECT_EQ(bitmap->pixels, viewSetup().sheet.invalidPicture.pixels) << point;
    }
}

// The cap is on pixels, not on bytes or on the size on the page: 8192 x 8192 is 67,108,864 and
// passes, 8193 x 8193 is 67,125,249 and does not. The 32768 x 4096 picture is refused although its
// goal of 300 twips is just 20 pixels a side. For a JPEG each frame header counts, so a tiny first
// frame does not let a huge second one through.
TEST(RtfReaderPictures, PicturesOverTheDecodingCapShowTheInvalidPicture) {
    std::vector<uint8_t> hugeDib = dib2x2();
    // 10000 is 0x2710, stored low byte first in the width at offset 4 and the height at offset 8.
    hugeDib[4] = 0x10, hugeDib[5] = 0x27, hugeDib[8] = 0x10, hugeDib[9] = 0x27;  // 10000 x 10000
    const struct {
        std::string rtf;
        bool shown;  // as itself, not as the invalid picture
        const char* point;
    } kCases[] = {
        {pict("\\pngblip", hex(pngFile(8193, 8193))), false, "PNG over 64 megapixels"},
        {pict("\\pngblip", hex(pngFile(8192, 8192))), true, "PNG of 64 megapixels"},
        {pict("\\pngblip\\picwgoal300\\pichgoal300", hex(pngFile(32768, 4096))), false, "small on the page"},
        {pict("\\jpegblip", hex(jpegFile(9000, 9000))), false, "JPEG by its frame header"},
        {pict("\\jpegblip", hex(jpegFile(300, 200))), true, "small JPEG"},
        {pict("\\jpegblip", hex(jpegTwoFrames(60000, 60000, 1, 1))), false, "JPEG: a huge first frame"},
        {pict("\\jpegblip", hex(jpegTwoFrames(1, 1, 60000, 60000))), false, "JPEG: a huge later frame"},
        {pict("\\dibitmap0", hex(hugeDib)), false, "DIB"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.point);
        Loaded loaded = load(c.rtf);
        EXPECT_TRUE(loaded.result.ok());
        ASSERT_EQ(loaded.doc.pictures.size(), 1u);
        EXPECT_EQ(showsInvalidPicture(loaded.doc.pictures[0]), !c.shown);
    }
    Loaded jpeg = load(pict("\\jpegblip", hex(jpegFile(300, 200))));
    ASSERT_EQ(jpeg.doc.pictures.size(), 1u);
    EXPECT_EQ(jpeg.doc.pictures[0].widthPx, 300);  // the frame header gives the size when \\picw does not
    EXPECT_EQ(jpeg.doc.pictures[0].heightPx, 200);
}

// A stand-in costs no more than its item: a document's stand-ins share one entry without bytes of its
// own, in the main text, in each table cell and in each note alike.
// A device-dependent bitmap (rows top-down, each as long as \\wbmwidthbytes says) is kept at its own
// depth: a bottom-up BMP with rows padded to four bytes, 1 bit through a black and white palette.
TEST(RtfReaderPictures, DeviceDependentBitmapsKeepTheirDepth) {
    // The colours are 0xRRGGBB, while the 24 and 32 bit rows store blue first: 0000ff is red and
    // ff0000 is blue. In the 1 bit case a0 is 10100000, whose first three bits give white, black,
    // white; the rest of the two-byte row is padding. The spaces within the hex data are there to
    // be skipped.
    const uint32_t black = 0, white = 0xFFFFFF, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    const struct {
        std::string words, data;
        int bits, width;
        std::vector<uint32_t> pixels;  // top row first
    } kCases[] = {
        {"\\wbmbitspixel1\\wbmwidthbytes2\\picw3\\pich2", "a0004000", 1, 3, {white, black, white, black, white, black}},
        {"\\wbmbitspixel24\\wbmwidthbytes6\\picw2\\pich2", "0000ff00ff00 ff0000ffffff", 24, 2, {red, green, blue, white}},
        {"\\wbmbitspixel32\\wbmwidthbytes8\\picw2\\pich2", "0000ff0000ff0000 ff000000ffffff00", 32, 2,
         {red, green, blue, white}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bits);
        Loaded loaded = load(pict("\\wbitmap0\\wbmplanes1" + c.words, c.data));
        ASSERT_EQ(loaded.doc.pictures.size(), 1u);
        const Picture& picture = loaded.doc.pictures[0];
        ASSERT_EQ(picture.format, PictureFormat::Bmp);
        // Guards the look at byte 28, the low byte of the bits per pixel: 14 bytes of file header
        // plus offset 14 in the info header.
        ASSERT_GT(picture.data.size(), 30u);
        EXPECT_EQ(picture.data[28], c.bits);
        // Rounds a row's bits up to whole 32-bit units, then to bytes: 3 pixels of 1 bit give 34 /
        // 32 * 4 = 4, and 2 pixels of 24 bits give 79 / 32 * 4 = 8. The division has to come
        // before the multiplication.
        const size_t stride = (size_t(c.width) * size_t(c.bits) + 31) / 32 * 4;
        // File header, info header, a palette of two four-byte entries for 1 bit alone, and two
        // rows. For the 1 bit case that is 14 + 40 + 8 + 8 = 70.
        EXPECT_EQ(picture.data.size(), 14 + 40 + (c.bits == 1 ? 8 : 0) + 2 * stride);
        const std::optional<Bitmap> bitmap = decodeBmp(picture.data);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->pixels, c.pixels);
        StringSink copy;  // copied as a DIB, it reads back as the same file
        writeRtf(loaded.doc, DocumentRange::whole(loaded.doc), loaded.sheet, copy);
        const Loaded back = load(copy.bytes);
        ASSERT_EQ(back.doc.pictures.size(), 1u);
        // Compares whole files, so header fields, palette and row padding have to survive the
        // round trip as well as the pixels.
        EXPECT_EQ(back.doc.pictures[0].data, picture.data);
    }
}

TEST(RtfReaderPictures, StandInsShareOneEntryPerDocument) {
    // The one PNG text is used twice below. Valid pictures are not merged even when their bytes
    // are equal, so it yields two entries, while the empty, unsized or unknown pictures around it
    // share one.
    const std::string png = hex(pngFile(5, 6));
    Loaded loaded = load("{\\rtf1 {\\pict}a{\\pict\\pngblip " + png + "}{\\pict\\picw9\\pich9 }{\\pict\\wmetafile0 }"
                         "{\\*\\shppict{\\pict}}{\\nonshppict{\\pict}}{\\pict\\pngblip " + png + "}\\par"
                         "\\trowd\\cellx1000\\cellx2000\\intbl{\\pict}{\\pict}\\cell{\\pict}\\cell\\row"
                         "\\pard x{\\footnote {\\pict}{\\pict\\jpegblip 00}}\\par}");
    ASSERT_TRUE(loaded.result.ok());
    const Document& doc = loaded.doc;
    // An item's payload is the index of its picture in the document's list. Items that show the
    // same entry therefore have equal payloads, which is how sharing is seen here.
    std::vector<int32_t> payloads;
    for (const Item& item : doc.items)
        if (item.kind == ItemKind::Picture) payloads.push_back(item.payload);
    // Six, not seven: the \shppict and \nonshppict pair counts as one picture. The pictures in the
    // table and the note belong to their own documents and are not among these items.
    ASSERT_EQ(payloads.size(), 6u);
    ASSERT_EQ(doc.pictures.size(), 3u);  // the stand-in and the two PNGs
    const int32_t standIn = payloads[0];
    EXPECT_TRUE(showsInvalidPicture(doc.pictures[size_t(standIn)]));
    EXPECT_EQ(doc.pictures[size_t(standIn)].widthPx, viewSetup().sheet.invalidPicture.width);
    EXPECT_EQ(doc.pictures[size_t(standIn)].heightPx, viewSetup().sheet.invalidPicture.height);
    EXPECT_EQ(payloads, (std::vector<int32_t>{standIn, payloads[1], standIn, standIn, standIn, payloads[5]}));
    EXPECT_EQ(doc.pictures[size_t(payloads[1])].format, PictureFormat::Png);
    EXPECT_NE(payloads[1], payloads[5]);

    // Each nested document: its pictures all stand-ins, in one entry without bytes.
    std::vector<const Document*> nested;
    for (const Table& table : doc.tables)
        for (const TableRow& row : table.rows)
            for (const TableCell& cell : row.cells) nested.push_back(cell.content.get());
    for (const Note& note : doc.notes) nested.push_back(note.content.get());
    ASSERT_EQ(nested.size(), 3u);
    for (const Document* content : nested) {
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->pictures.size(), 1u);
        EXPECT_TRUE(showsInvalidPicture(content->pictures[0]));
        for (const Item& item : content->items) {
            if (item.kind == ItemKind::Picture) {
                EXPECT_EQ(item.payload, 0);
            }
        }
    }
}

// Covers a two-row table first and a table within a cell second. Widths follow from the
// differences between neighbouring \cellx positions, with \trleft as the start of the first cell,
// and 15 twips make a pixel.
TEST(RtfReaderTables, RowsCellsWidthsAndNesting) {
    const std::string rtf =
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}before\\par"
        "\\trowd\\trleft150\\clcbpat1\\clbrdrt\\brdrs\\brdrw30\\cellx1500\\cellx4500"
        "\\pard\\intbl one\\cell two\\par lines\\cell\\row"
        "\\trowd\\cellx1500\\clvmrg\\cellx4500"
        "\\pard\\intbl three\\cell\\cell\\row"
        "\\pard after\\par}";
    Loaded loaded = load(rtf);
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(allText(loaded.doc), "before||after");  // the table is an item of its own paragraph
    ASSERT_EQ(loaded.doc.tables.size(), 1u);
    const Table& table = loaded.doc.tables[0];
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[0].cells.size(), 2u);
    // \trleft150 is 150 / 15 = 10 pixels. The second row has no \trleft of its own, as \trowd
    // begins a fresh definition.
    EXPECT_EQ(table.rows[0].leftPx, 10);
    EXPECT_EQ(table.rows[0].cells[0].widthPx, 90);   // (1500 - 150) twips
    EXPECT_EQ(table.rows[0].cells[1].widthPx, 200);  // (4500 - 1500) twips
    EXPECT_EQ(table.rows[0].cells[0].background, Color::fromRgb(0xFF0000));
    EXPECT_EQ(table.rows[0].cells[0].borders[kCellTop].width, 2);
    EXPECT_EQ(table.rows[0].cells[1].borders[kCellTop].kind, CellBorderKind::None);
    EXPECT_EQ(allText(*table.rows[0].cells[0].content), "one");
    EXPECT_EQ(allText(*table.rows[0].cells[1].content), "two|lines");
    // The merged cell stays in its row with a span of 0, so both rows keep two cells and column
    // indexes still line up.
    EXPECT_EQ(table.rows[0].cells[1].rowSpan, 2);  // the cell below merges into it
    EXPECT_EQ(table.rows[1].cells[1].rowSpan, 0);

    // For an inner table the order is reversed: \nestcell ends the cells first, and the widths
    // come afterwards in \nesttableprops, so the reader has to hold the cells until \nestrow. The
    // \nonesttables group is meant for readers without nested tables, and its text must not
    // appear.
    const std::string nested =
        "{\\rtf1\\trowd\\cellx5000\\pard\\intbl\\itap1 outer\\par"
        "\\pard\\intbl\\itap2 A\\nestcell B\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000\\nestrow}"
        "{\\nonesttables fallback\\par}\\pard\\intbl\\itap1 tail\\cell\\row\\pard end\\par}";
    Loaded two = load(nested);
    ASSERT_TRUE(two.result.ok());
    EXPECT_EQ(allText(two.doc), "|end");
    ASSERT_EQ(two.doc.tables.size(), 1u);
    const Document& outerCell = *two.doc.tables[0].rows.at(0).cells.at(0).content;
    // The empty middle paragraph is the one that holds the inner table's item, just as in the main
    // text.
    EXPECT_EQ(allText(outerCell), "outer||tail");
    ASSERT_EQ(outerCell.tables.size(), 1u);
    const TableRow& inner = outerCell.tables[0].rows.at(0);
    ASSERT_EQ(inner.cells.size(), 2u);
    EXPECT_EQ(allText(*inner.cells[0].content), "A");
    EXPECT_EQ(allText(*inner.cells[1].content), "B");
    EXPECT_EQ(inner.cells[1].widthPx, 100);
}

// The tables of a document: rows split by ';', cells by ',', each cell's paragraphs by '|'.
std::vector<std::string> tableShapes(const Document& doc) {
    // Two rows of three cells come out as "a1,a2,a3;b1,b2,b3", and a cell of two paragraphs as
    // "a|a2". A cell without a content document adds an empty string rather than being followed
    // through a null pointer.
    std::vector<std::string> shapes;
    for (const Table& table : doc.tables) {
        std::string shape;
        for (const TableRow& row : table.rows) {
            if (!shape.empty()) shape += ';';
            for (size_t c = 0; c < row.cells.size(); ++c)
                shape += (c ? "," : "") + (row.cells[c].content ? allText(*row.cells[c].content) : "");
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// Text ended by \cell between \trowd and \row is a cell of that row, \intbl or not.
TEST(RtfReaderTables, CellsWithoutIntblJoinTheRowTheyAreIn) {
    // text is the main document with an empty paragraph for each table, and tables is what
    // tableShapes makes of them. In the last case b stands between two rows, so "|b|" has a table
    // paragraph on either side and the rows become two tables instead of one.
    const struct {
        const char* name;
        std::string body;
        std::string text;
        std::vector<std::string> tables;
    } kCases[] = {
        {"no cell says \\intbl",
         "before\\par\\trowd\\cellx1500\\cellx3000\\cellx4500 a1\\cell a2\\cell a3\\cell\\row"
         "\\trowd\\cellx1500\\cellx3000\\cellx4500 b1\\cell b2\\cell b3\\cell\\row after\\par",
         "before||after", {"a1,a2,a3;b1,b2,b3"}},
        {"the first cells lack \\intbl, later ones have it",
         "\\trowd\\cellx1000\\cellx2000\\cellx3000 a\\cell\\pard\\intbl b\\cell c\\cell\\row\\pard after\\par", "|after",
         {"a,b,c"}},
        {"\\pard inside the row does not end it", "\\trowd\\cellx1000\\cellx2000\\pard a\\cell\\pard b\\cell\\row\\pard after\\par",
         "|after", {"a,b"}},
        {"a cell of two paragraphs", "\\trowd\\cellx1000\\cellx2000 a\\par a2\\cell b\\cell\\row\\pard after\\par", "|after",
         {"a|a2,b"}},
        {"a cell past the last \\cellx keeps its text", "\\trowd\\cellx1000 a\\cell b\\cell\\row\\pard after\\par", "|after",
         {"a,b"}},
        {"text after the row ends the table", "\\trowd\\cellx1000 a\\cell\\row b\\par\\trowd\\cellx1000 c\\cell\\row",
         "|b|", {"a", "c"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = load("{\\rtf1 " + c.body + "}");
        ASSERT_TRUE(loaded.result.ok());
        EXPECT_EQ(allText(loaded.doc), c.text);
        EXPECT_EQ(tableShapes(loaded.doc), c.tables);
    }
}

// Each side of each cell of the first row: L, T, R, B, then '-' none, 's' single, 'd' double,
// '.' dotted, '_' dashed, 't' thick, 'h' hairline, and the width in pixels; cells split by " | ".
std::string bordersOf(const TableRow& row) {
    // A cell with just a 10 twip single line at the bottom reads "L- T- R- Bs1". Sides are taken
    // in the index order of the borders array: left, top, right, bottom.
    std::string out;
    for (const TableCell& cell : row.cells) {
        if (!out.empty()) out += " | ";
        for (int side = 0; side < 4; ++side) {
            const CellBorder& border = cell.borders[size_t(side)];
            // The kind's number picks its letter, so the seven letters must stay in the order of
            // CellBorderKind's values. The leading std::string makes each + append a character;
            // with bare literals it would be arithmetic on pointers and integers.
            out += std::string(side ? " " : "") + "LTRB"[side] + "-sd._th"[int(border.kind)];
            if (border.kind != CellBorderKind::None) out += std::to_string(border.width);
        }
    }
    return out;
}

// Widths are rounded to pixels but a drawn line keeps at least one: 10 twips give 1, 20 give 1 and
// 30 give 2. With row borders, outer sides go to the outer cells and \trbrdrv goes to the edge the
// two cells share, hence "R.1" on the first and "L.1" on the second.
TEST(RtfReaderTables, CellsTakeTheBorderSidesTheirRowDefinitionGives) {
    const struct {
        const char* name;
        std::string row, cell0;
        std::string borders;
    } kCases[] = {
        {"only a bottom", "", "\\clbrdrb\\brdrs\\brdrw10", "L- T- R- Bs1 | L- T- R- B-"},
        {"each kind; 10 twips is one pixel", "",
         "\\clbrdrl\\brdrdb\\brdrw10\\clbrdrt\\brdrdot\\clbrdrr\\brdrdash\\brdrw30\\clbrdrb\\brdrth\\brdrw20",
         "Ld1 T.1 R_2 Bt1 | L- T- R- B-"},
        {"a hairline is one pixel; none is none", "", "\\clbrdrl\\brdrhair\\brdrw40\\clbrdrt\\brdrnone",
         "Lh1 T- R- B- | L- T- R- B-"},
        {"the row's outer and inside borders where the cells give none",
         "\\trbrdrt\\brdrs\\trbrdrl\\brdrs\\trbrdrb\\brdrs\\trbrdrr\\brdrs\\trbrdrv\\brdrdot", "",
         "Ls1 Ts1 R.1 Bs1 | L.1 Ts1 Rs1 Bs1"},
        {"a cell's own side overrides the row's", "\\trbrdrb\\brdrs\\brdrw30", "\\clbrdrb\\brdrnone",
         "L- T- R- B- | L- T- R- Bs2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cell words apply to the next \cellx, so cell0 shapes the first cell alone and the second
        // shows what it gets from the row or by default.
        Loaded loaded = load("{\\rtf1\\trowd" + c.row + c.cell0 + "\\cellx1500\\cellx3000\\pard\\intbl a\\cell b\\cell\\row}");
        ASSERT_TRUE(loaded.result.ok());
        ASSERT_EQ(loaded.doc.tables.size(), 1u);
        EXPECT_EQ(bordersOf(loaded.doc.tables[0].rows.at(0)), c.borders);
    }

    // Colours; between rows the row's inside border, not its bottom, which stays the table's.
    const std::string rows = "\\trowd\\trbrdrb\\brdrs\\trbrdrh\\brdrnone\\clbrdrt\\brdrs\\brdrcf1\\cellx1500"
                             "\\pard\\intbl a\\cell\\row";
    // The colour table opens with an empty entry, number 0, which makes red number 1, the one
    // \brdrcf1 asks for.
    Loaded loaded = load("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}" + rows + rows + "}");
    ASSERT_EQ(loaded.doc.tables.size(), 1u);
    const Table& table = loaded.doc.tables[0];
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].cells[0].borders[kCellTop].color, Color::fromRgb(0xFF0000));
    EXPECT_EQ(bordersOf(table.rows[0]), "L- Ts1 R- B-");
    EXPECT_EQ(bordersOf(table.rows[1]), "L- Ts1 R- Bs1");
}

// Each side is settled on its own: the cell's value, then the row's, then \trgaph for left and
// right, else -1 for left and right and 0 for top and bottom. A gap of 108 twips is 7.2 and gives
// 7 pixels. In the fourth case \clpadl30 becomes a top of 2 and \clpadt45 a left of 3, while the
// right side still takes 7 from the gap.
TEST(RtfReaderTables, CellPaddingComesFromTheCellTheRowOrTheGap) {
    const struct {
        const char* name;
        std::string row, cell0;
        std::array<int, 4> padding;  // left, top, right, bottom; -1: the table's
    } kCases[] = {
        {"nothing given", "", "", {-1, 0, -1, 0}},
        {"the gap sets left and right", "\\trgaph108", "", {7, 0, 7, 0}},
        {"the row's padding before the gap", "\\trgaph108\\trpaddl60\\trpaddfl3\\trpaddb30\\trpaddfb3", "", {4, 0, 7, 2}},
        {"the cell's before the row's; Word's \\clpadl is the top, its \\clpadt the left",
         "\\trgaph108\\trpaddl60\\trpaddfl3", "\\clpadl30\\clpadfl3\\clpadt45\\clpadft3", {3, 2, 7, 0}},
        {"a unit of 0 leaves the value out", "\\trgaph108", "\\clpadfr0\\clpadr300", {7, 0, 7, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = load("{\\rtf1\\trowd" + c.row + c.cell0 + "\\cellx1500\\pard\\intbl a\\cell\\row}");
        ASSERT_EQ(loaded.doc.tables.size(), 1u);
        EXPECT_EQ(loaded.doc.tables[0].rows.at(0).cells.at(0).paddingPx, c.padding);
    }
}

// Vertical merges: each row is a string of cells, 'c' a cell and 'm' one merged with the cell above
// (\clvmrg); the top cell spans the rows merged into it, a merged cell spans 0.
TEST(RtfReaderTables, CellsMergedUpJoinTheNearestTopCellOfTheirColumn) {
    // rowSpans holds the expected span of each cell, row by row. In "the first row has nothing
    // above" the leading 'm' acts as a top cell and gets 2. In the case with a short row, the top
    // stays at 2 and the 'm' after the gap has span 0 without being added to it.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::vector<int>> rowSpans;
    };
    const Case cases[] = {
        {"a long run", {"cc", "cm", "cm", "cm"}, {{1, 4}, {1, 0}, {1, 0}, {1, 0}}},
        {"a new top", {"cc", "mc", "cc", "mm"}, {{2, 1}, {0, 1}, {2, 2}, {0, 0}}},
        {"the first row has nothing above", {"mc", "mc"}, {{2, 1}, {0, 1}}},
        {"a row without the column ends the run", {"cc", "cm", "c", "cm"}, {{1, 2}, {1, 0}, {1}, {1, 0}}},
        {"a merge in a later column only", {"ccc", "ccm", "cmm"}, {{1, 1, 3}, {1, 2, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rtf = "{\\rtf1 ";
        for (const std::string& row : c.rows) {
            rtf += "\\trowd";
            // \clvmrg has to come before the \cellx of its own cell. Columns are 1000 twips wide
            // and lie at the same positions in each row, so a shorter row simply lacks the last
            // column.
            for (size_t i = 0; i < row.size(); ++i)
                rtf += std::string(row[i] == 'm' ? "\\clvmrg" : "") + "\\cellx" + std::to_string(1000 * (i + 1));
            rtf += "\\pard\\intbl ";
            for (size_t i = 0; i < row.size(); ++i) rtf += "x\\cell ";
            rtf += "\\row ";
        }
        rtf += "}";
        Loaded loaded = load(rtf);
        ASSERT_TRUE(loaded.result.ok());
        ASSERT_EQ(loaded.doc.tables.size(), 1u);
        std::vector<std::vector<int>> rowSpans;
        for (const TableRow& row : loaded.doc.tables[0].rows) {
            // A new list for each row before its cells are added, so a row of one cell stays
            // distinct from a row of two.
            rowSpans.emplace_back();
            for (const TableCell& cell : row.cells) rowSpans.back().push_back(cell.rowSpan);
        }
        EXPECT_EQ(rowSpans, c.rowSpans);
    }
}

// A cell or row costs a few hundred bytes however few bytes of RTF make it: a document holds at most
// one per 128 bytes of input and 8192 more; the text of cells past that is read as paragraphs, none lost.
TEST(RtfReaderTables, CellsPastTheDocumentsShareReadAsParagraphs) {
    // One definition of 60 columns is given once and serves the rows that follow it. That keeps
    // the input near 7 bytes per cell, so the share runs out well before the 20000 cells do.
    std::string rtf = "{\\rtf1\\trowd";
    for (int i = 1; i <= 60; ++i) rtf += "\\cellx" + std::to_string(100 * i);
    rtf += "\\pard\\intbl ";
    constexpr int kCells = 20000;
    // Each sixtieth cell also ends its row. 20000 is 333 rows of 60 and 20 cells over, so the
    // input ends inside a row that no \row closes.
    for (int i = 1; i <= kCells; ++i) rtf += i % 60 ? "x\\cell " : "x\\cell\\row\n";
    rtf += "}";
    Loaded loaded = load(rtf);
    ASSERT_TRUE(loaded.result.ok());
    size_t parts = 0, cellText = 0;  // rows and cells
    for (const Table& table : loaded.doc.tables)
        for (const TableRow& row : table.rows) {
            // A row counts as one part besides its cells, so a full row here costs 61.
            parts += 1 + row.cells.size();
            for (const TableCell& cell : row.cells) cellText += allText(*cell.content).size();
        }
    // The input is some 142,000 bytes, which gives a share of about 9,300 parts against the more
    // than 20,000 that the cells and rows would need.
    const size_t share = rtf.size() / 128 + 8192;
    EXPECT_GE(parts, share - 60);  // the row the share ends in may be cut short
    EXPECT_LE(parts, share + 1);
    const std::string body = allText(loaded.doc);
    // Each cell's text is a single x, so the text kept in cells and the x's left in the body must
    // add up to the number written, wherever the limit fell.
    EXPECT_EQ(cellText + size_t(std::count(body.begin(), body.end(), 'x')), size_t(kCells));
}

// List markers (some 50 bytes each) and notes (a document each) are held to shares of the input
// like cells: a list paragraph past the share shows no marker, a note past it is left out with its
// mark; the text around them is all there.
TEST(RtfReaderLimits, MarkersAndNotesPastTheDocumentsShareAreLeftOut) {
    std::string lists =
        "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 ";
    // At 6 bytes a paragraph the input is some 72,000 bytes, for a share of about 10,400 markers.
    // The count must stay above that share, or the limit would not be reached and the equality
    // below would fail.
    constexpr size_t kParagraphs = 12000;
    for (size_t i = 0; i < kParagraphs; ++i) lists += "x\\par ";
    lists += "}";
    Loaded listed = load(lists);
    ASSERT_TRUE(listed.result.ok());
    EXPECT_EQ(listed.doc.markers.size(), lists.size() / 32 + 8192);
    const std::string listText = allText(listed.doc);
    EXPECT_EQ(size_t(std::count(listText.begin(), listText.end(), 'x')), kParagraphs);

    std::string notes = "{\\rtf1 ";
    // Each note takes 14 bytes of input, so 4000 of them give 56,000 / 256 + 2048, about 2,270
    // allowed.
    constexpr size_t kNotes = 4000;
    for (size_t i = 0; i < kNotes; ++i) notes += "y{\\footnote z}";
    notes += "}";
    Loaded noted = load(notes);
    ASSERT_TRUE(noted.result.ok());
    const size_t share = notes.size() / 256 + 2048;
    ASSERT_EQ(noted.doc.notes.size(), share);
    size_t references = 0;
    // The comparison adds 1 or 0. As many marks as notes means that no mark is left pointing at a
    // note that was dropped.
    for (const Item& item : noted.doc.items) references += item.kind == ItemKind::NoteReference;
    EXPECT_EQ(references, share);
    // The last note within the share is complete, so the limit falls between notes and does not
    // cut one short.
    EXPECT_EQ(allText(*noted.doc.notes[share - 1].content), "z");
    const std::string noteText = allText(noted.doc);
    EXPECT_EQ(size_t(std::count(noteText.begin(), noteText.end(), 'y')), kNotes);
}

// Bookmarks, fonts and list definitions likewise: past the share a bookmark is not kept, a font
// and a list are not defined (text in that font takes the default one, its paragraphs no marker).
TEST(RtfReaderLimits, BookmarksFontsAndListsPastTheDocumentsShareAreNotKept) {
    std::string marks = "{\\rtf1 ";
    // Distinct names, each in front of its own x. The input of about 253,000 bytes allows some
    // 8,050 bookmarks, fewer than the 12000 given.
    for (int i = 0; i < 12000; ++i) marks += "{\\*\\bkmkstart b" + std::to_string(i) + "}x";
    marks += "}";
    Loaded marked = load(marks);
    ASSERT_TRUE(marked.result.ok());
    EXPECT_EQ(marked.doc.checkpoints.size(), marks.size() / 64 + 4096);
    EXPECT_EQ(allText(marked.doc), std::string(12000, 'x'));

    constexpr int kFonts = 6000;
    std::string fonts = "{\\rtf1{\\fonttbl";
    for (int i = 1; i <= kFonts; ++i) fonts += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
    fonts += "}\\f1 a\\f" + std::to_string(kFonts) + " b}";
    // Checks the input itself: if the share reached 6000, the last font would be defined and the
    // final expectation would test nothing. The shorter the entries, the smaller the share.
    ASSERT_LT(fonts.size() / 64 + 4096, size_t(kFonts));
    Loaded fonted = load(fonts);
    ASSERT_TRUE(fonted.result.ok());
    const auto items = textItems(fonted.doc);
    // The two letters stay separate text items because their styles differ: the first has font F1,
    // the second the font used when \f names one that was not defined.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(fonted.sheet.text(items[0]->styleNo).fontName, u"F1");
    EXPECT_NE(fonted.sheet.text(items[1]->styleNo).fontName, u"F6000");

    constexpr int kLists = 40000;  // a list and its level each count
    std::string lists = "{\\rtf1{\\*\\listtable";
    // Each list costs two, itself and its one level, so 40000 lists ask for 80,000 against a share
    // of roughly 54,000. The first is well inside it and the last well past it, and the two
    // overrides pick exactly these.
    for (int i = 1; i <= kLists; ++i)
        lists += "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01*;}}\\listid" + std::to_string(i) + "}";
    lists += "}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid" +
             std::to_string(kLists) + "\\ls2}}\\ls1 c\\par\\pard\\ls2 d\\par}";
    ASSERT_LT(lists.size() / 64 + 16384, size_t(2 * kLists));
    Loaded listed = load(lists);
    ASSERT_TRUE(listed.result.ok());
    // The first paragraph shows its bullet and the second just its text: an override that names an
    // undefined list gives no marker and no error.
    EXPECT_EQ(allText(listed.doc), "* c|d");
    EXPECT_EQ(listed.doc.markers.size(), 1u);  // d's list was past the share
}

// Old-style numbering repeats its definition in every paragraph: one definition is kept for all,
// and the numbers run on. Distinct definitions past the share leave their paragraphs unmarked.
TEST(RtfReaderLimits, RepeatedOldStyleNumberingIsKeptOnceAndDistinctOnesShareTheInput) {
    // The two documents differ in \pnstart alone. A different start makes a different definition,
    // so distinct needs 6000 of them, while its size of about 329,000 bytes allows some 5,400.
    constexpr int kParagraphs = 6000;
    std::string repeated = "{\\rtf1 ", distinct = "{\\rtf1 ";
    for (int i = 0; i < kParagraphs; ++i) {
        repeated += "\\pard{\\pn\\pnlvlbody\\pndec{\\pntxta .}}x\\par ";
        distinct += "\\pard{\\pn\\pnlvlbody\\pndec\\pnstart" + std::to_string(i) + "{\\pntxta .}}x\\par ";
    }
    repeated += "}";
    distinct += "}";
    Loaded once = load(repeated);
    ASSERT_TRUE(once.result.ok());
    // There is a marker for each paragraph even though one definition serves them all. The last
    // counter of 6000 shows that the numbering was not restarted by the repeated \pn groups.
    ASSERT_EQ(once.doc.markers.size(), size_t(kParagraphs));
    EXPECT_EQ(once.doc.markers.back().counter, kParagraphs);
    Loaded shared = load(distinct);
    ASSERT_TRUE(shared.result.ok());
    EXPECT_EQ(shared.doc.markers.size(), distinct.size() / 256 + 4096);
    const std::string text = allText(shared.doc);
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), 'x')), size_t(kParagraphs));
}

// A copy writes the stand-in's bitmap for every picture that cannot be shown: past one per 4 KB of
// input and 256 more, such pictures are left out, and the copy stays a small multiple of the input.
TEST(RtfReaderLimits, PicturesThatCannotBeShownPastTheShareAreLeftOut) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 2000; ++i) rtf += "{\\pict}x";
    rtf += "}";
    Loaded loaded = load(rtf);
    ASSERT_TRUE(loaded.result.ok());
    size_t pictures = 0;
    for (const Item& item : loaded.doc.items) pictures += item.kind == ItemKind::Picture;
    EXPECT_EQ(pictures, rtf.size() / 4096 + 256);
    EXPECT_EQ(allText(loaded.doc), std::string(2000, 'x'));
    StringSink copy;
    writeRtf(loaded.doc, DocumentRange::whole(loaded.doc), loaded.sheet, copy);
    EXPECT_LT(copy.bytes.size(), size_t(8) << 20);
}

// The mark {\super\chftn} and the \footnote after it become one item, shown as 1 in the text. The
// note's own \chftn gives the 1 at the start of its content.
TEST(RtfReaderNotesAndBookmarks, NotesHoldTheirTextAndBookmarksMarkTheNextItem) {
    Loaded loaded = load("{\\rtf1 text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}more\\par"
                         "{\\*\\bkmkstart part2}{\\*\\bkmkend part2}Second\\par{\\*\\bkmkstart end}}");
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(allText(loaded.doc), "text1more|Second");
    ASSERT_EQ(loaded.doc.notes.size(), 1u);
    EXPECT_EQ(loaded.doc.items[1].kind, ItemKind::NoteReference);
    EXPECT_EQ(loaded.doc.notes[0].kind, NoteKind::Footnote);
    EXPECT_EQ(allText(*loaded.doc.notes[0].content), "1 The note.");

    // Item 3, after "text", the note's mark and "more". The bookmark precedes "Second" in the RTF,
    // so that is the item it is attached to.
    const Item& second = loaded.doc.items[3];
    const int checkpointNo = loaded.doc.checkpointOn(3);
    ASSERT_GE(checkpointNo, 0);
    EXPECT_EQ(loaded.doc.checkpoints[size_t(checkpointNo)], u"part2");
    EXPECT_EQ(loaded.doc.textOf(second), u"Second");
    // The bookmark "end" has no item after it to sit on, so the document keeps its number
    // separately. A negative number would mean there is none.
    ASSERT_GE(loaded.doc.trailingCheckpoint, 0);
    EXPECT_EQ(loaded.doc.checkpoints[size_t(loaded.doc.trailingCheckpoint)], u"end");

    // A copy of the view's settings, so that switching notes and bookmarks off here does not reach
    // the other tests.
    ReadSettings settings = viewSetup().settings;
    settings.ignoreNotes = settings.ignoreBookmarks = true;
    Loaded ignored = load("{\\rtf1 a{\\footnote note}{\\*\\bkmkstart x}b}", settings);
    EXPECT_EQ(allText(ignored.doc), "ab");
    EXPECT_TRUE(ignored.doc.checkpoints.empty());
}

TEST(RtfReaderNotesAndBookmarks, NotesAndTheirTablesNestNoDeeperThanDocumentsDo) {
    // For a count of 2 this gives "{\rtf1 a{\footnote a{\footnote z}}}": one closing brace for
    // each note and a last one for the document.
    auto notes = [](int count) {
        std::string rtf = "{\\rtf1 ";
        for (int i = 0; i < count; ++i) rtf += "a{\\footnote ";
        return rtf + "z" + std::string(size_t(count), '}') + "}";
    };
    // Table levels and notes add up: three levels, a note and two levels within it make 6. In the
    // last case 10 + 1 + 10 would be 21, so the nesting must carry over into a note instead of
    // starting again from zero.
    const struct {
        std::string rtf;
        int nesting;
        const char* point;
    } kCases[] = {
        {"{\\rtf1\\pard\\intbl\\itap3 x{\\footnote\\pard\\intbl\\itap2 y}}", 6, "within the limit"},
        {notes(kMaxNesting + 4), kMaxNesting, "notes in notes"},
        {"{\\rtf1\\pard\\intbl\\itap99 x{\\footnote n}}", kMaxNesting, "a note in the deepest cell is left out"},
        {"{\\rtf1\\pard\\intbl\\itap10 x{\\footnote\\pard\\intbl\\itap10 y}}", kMaxNesting, "tables in a note"},
    };
    for (const auto& c : kCases) {
        Loaded loaded = load(c.rtf);
        // Reaching the limit is not an error: the document still loads, and its depth stops at
        // kMaxNesting.
        EXPECT_TRUE(loaded.result.ok()) << c.point;
        EXPECT_EQ(nestingOf(loaded.doc), c.nesting) << c.point;
    }
}

TEST(RtfReaderLists, ListsAreMatchedOrAppendedAndNumbered) {
    // A Symbol bullet at 24 px like the sheet's "Bullets", and a numbered list with two levels.
    const std::string rtf =
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable"
        "{\\list{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li360}"
        "\\listid10}"
        "{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}{\\levelnumbers\\'01\\'03;}\\fi-360\\li1440}"
        "\\listid20}}"
        "{\\*\\listoverridetable{\\listoverride\\listid10\\ls1}{\\listoverride\\listid20\\ls2}}"
        "\\pard\\ls1\\li360\\fi-360{\\listtext\\f1\\'b7\\tab}dot\\par"
        "\\pard\\ls2\\li720\\fi-360{\\listtext 1.\\tab}one\\par"
        "\\pard\\ls2\\ilvl1\\li1440\\fi-360{\\listtext a)\\tab}sub\\par"
        "\\pard\\ls2\\ilvl1\\li1440\\fi-360 sub2\\par"
        "\\pard\\ls2\\li720\\fi-360 two\\par"
        "\\pard plain\\par}";
    Loaded loaded = load(rtf);
    ASSERT_TRUE(loaded.result.ok());
    EXPECT_EQ(allText(loaded.doc), "\u00B7 dot|1. one|1.a) sub|1.b) sub2|2. two|plain");
    EXPECT_EQ(loaded.sheet.listCount(), 2);  // the bullet list is the sheet's own
    EXPECT_EQ(loaded.doc.markers[0].listNo, 0);
    EXPECT_EQ(loaded.doc.markers[1].listNo, 1);
    const ListStyle& numbered = loaded.sheet.list(1);
    ASSERT_EQ(numbered.levels.size(), 2u);
    EXPECT_EQ(numbered.levels[1].type, ListType::LowerAlpha);
    // 1440 twips at 15 to a pixel.
    EXPECT_EQ(numbered.levels[1].leftIndent, 96);

    // Legacy \pn numbering.
    Loaded legacy = load("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                         "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}a\\par"
                         "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}b\\par"
                         "\\pard{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}c\\par}");
    // The written "1." and "2." are ignored in favour of \pnstart3. The third paragraph repeats
    // the same definition, so it counts on to 4 instead of starting at 3 again.
    EXPECT_EQ(allText(legacy.doc), "\u00B7 a|3. b|4. c");

    // Outside rvrsAddIfNeeded lists are not read: their text shows as written.
    ReadSettings settings = viewSetup().settings;
    settings.paraStyleMode = StyleReadMode::UseClosest;
    Loaded unread = load(rtf, settings);
    EXPECT_EQ(unread.sheet.listCount(), 1);
    EXPECT_TRUE(unread.doc.markers.empty());
    // The number and tab here come from the {\listtext} group, the same text that is dropped when
    // the list itself is read.
    EXPECT_EQ(paragraphs(unread.doc)[1], u"1.\tone");
}

}  // namespace
}  // namespace jov::richtext
