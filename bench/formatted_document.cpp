/*
 * Makes the sample that the benchmarks lay out and copy: a fixed style sheet, and a document
 * filled from a seeded random generator. FormattedDocument builds the sheet first, then hands its
 * document to a temporary Generator, which adds whole sections until the text is long enough. The
 * document refers to styles by number, and to its links, pictures, tables and checkpoints by
 * index, so each of those is pushed before the item that uses it. All choices draw on one random
 * sequence, so adding or dropping a draw changes everything generated after it.
 */
#include "formatted_document.h"

#include <array>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace jov::richtext::bench {

namespace {

// These values are positions in the style sheet, so their order must match the order of the append
// calls in introductionSheet: kLink is 5 because its style is the sixth text style appended.
enum TextNo { kBody, kTitle, kHeading, kBold, kItalic, kLink, kHighlight, kCode, kSmall, kCellHead };
enum ParaNo { kLeft, kCentered, kHeadingPara, kJustified, kListPara, kCellPara };
enum ListNo { kBullets, kNumbers };

// The declared size must match the list: a missing word would leave an empty view at the end,
// which words() could still pick.
constexpr std::array<std::u16string_view, 64> kWords = {
    u"phần", u"mềm", u"kế", u"toán", u"đơn", u"vị", u"hành", u"chính", u"sự", u"nghiệp", u"chương", u"trình",
    u"giúp", u"lập", u"chứng", u"từ", u"ghi", u"sổ", u"báo", u"cáo", u"tài", u"quyết", u"theo", u"chế",
    u"độ", u"hiện", u"cài", u"đặt", u"hướng", u"dẫn", u"sử", u"dụng", u"người", u"dữ", u"liệu", u"năm",
    u"ngân", u"sách", u"và", u"các", u"của", u"cho", u"được", u"trong", u"một", u"với", u"này", u"thu",
    u"chi", u"tiền", u"mặt", u"kho", u"bạc", u"sản", u"cố", u"định", u"lương", u"phụ", u"cấp", u"đọc",
    u"kỹ", u"trước", u"khi", u"JOV",
};

constexpr int kPictures = 4;
constexpr int kPictureBytes = 24 << 10;
constexpr int kTableRows = 40;
constexpr int kParagraphsPerSection = 6;

StyleSheet introductionSheet() {
    StyleSheet sheet;
    auto text = [&](std::u16string_view font, int sizeDouble, uint8_t style, Color color = {}) {
        TextStyle t;
        t.fontName = font;
        t.sizeDouble = sizeDouble;
        t.style = style;
        // Without a colour argument the style keeps TextStyle's own default.
        if (!color.isNone()) t.color = color;
        t.charset = kVietnameseCharset;
        return t;
    };
    sheet.appendText(text(u"Times New Roman", 22, 0));                                      // kBody
    sheet.appendText(text(u"Tahoma", 40, kBold, Color::fromRgb(0x000080)));                 // kTitle
    sheet.appendText(text(u"Tahoma", 26, kBold, Color::fromRgb(0x0000FF)));                 // kHeading
    sheet.appendText(text(u"Times New Roman", 22, kBold));                                  // kBold
    sheet.appendText(text(u"Times New Roman", 22, kItalic));                                // kItalic
    TextStyle link = text(u"Tahoma", 20, kUnderline, Color::fromRgb(0x0000FF));
    link.jump = true;
    sheet.appendText(link);                                                                  // kLink
    TextStyle highlight = text(u"Times New Roman", 22, 0, Color::fromRgb(0xC00000));
    highlight.backColor = Color::fromRgb(0xFFFF00);
    sheet.appendText(highlight);                                                             // kHighlight
    TextStyle code = text(u"Courier New", 20, 0);
    // Replaces the Vietnamese charset that the lambda sets; the one run generated in this style is
    // plain ASCII.
    code.charset = kAnsiCharset;
    sheet.appendText(code);                                                                  // kCode
    sheet.appendText(text(u"Arial", 16, 0, Color::fromRgb(0x808080)));                     // kSmall
    sheet.appendText(text(u"Tahoma", 20, kBold));                                           // kCellHead

    ParaStyle left;
    left.spaceAfter = 4;
    sheet.appendPara(left);  // kLeft
    ParaStyle centered;
    centered.alignment = Alignment::Center;
    centered.spaceBefore = 4;
    centered.spaceAfter = 4;
    sheet.appendPara(centered);  // kCentered
    ParaStyle heading;
    heading.spaceBefore = 8;
    heading.spaceAfter = 4;
    sheet.appendPara(heading);  // kHeadingPara
    ParaStyle justified;
    justified.alignment = Alignment::Justify;
    justified.spaceAfter = 8;
    sheet.appendPara(justified);  // kJustified
    ParaStyle listPara;
    listPara.spaceAfter = 4;
    sheet.appendPara(listPara);  // kListPara
    sheet.appendPara(ParaStyle{});  // kCellPara

    ListStyle bullets;
    ListLevel bullet;
    bullet.formatString = u"\u2022";
    bullet.fontName = u"Arial";
    bullet.fontCharset = kAnsiCharset;
    bullet.leftIndent = 48;
    bullet.markerIndent = 24;
    bullets.levels.push_back(bullet);
    sheet.appendList(bullets);  // kBullets
    ListStyle numbers;
    // Copies the bullet level, so the numbered list shares its font and indents and differs just
    // in type and format.
    ListLevel number = bullet;
    number.type = ListType::Decimal;
    number.formatString = u"%0.";
    numbers.levels.push_back(number);
    sheet.appendList(numbers);  // kNumbers
    return sheet;
}

// Writes into a document that the caller owns and must keep alive. Meant for one build call on an
// empty document, since build gives the title checkpoint index 0.
class Generator {
public:
    explicit Generator(Document& doc) : doc_(doc) {}

