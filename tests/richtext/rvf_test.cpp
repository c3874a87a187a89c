// Our clipboard format: a selection written and read back gives the same items, text and
// formatting, styles map onto the reader's sheet, and malformed blocks are refused whole.
#include <gtest/gtest.h>

#include <string>

#include "richtext/picture/bitmap_file.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/rvf/rvf_format.h"
#include "richtext/rvf/rvf_reader.h"
#include "richtext/rvf/rvf_writer.h"
#include "writer_fixtures.h"

namespace jov::richtext {
namespace {

// The clipboard block is the format with four length bytes in front; tests that need the bare
// format call writeRvf or readRvf themselves.
std::string blockOf(const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    StringSink sink;
    writeRvfClipboardBlock(document, range, sheet, sink);
    return sink.bytes;
}

// Items, text and the formatting behind every style number agree, tables and notes included.
void expectSameContent(const Document& a, const StyleSheet& sheetA, const Document& b, const StyleSheet& sheetB) {
    // The loop indexes both documents with one i, so the counts must agree first. ASSERT leaves
    // just this call: a mismatch inside a cell ends the comparison of that cell, and the outer one
    // goes on.
    ASSERT_EQ(a.items.size(), b.items.size());
    for (size_t i = 0; i < a.items.size(); ++i) {
        const Item& x = a.items[i];
        const Item& y = b.items[i];
        // In the recursion for cells these traces stack up, so a failure shows the item numbers
        // from the outermost document inwards.
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.flags, y.flags);
        EXPECT_EQ(a.textOf(x), b.textOf(y));
        // A negative style number means that the item has no text style, as with tables. The other
        // number must not be negative either before it is used as an index. Numbers may differ
        // between the sheets, so the styles behind them are compared.
        if (x.styleNo >= 0) {
            ASSERT_GE(y.styleNo, 0);
            EXPECT_TRUE(sameTextFormatting(sheetA.text(x.styleNo), sheetB.text(y.styleNo)));
            EXPECT_EQ(sheetA.text(x.styleNo).jump, sheetB.text(y.styleNo).jump);
        }
        EXPECT_TRUE(sameParaFormatting(sheetA.para(x.paraNo), sheetB.para(y.paraNo)));
        // Link numbers can differ when a document had links before the read, so presence is
        // compared first and then the target each number leads to. Checkpoints below are handled
        // the same way.
        EXPECT_EQ(a.linkOn(i) >= 0, b.linkOn(i) >= 0);
        if (a.linkOn(i) >= 0 && b.linkOn(i) >= 0) {
            EXPECT_EQ(a.linkTargets[size_t(a.linkOn(i))], b.linkTargets[size_t(b.linkOn(i))]);
        }
        const int checkpointA = a.checkpointOn(i), checkpointB = b.checkpointOn(i);
        EXPECT_EQ(checkpointA >= 0, checkpointB >= 0);
        if (checkpointA >= 0 && checkpointB >= 0) {
            EXPECT_EQ(a.checkpoints[size_t(checkpointA)], b.checkpoints[size_t(checkpointB)]);
        }
        // The payload is an index into the item's own document, so each side looks up its entry in
        // its own list; markers and tables below do likewise.
        if (x.kind == ItemKind::Picture) {
            const Picture& p = a.pictures[size_t(x.payload)];
            const Picture& q = b.pictures[size_t(y.payload)];
            EXPECT_EQ(p.format, q.format);
            EXPECT_EQ(p.data, q.data);
            EXPECT_EQ(p.widthPx, q.widthPx);
        }
        if (x.kind == ItemKind::ListMarker) {
            const ListMarkerInfo& m = a.markers[size_t(x.payload)];
            const ListMarkerInfo& n = b.markers[size_t(y.payload)];
            EXPECT_EQ(a.markerText(x), b.markerText(y));
            EXPECT_TRUE(sameListFormatting(sheetA.list(m.listNo), sheetB.list(n.listNo)));
        }
        if (x.kind == ItemKind::Table) {
            const Table& s = a.tables[size_t(x.payload)];
            const Table& t = b.tables[size_t(y.payload)];
            ASSERT_EQ(s.rows.size(), t.rows.size());
            for (size_t r = 0; r < s.rows.size(); ++r) {
                ASSERT_EQ(s.rows[r].cells.size(), t.rows[r].cells.size());
                for (size_t c = 0; c < s.rows[r].cells.size(); ++c) {
                    const TableCell& u = s.rows[r].cells[c];
                    const TableCell& v = t.rows[r].cells[c];
                    EXPECT_EQ(u.widthPx, v.widthPx);
                    EXPECT_EQ(u.background, v.background);
                    EXPECT_EQ(u.borders, v.borders);
                    EXPECT_EQ(u.paddingPx, v.paddingPx);
                    // A cell may have no content, but then both must have none; this is settled
                    // before either pointer is followed. Nested content uses the same two sheets
                    // as the document around it.
                    ASSERT_EQ(bool(u.content), bool(v.content));
                    if (u.content) expectSameContent(*u.content, sheetA, *v.content, sheetB);
                }
            }
        }
    }
    EXPECT_EQ(a.trailingCheckpoint >= 0, b.trailingCheckpoint >= 0);
}

TEST(RvfFormat, RoundTripIntoAnEmptySheetAppendsWhatIsUsed) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    const std::string block = blockOf(document, DocumentRange::whole(document), sheet);
    ASSERT_GE(block.size(), 4u);
    // The length is little-endian and does not count its own four bytes. The casts to uint8_t keep
    // bytes from 0x80 up from turning negative where char is signed. The highest length byte is
    // left out, which holds for blocks under 16 MiB.
    EXPECT_EQ(block.size() - 4, uint32_t(uint8_t(block[0]) | uint8_t(block[1]) << 8 | uint8_t(block[2]) << 16));

