// What the RTF writer writes reads back through our reader to the same text and formatting.
#include <gtest/gtest.h>

#include <string>

#include "richtext/encoding/system_code_page.h"
#include "richtext/picture/bitmap_file.h"
#include "richtext/rtf/rtf_reader.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/rtf/rtf_writer.h"
#include "rtf_reader_fixture.h"
#include "writer_fixtures.h"

namespace jov::richtext {
namespace {

// Both modes are AddIfNeeded, so formatting the sheet already holds is matched to its style and
// other formatting gets a new one appended. The test on reused sheet styles depends on the first
// half.
ReadSettings addIfNeeded() {
    ReadSettings settings;
    settings.textStyleMode = StyleReadMode::AddIfNeeded;
    settings.paraStyleMode = StyleReadMode::AddIfNeeded;
    return settings;
}

struct ReadBack {
    StyleSheet sheet;
    Document document;
    std::string rtf;
};

// Writes the range and reads it into an empty document with a copy of the sheet, so the reader can
// append styles without touching the caller's sheet, which the tests compare against. A failed
// read is reported with EXPECT, because ASSERT works just in functions returning void; the caller
// then still gets what was read, with the RTF to print.
ReadBack roundTrip(const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    ReadBack back;
    back.sheet = sheet;
    StringSink sink;
    writeRtf(document, range, sheet, sink);
    back.rtf = sink.bytes;
    const ReadResult result = readRtf(back.rtf, back.document, back.sheet, addIfNeeded(), systemCodePageConverter());
    EXPECT_TRUE(result.ok()) << readStatusName(result.status) << " at " << result.offset;
    return back;
}

TEST(RtfRoundTrip, TextAndFormattingComeBack) {
    const StyleSheet sheet = fixtures::writerSheet();
    const Document document = fixtures::writerDocument();
    const ReadBack back = roundTrip(document, DocumentRange::whole(document), sheet);
    EXPECT_EQ(plainText(back.document, DocumentRange::whole(back.document)),
              plainText(document, DocumentRange::whole(document)))
        << back.rtf;
    // Every text run reads back into a style formatted like the one it was written from.
    for (size_t i = 0; i < back.document.items.size(); ++i) {
        // Runs are paired by their text, not by index. A run whose text matches no original is
        // passed over, so one that was split or joined is covered by the plain text comparison
        // above and not here. Where several originals share a text, the run is compared with each
        // of them, so the fixture has to format such runs alike.
        const Item& item = back.document.items[i];
        if (item.kind != ItemKind::Text) continue;
        const std::u16string_view text = back.document.textOf(item);
        for (size_t j = 0; j < document.items.size(); ++j) {
            const Item& original = document.items[j];
            if (original.kind != ItemKind::Text || document.textOf(original) != text) continue;
            // Each style number is looked up in its own sheet. The reader may have given the run
            // another number, so equal formatting is what counts, not equal numbers.
            const TextStyle& want = sheet.text(original.styleNo);
            const TextStyle& got = back.sheet.text(item.styleNo);
            // The message narrows each UTF-16 unit to one char, so letters beyond Latin-1 print
            // garbled on failure; the pairing above used the full text.
            EXPECT_TRUE(sameTextFormatting(want, got))
                << "run '" << std::string(text.begin(), text.end()) << "': font " << int(got.sizeDouble) << " style "
                << int(got.style) << " vShift " << got.vShift << " charset " << got.charset;
            const ParaStyle& wantPara = sheet.para(original.paraNo);
            const ParaStyle& gotPara = back.sheet.para(item.paraNo);
            EXPECT_TRUE(sameParaFormatting(wantPara, gotPara))
                << "paragraph of '" << std::string(text.begin(), text.end()) << "': indents " << gotPara.firstIndent
                << "/" << gotPara.leftIndent << " border " << int(gotPara.border.style) << " width "
                << gotPara.border.width << " offsets " << gotPara.border.offsets.left << " tabs " << gotPara.tabs.size()
                << " space " << gotPara.spaceBefore << "/" << gotPara.spaceAfter << " align " << int(gotPara.alignment)
                << " background " << int(gotPara.background.color.kind) << " " << gotPara.background.color.rgb
                << " tab " << (gotPara.tabs.empty() ? -1 : gotPara.tabs[0].position) << " border colour "
                << int(gotPara.border.color.kind) << " visible " << gotPara.border.visibleSides.left
                << gotPara.border.visibleSides.top << gotPara.border.visibleSides.right << gotPara.border.visibleSides.bottom;
            // Just the presence of a link is compared per run. The targets are compared as whole
            // lists after the loop, which also pins their order and number.
            EXPECT_EQ(document.linkOn(j) >= 0, back.document.linkOn(i) >= 0);
        }
    }
    EXPECT_EQ(back.document.linkTargets, document.linkTargets);
    EXPECT_EQ(back.document.tables.size(), 1u);
    EXPECT_EQ(back.document.pictures.size(), 1u);
}

// A cell's border sides, each in its kind, width and colour, and its padding read back as written.
TEST(RtfRoundTrip, CellBordersAndPaddingReadBack) {
    Document document;
    Table table;
    TableCell cell = fixtures::cell(fixtures::cellWith(u"x"), 100);
    // The four sides have four different kinds and the four paddings four different values, so
    // sides that are swapped on the way out or back cannot pass unnoticed.
    cell.borders = {CellBorder{CellBorderKind::Dotted, 2, Color::fromRgb(0xFF0000)}, CellBorder{CellBorderKind::None},
                    CellBorder{CellBorderKind::Double, 1}, CellBorder{CellBorderKind::Hairline}};
    cell.paddingPx = {3, 1, 4, 0};
    table.rows.emplace_back().cells.push_back(std::move(cell));
    document.tables.push_back(std::move(table));
    // A table item has no text style, hence -1; the last 0 is the index of the table just pushed
    // into document.tables.
    document.appendItem(ItemKind::Table, -1, 0, true, 0);
    const ReadBack back = roundTrip(document, DocumentRange::whole(document), fixtures::writerSheet());
    ASSERT_EQ(back.document.tables.size(), 1u);
    const TableCell& got = back.document.tables[0].rows.at(0).cells.at(0);
    const TableCell& want = document.tables[0].rows[0].cells[0];
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(got.borders[size_t(side)].kind, want.borders[size_t(side)].kind);
        // A side without a border has to come back as None and no more; its width and colour carry
        // no meaning and are not compared.
        if (want.borders[size_t(side)].kind == CellBorderKind::None) continue;
        EXPECT_EQ(got.borders[size_t(side)].width, want.borders[size_t(side)].width);
        EXPECT_EQ(got.borders[size_t(side)].color, want.borders[size_t(side)].color);
    }
    EXPECT_EQ(got.paddingPx, want.paddingPx);
}

// A stand-in is written as the BMP of the sheet's bitmap, byte for byte as a picture of those bytes
// would be, at the entry's size; it reads back as that bitmap.
TEST(RtfRoundTrip, StandInsAreWrittenAsTheSheetsBitmap) {
    StyleSheet sheet = fixtures::writerSheet();
    sheet.invalidPicture = fixtures::standInBitmap();
    const Document standIns = fixtures::documentShowing(invalidPictureEntry(sheet.invalidPicture));
    const Document copies = fixtures::documentShowing(Picture{PictureFormat::Bmp, encodeBmp(sheet.invalidPicture), 3, 2});
    const ReadBack back = roundTrip(standIns, DocumentRange::whole(standIns), sheet);
    EXPECT_EQ(back.rtf, roundTrip(copies, DocumentRange::whole(copies), sheet).rtf);
    // The RVF test on the same fixture expects one shared entry in the document; reading RTF is
    // expected to give two, so each is decoded and checked by itself.
    ASSERT_EQ(back.document.pictures.size(), 2u);
    for (const Picture& picture : back.document.pictures) {
        EXPECT_EQ(picture.widthPx, 3);
        EXPECT_EQ(picture.heightPx, 2);
        const std::optional<Bitmap> bitmap = decodeBmp(picture.data);
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->pixels, sheet.invalidPicture.pixels);
    }
}