    void build(size_t characters) {
        doc_.checkpoints.push_back(u"dau_trang");
        doc_.appendText(u"PHẦN MỀM KẾ TOÁN HCSN JOV 10.0", kTitle, kCentered, true);
        doc_.setCheckpoint(doc_.items.size() - 1, 0);
        doc_.appendText(u"Giới thiệu đĩa cài đặt", kSmall, kCentered, true);
        addPicture();
        int section = 0;
        // The length is tested between sections, so the text overshoots by up to a section, and a
        // target the title already meets gives no section and no table. At most one picture is
        // added per section: if the first section passes a target of 1000, the loop ends with two
        // pictures, not kPictures.
        while (doc_.text.size() < characters) {
            addSection(section);
            if (section == 0) addTable();
            // The remaining pictures at a quarter, half and three quarters of the text.
            if (pictures_ < kPictures && doc_.text.size() * kPictures >= characters * size_t(pictures_)) addPicture();
            ++section;
        }
        doc_.appendText(u"© 2026 JOV. Tài liệu này đi kèm đĩa cài đặt.", kSmall, kLeft, true);
    }

private:
    // Joins the words with single spaces and leaves none at the end, so callers add their own
    // separator. Each word costs one draw.
    std::u16string words(int count) {
        std::u16string out;
        for (int i = 0; i < count; ++i) {
            if (i) out += u' ';
            out += kWords[random_() % kWords.size()];
        }
        return out;
    }

    static std::u16string number(size_t value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }

    // Both ends are included and low must not exceed high: between(3, 12) takes a draw modulo 10
    // and adds 3. The mt19937 sequence is fixed by the standard, while the library's distributions
    // may give different numbers elsewhere, so the modulo keeps the document the same everywhere.
    int between(int low, int high) { return low + int(random_() % unsigned(high - low + 1)); }

    // A body sentence: mostly plain text, now and then a bold, italic, highlighted or code run or a link.
    void addSentence(int paraNo, bool newParagraph) {
        const int runs = between(1, 4);
        for (int r = 0; r < runs; ++r) {
            // Of the 16 outcomes, 0 and 1 give kBold, 2 to 5 give one style each and the other ten
            // give kBody.
            const unsigned pick = random_() % 16;
            // Drawn before the style is looked at, so a code run uses up the same draws although
            // it discards these words.
            std::u16string run = words(between(3, 12));
            if (r + 1 < runs) run += u' ';
            if (pick == 0 || pick == 1) {
                doc_.appendText(run, kBold, paraNo, newParagraph);
            } else if (pick == 2) {
                doc_.appendText(run, kItalic, paraNo, newParagraph);
            } else if (pick == 3) {
                doc_.appendText(run, kHighlight, paraNo, newParagraph);
            } else if (pick == 4) {
                doc_.appendText(u"setupjov10.exe ", kCode, paraNo, newParagraph);
            } else if (pick == 5) {
                // The size is read before the push, so the number in the target equals its index:
                // the first link gets 0 in both places.
                doc_.linkTargets.push_back(u"https://jov.example.vn/hotro/muc-" + number(doc_.linkTargets.size()));
                doc_.appendText(run, kLink, paraNo, newParagraph, int(doc_.linkTargets.size() - 1));
            } else {
                doc_.appendText(run, kBody, paraNo, newParagraph);
            }
            // Just the first run may open a paragraph; the later runs and the closing full stop
            // continue it.
            newParagraph = false;
        }
        doc_.appendText(u". ", kBody, paraNo, false);
    }