    StyleSheet other;
    Document copy;
    const RvfReadResult result = readRvfClipboardBlock(block, copy, other);
    ASSERT_TRUE(result.ok()) << int(result.error) << " at " << result.offset;
    expectSameContent(document, sheet, copy, other);
    // Several items share a style, so equal counts show that a shared style is appended once and
    // not once for each item.
    EXPECT_EQ(other.textCount(), sheet.textCount());
    EXPECT_EQ(other.listCount(), 1);
}

TEST(RvfFormat, RoundTripIntoTheSameSheetAppendsNoStyle) {
    StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    const std::string block = blockOf(document, DocumentRange::whole(document), sheet);
    // The counts are taken before the read, because this sheet is both the source and the one the
    // reader may append to.
    const int texts = sheet.textCount(), paras = sheet.paraCount(), lists = sheet.listCount();
    Document copy;
    ASSERT_TRUE(readRvfClipboardBlock(block, copy, sheet).ok());
    EXPECT_EQ(sheet.textCount(), texts);
    EXPECT_EQ(sheet.paraCount(), paras);
    EXPECT_EQ(sheet.listCount(), lists);
    expectSameContent(document, sheet, copy, sheet);
}

TEST(RvfFormat, PartialRangeAppendsAfterExistingItems) {
    StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    // Starts at offset 4 in item 1 and ends at offset 4 in item 5, so the first and last runs are
    // both cut: "Xin " and " one" stay out.
    const DocumentRange range{{1, 4}, {5, 4}};
    const std::string block = blockOf(document, range, sheet);
    Document target;
    target.appendText(u"before ", fixtures::kHeading, fixtures::kLeft, true);
    // This link belongs to no item; it is there to occupy number 0, so that the link from the
    // block has to become number 1.
    target.linkTargets.push_back(u"x");
    ASSERT_TRUE(readRvfClipboardBlock(block, target, sheet).ok());
    // The cut starts inside a paragraph, so the first piece continues the line of "before " with
    // no break between them.
    EXPECT_EQ(plainText(target, DocumentRange::whole(target)),
              u"before ch\u00E0o trang ch\u1EE7 Vi\u1EC7t\r\n\u00B7\titem");
    EXPECT_EQ(target.linkTargets.size(), 2u);
    EXPECT_EQ(target.linkOn(2), 1) << "link numbers shift past the existing ones";
}