TEST(RtfRoundTrip, SheetStylesAreReusedNotAppended) {
    // Text written from the sheet's own styles finds them again when read into the same sheet.
    const StyleSheet sheet = fixtures::writerSheet();
    Document document;
    document.appendText(u"Heading", fixtures::kHeading, fixtures::kCentered, true);
    document.appendText(u"plain", fixtures::kNormal, fixtures::kLeft, true);
    const ReadBack back = roundTrip(document, DocumentRange::whole(document), sheet);
    // The round trip started from a copy of this sheet, so equal counts mean that the reader
    // appended nothing.
    EXPECT_EQ(back.sheet.textCount(), sheet.textCount()) << back.rtf;
    EXPECT_EQ(back.sheet.paraCount(), sheet.paraCount()) << back.rtf;
    ASSERT_EQ(back.document.items.size(), 2u);
    // Equal counts alone would not show that the right style was found, so one text style number
    // and one paragraph style number are checked as well.
    EXPECT_EQ(back.document.items[0].styleNo, int(fixtures::kHeading));
    EXPECT_EQ(back.document.items[1].paraNo, int(fixtures::kLeft));
}

TEST(RtfRoundTrip, ContentNestedTooDeepIsLeftOut) {
    // Documents `depth` deep, each holding the next in a note or in a table's only cell.
    auto nested = [](int depth, bool inTables) {
        // A lambda has no name for itself inside its body, so it is handed in as self. Level 0 is
        // a document with just the text x; each higher level adds one table or note around the
        // level below, so depth 2 gives x, holding x, holding x.
        auto make = [inTables](int level, auto& self) -> std::unique_ptr<Document> {
            auto doc = fixtures::cellWith(u"x");
            if (level == 0) return doc;
            if (inTables) {
                Table table;
                table.rows.emplace_back().cells.push_back(fixtures::cell(self(level - 1, self), 50));
                doc->tables.push_back(std::move(table));
                doc->appendItem(ItemKind::Table, -1, 0, true, 0);
            } else {
                // The note goes in first and the reference item then names it by index 0;
                // extendLastText gives that item its visible mark, 1.
                doc->notes.push_back(Note{NoteKind::Footnote, self(level - 1, self)});
                doc->appendItem(ItemKind::NoteReference, fixtures::kNormal, fixtures::kLeft, false, 0);
                doc->extendLastText(u"1");
            }
            return doc;
        };
        return make(depth, make);
    };
    for (const bool inTables : {false, true}) {
        // Four levels more than accepted go in and exactly kMaxNesting must come out. A smaller
        // result would mean that permitted levels were lost too, and the check inside roundTrip
        // requires the read itself to succeed, so the excess is dropped without an error.
        const std::unique_ptr<Document> document = nested(kMaxNesting + 4, inTables);
        const ReadBack back = roundTrip(*document, DocumentRange::whole(*document), fixtures::writerSheet());
        EXPECT_EQ(rtf_fixture::nestingOf(back.document), kMaxNesting) << (inTables ? "tables" : "notes");
    }
}

}  // namespace
}  // namespace jov::richtext