    void addParagraph() {
        const int sentences = between(2, 6);
        for (int s = 0; s < sentences; ++s) addSentence(kJustified, s == 0);
    }

    void addList(int listNo, int entries) {
        for (int i = 0; i < entries; ++i) {
            // The marker's text is worked out here, and every list starts again at 1: entry i = 0
            // gives "1." and the value 1 in the marker below.
            std::u16string marker = listNo == kBullets ? u"\u2022" : number(size_t(i) + 1) + u".";
            doc_.appendMarker({listNo, 0, i + 1}, marker, kBody, kListPara, true);
            // The marker has already opened the paragraph, so the sentence must not start another.
            addSentence(kListPara, false);
        }
    }

    void addSection(int section) {
        doc_.checkpoints.push_back(u"muc_" + number(size_t(section)));
        doc_.appendText(words(between(2, 6)), kHeading, kHeadingPara, true);
        // The checkpoint goes on the heading just appended. Section 0 gets index 1, because build
        // took 0 for the title.
        doc_.setCheckpoint(doc_.items.size() - 1, int(doc_.checkpoints.size() - 1));
        for (int p = 0; p < kParagraphsPerSection; ++p) {
            addParagraph();
            // The lists follow the second and fourth of the six paragraphs, with three to five
            // entries each.
            if (p == 1) addList(kBullets, between(3, 5));
            if (p == 3) addList(kNumbers, between(3, 5));
        }
        // Sections count from 0, so the rule closes sections 9, 19, 29 and so on.
        if (section % 10 == 9) doc_.appendItem(ItemKind::Break, -1, kLeft, true);
    }

    // Stand-in bytes behind a PNG signature: the writers copy pictures without decoding them.
    void addPicture() {
        Picture picture;
        picture.format = PictureFormat::Png;
        // The eight signature bytes count towards kPictureBytes, so 24576 - 8 = 24568 random bytes
        // follow.
        picture.data = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
        while (picture.data.size() < size_t(kPictureBytes)) picture.data.push_back(uint8_t(random_()));
        picture.widthPx = 320;
        picture.heightPx = 180;
        doc_.pictures.push_back(std::move(picture));
        doc_.appendItem(ItemKind::Picture, -1, kCentered, true, int32_t(doc_.pictures.size() - 1));
        ++pictures_;
    }

    // The cell owns a document of its own, so its text does not count towards the length that
    // build tests. Its style numbers refer to the same sheet as the main text.
    static TableCell cell(std::u16string_view text, int styleNo, int widthPx) {
        TableCell c;
        c.content = std::make_unique<Document>();
        c.content->appendText(text, styleNo, kCellPara, true);
        c.widthPx = widthPx;
        c.borders.fill({CellBorderKind::Single, 1, Color::fromRgb(0x808080)});
        return c;
    }

    void addTable() {
        Table table;
        table.cellPadding = 6;
        table.borderWidth = 1;
        // Row 0 is the head and makes no draws, which leaves 39 random rows. The three columns are
        // 150 + 230 + 90 = 470 pixels wide in every row.
        for (int r = 0; r < kTableRows; ++r) {
            TableRow row;
            const bool head = r == 0;
            // Both arms become a temporary string that lives until the full statement ends, so the
            // view passed to cell stays valid during the call.
            row.cells.push_back(cell(head ? u"Thành phần" : words(between(1, 3)), head ? kCellHead : kBold, 150));
            row.cells.push_back(cell(head ? u"Yêu cầu" : words(between(3, 10)), head ? kCellHead : kBody, 230));
            row.cells.push_back(cell(head ? u"Ghi chú" : words(between(1, 4)), head ? kCellHead : kSmall, 90));
            if (head)
                for (TableCell& c : row.cells) c.background = Color::fromRgb(0xDDE3FA);
            table.rows.push_back(std::move(row));
        }
        doc_.tables.push_back(std::move(table));
        doc_.appendItem(ItemKind::Table, -1, kLeft, true, int32_t(doc_.tables.size() - 1));
    }

    Document& doc_;
    std::mt19937 random_{20261216};
    // Pictures added so far; it also selects the next threshold in build, so addPicture must raise
    // it every time.
    int pictures_ = 0;
};

}  // namespace

// The generator is a temporary that refers to doc, which is already constructed when the body
// runs.
FormattedDocument::FormattedDocument(size_t characters) : sheet(introductionSheet()) {
    Generator(doc).build(characters);
}

}  // namespace jov::richtext::bench