// A stand-in is written as the BMP of the sheet's bitmap, byte for byte as a picture of those bytes
// (what copies held before stand-ins were shared), and a reader with the same bitmap folds it back into
// one shared entry; a reader with another bitmap keeps the bytes, shown as they were.
TEST(RvfFormat, StandInsAreWrittenAsTheSheetsBitmapAndReadBackShared) {
    StyleSheet sheet = fixtures::writerSheet();
    sheet.invalidPicture = fixtures::standInBitmap();
    const Document standIns = fixtures::documentShowing(invalidPictureEntry(sheet.invalidPicture));
    const Document copies = fixtures::documentShowing(Picture{PictureFormat::Bmp, encodeBmp(sheet.invalidPicture), 3, 2});
    const std::string block = blockOf(standIns, DocumentRange::whole(standIns), sheet);
    EXPECT_EQ(block, blockOf(copies, DocumentRange::whole(copies), sheet));

    StyleSheet same = sheet;
    Document back;
    ASSERT_TRUE(readRvfClipboardBlock(block, back, same).ok());
    expectSameContent(standIns, sheet, back, same);
    // Sharing works within one document. The cell's content is a document with its own picture
    // list, so it has one entry of its own.
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.tables[0].rows[0].cells[0].content->pictures.size(), 1u);

    StyleSheet other = sheet;
    // A single different pixel must be enough to keep the bytes as an ordinary picture, which is
    // why the result is compared with copies and not with standIns. The fixture's first pixel must
    // not be 0 already, or the bitmaps would still be equal.
    other.invalidPicture.pixels[0] = 0;
    Document elsewhere;
    ASSERT_TRUE(readRvfClipboardBlock(block, elsewhere, other).ok());
    expectSameContent(copies, sheet, elsewhere, other);
}

TEST(RvfFormat, BlockIsTheLengthThenTheFormat) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    for (const DocumentRange& range : {DocumentRange::whole(document), DocumentRange{{1, 4}, {6, 1}}}) {
        StringSink format;
        writeRvf(document, range, sheet, format);
        const std::string block = blockOf(document, range, sheet);
        const auto size = uint32_t(format.bytes.size());
        // The length is built by hand, lowest byte first, as a check independent of the writer:
        // 300 bytes would give 2C 01 00 00. Each conversion to char keeps the low eight bits.
        const std::string length{char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
        EXPECT_EQ(block, length + format.bytes);
        EXPECT_TRUE(format.bytes.starts_with(rvf::kMagic));
    }
}

TEST(RvfFormat, MalformedBlocksAreRefusedWhole) {
    StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    const std::string block = blockOf(document, DocumentRange::whole(document), sheet);
    const int texts = sheet.textCount();

    struct Case {
        std::string bytes;
        RvfError error;
        const char* point;
    };
    std::string badVersion = block;
    // Four length bytes and the four of the magic come first, so the version is at index 8.
    badVersion[8] = 9;
    std::string longer = block;
    // Here just the announced length grows, while trailing below grows in data and length
    // together. The first must fail for want of a byte, the second for having one left over after
    // the document.
    longer[0] = char(uint8_t(longer[0]) + 1);
    std::string trailing = block + "x";
    trailing[0] = char(uint8_t(trailing[0]) + 1);
    // The literals hold zero bytes, so each needs its size spelled out. In the style count case
    // the size of 12 takes in the literal's own closing zero as the last byte. FF 03 there is a
    // number of seven bits per byte, 127 + 3 * 128 = 511, far more styles than the one byte left
    // could hold; in the last case the high bit of the final FF promises a byte that never comes.
    const Case cases[] = {
        {"", RvfError::Truncated, "empty"},
        {std::string("\x05\0\0\0JRVF", 8), RvfError::Truncated, "length beyond the data"},
        {badVersion, RvfError::BadHeader, "unknown version"},
        {longer, RvfError::Truncated, "announced length one past the end"},
        {trailing, RvfError::TrailingData, "a byte after the document"},
        {std::string("\x08\0\0\0JRVF\x01\xFF\x03", 12), RvfError::BadValue, "style count beyond the data"},
        {std::string("\x07\0\0\0JRVF\x01\xFF\xFF", 11), RvfError::Truncated, "a number cut off"},
    };
    for (const auto& c : cases) {
        // A fresh target for each case, so that emptiness afterwards speaks for this read alone.
        Document target;
        const RvfReadResult result = readRvfClipboardBlock(c.bytes, target, sheet);
        EXPECT_EQ(result.error, c.error) << c.point;
        EXPECT_TRUE(target.empty()) << c.point;
    }
    // Every truncation, and every single byte changed, is refused or read; never a crash, and a
    // refused block changes nothing.
    for (size_t length = 4; length < block.size(); ++length) {
        std::string cut = block.substr(0, length);
        // The length is rewritten to fit the cut. With the old one, a cut block would be refused
        // for its length and the parser behind that check would go untested. Two bytes are enough
        // while the block is under 64 KiB, as the upper two are then zero.
        const auto size = uint32_t(length - 4);
        cut[0] = char(size & 0xFF);
        cut[1] = char(size >> 8);
        Document target;
        EXPECT_FALSE(readRvfClipboardBlock(cut, target, sheet).ok()) << length;
        EXPECT_TRUE(target.empty());
    }
    // Starts behind the length, so the changed byte always reaches the parser.
    for (size_t i = 4; i < block.size(); ++i) {
        // With seven bits to a byte these are zero, the largest number in one byte, and two bytes
        // whose high bit asks for another.
        for (int value : {0x00, 0x7F, 0x80, 0xFF}) {
            std::string changed = block;
            changed[i] = char(value);
            Document target;
            // Some changes, such as one in a letter, still leave a valid document, so success is
            // not judged; a refusal must leave the target empty.
            if (!readRvfClipboardBlock(changed, target, sheet).ok()) {
                EXPECT_TRUE(target.empty()) << i;
            }
        }
    }
    // Changed blocks that were accepted may have appended styles to this shared sheet, so the
    // count can grow but must not shrink.
    EXPECT_GE(sheet.textCount(), texts);
}

// A hand-made document: one table whose single cell holds the same again, `depth` times.
std::string nestedTables(int depth) {
    // No links, no checkpoints, no trailing checkpoint (-1 zigzags to 1), then the item count.
    const std::string documentHead("\x00\x00\x01", 3);
    // Adding a char keeps the zero; a literal "\x00" would count as empty and add nothing. With an
    // item count of zero the innermost document ends here.
    if (depth == 0) return documentHead + '\x00';
    // Signed values are zigzag numbers: 0, -1, 1, -2, 2 are stored as 0 to 4, so 04 is a padding
    // of 2 and 01 is -1. The sizes given must match the literals, or the fields after them shift.
    const std::string tableItem = std::string("\x02\x00\x01\x01\x01\x01", 6)  // kind, flags, style, para, link, checkpoint
                                  + std::string("\x04\x00\x00\x00", 4)          // padding 2, spacing, border, no colour
                                  + std::string("\x01\x00\x00\x01", 4)          // 1 row: height, indent, 1 cell
                                  + std::string("\x00\x02\x02\x00", 4)  // cell: width, spans, background
                                  + std::string("\x00\x01\x00\x00\x01\x00\x00\x01\x00\x00\x01\x00", 12)  // 4 sides
                                  + std::string("\x01\x01\x01\x01\x01", 5);  // 4 paddings of -1; content follows
    // The cell's content is the last field of its table, and nothing closes it, so the levels can
    // simply be strung together.
    return documentHead + '\x01' + tableItem + nestedTables(depth - 1);
}

TEST(RvfFormat, NestingDeeperThanAcceptedIsRefused) {
    const std::string noStyles("JRVF\x01\x00\x00\x00", 8);
    StyleSheet sheet;
    Document shallow;
    // readRvf takes the format without the length in front. Five levels pass, which shows that the
    // hand-made bytes are well formed, so the refusal at forty comes from the depth and not from a
    // mistake in them. The exact limit between the two is not pinned.
    EXPECT_TRUE(readRvf(noStyles + nestedTables(5), shallow, sheet).ok());
    EXPECT_EQ(shallow.tables.size(), 1u);
    Document deep;
    EXPECT_EQ(readRvf(noStyles + nestedTables(40), deep, sheet).error, RvfError::TooDeep);
    // The outer tables were already begun when the limit was met; none of them may remain in the
    // target.
    EXPECT_TRUE(deep.empty());
}

}  // namespace
}  // namespace jov::richtext
