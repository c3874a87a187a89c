/*
 * Turns a range of a rich text document into RTF, sent to a byte sink or returned as one
 * zero-terminated string. The body comes first: a walk over the range's pieces, recursing into
 * table cells and notes, appends to a single string and hands out font, colour and list numbers as
 * it meets them. The header is composed afterwards, because its tables list what those numbers
 * stand for, and goes out ahead of the body. So the body must be written before either finishing
 * call, and each conversion takes a fresh builder.
 */
#include "richtext/rtf/rtf_writer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "richtext/picture/bitmap_file.h"
#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext {

namespace {

using namespace rtf;

constexpr int kDefaultCellWidth = 96;  // pixels, for a cell without a width of its own
constexpr char kHexDigits[] = "0123456789abcdef";  // lower case, as Word writes them

// A quoted argument of a field instruction: backslashes and quotes escaped with a backslash.
std::u16string fieldArgument(std::u16string_view value) {
    std::u16string escaped;
    for (char16_t unit : value) {
        if (unit == u'\\' || unit == u'"') escaped += u'\\';
        escaped += unit;
    }
    return escaped;
}

// Good for one conversion: the finishing calls close body_ and send it off or move it away.
// Numbers from fontNo, colorNo and listNo are already in the body text as digits, so the tables
// may only be appended to; reordering or removing an entry would make that text point at the wrong
// one.
class RtfBuilder {
public:
    RtfBuilder(const StyleSheet& sheet, const ColorResolver* colors) : sheet_(sheet), colors_(colors) {}

    void writeBody(const Document& document, const DocumentRange& range) {
        body_.reserve(expectedBodySize(document, range));
        // Called for its side effect: the first text style's font is registered before anything
        // else and so gets number 0, the one \deff0 in the header names as the default.
        if (sheet_.textCount() > 0) fontNo(sheet_.text(0).fontName, sheet_.text(0).charset);
        writeDocument(document, range, 0, 0);
        // The trailing checkpoint belongs to no item, so writeDocument cannot emit it; it is
        // written only when the range runs to the document's end.
        if (reachesEnd(document, range) && document.trailingCheckpoint >= 0) {
            writeBookmark(document, document.trailingCheckpoint);
        }
    }

    void finish(ByteSink& sink) {
        const std::string head = header();
        sink.write(head.data(), head.size());
        // Closes the group that the header opens with "{\rtf1"; the body's own groups are balanced
        // by now.
        body_ += "}";
        sink.write(body_.data(), body_.size());
    }

    // The whole RTF and a zero byte in one string: the header goes in front of the body in place.
    std::string finishWithZero() {
        body_ += "}";
        // This zero is part of the string and counted by size(), unlike the terminator std::string
        // keeps for itself.
        body_ += '\0';
        body_.insert(0, header());
        return std::move(body_);
    }

private:
    // Room for the body: text a little over twice its units (escapes for letters outside ASCII),
    // formatting per item, pictures in hex. Reserving it saves copying a large body as it grows.
    static size_t expectedBodySize(const Document& document, const DocumentRange& range) {
        const RangeContent content = contentOf(document, range);
        // An estimate only; if it falls short the string just grows. For 1000 text units in 10
        // pieces without pictures it gives 4096 + 2500 + 480 = 7076. The factor 33/16 covers two
        // hex digits a byte plus a line break every 64 bytes: 64 bytes take 130 characters, and
        // 132 are reserved.
        return 4096 + content.textUnits * 5 / 2 + content.pieces * 48 + content.pictureBytes * 33 / 16;
    }

    std::string header() {
        std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        // With no font registered, \deff0 would refer to an entry that does not exist.
        if (fonts_.empty()) fonts_.push_back({u"Arial", 0});
        for (size_t i = 0; i < fonts_.size(); ++i) {
            const auto& [name, charset] = fonts_[i];
            head += "{\\f" + std::to_string(i) + (charset == kSymbolCharset ? "\\ftech" : "\\fnil") +
                    "\\fcharset" + std::to_string(charset) + " ";
            appendText(head, name);
            head += ";}";
        }
        // The lone semicolon is entry 0, the automatic colour, so colorTable_[0] becomes colour 1.
        head += "}\r\n{\\colortbl;";
        for (uint32_t rgb : colorTable_) {
            head += "\\red" + std::to_string((rgb >> 16) & 0xFF) + "\\green" + std::to_string((rgb >> 8) & 0xFF) +
                    "\\blue" + std::to_string(rgb & 0xFF) + ";";
        }
        head += "}\r\n";
        writeListTables(head);
        head += "\\viewkind4\r\n";
        return head;
    }

    // --- tables of the header ---

    int fontNo(const std::u16string& name, int charset) {
        // The key is only a hash, so different fonts may share a bucket; name and character set
        // are compared in full before a number is reused.
        std::vector<int>& alike = fontIndex_[std::hash<std::u16string>{}(name) * 31 + size_t(charset)];
        for (int no : alike) {
            if (fonts_[no].first == name && fonts_[no].second == charset) return no;
        }
        alike.push_back(int(fonts_.size()));
        fonts_.emplace_back(name, charset);
        return alike.back();
    }

    // Gives equal RGB values one entry, whether they came from a literal or a system colour. A
    // colour of kind None would come out as black, so callers test isNone() first.
    int colorNo(Color color) {
        uint32_t rgb = 0;
        if (color.kind == Color::Kind::Rgb) rgb = color.rgb;
        else if (color.kind == Color::Kind::System) rgb = colors_ ? colors_->systemColor(color.system) : defaultSystemColor(color.system);
        // Numbers are one above the index in colorTable_, leaving 0 for automatic: the first
        // colour gets 1, a second different one 2, and the first again 1.
        auto [slot, inserted] = colorIndex_.try_emplace(rgb, int(colorTable_.size()) + 1);
        if (inserted) colorTable_.push_back(rgb);
        return slot->second;
    }

    // Text colour: window text is the reader's automatic colour (0).
    int textColorNo(Color color) {
        if (color.isNone() || (color.kind == Color::Kind::System && color.system == SystemColor::WindowText)) return 0;
        return colorNo(color);
    }

    // Maps a style sheet's list number to a dense one starting at 1, in order of first use. If
    // list 7 is met first it becomes 1 and lists_[0] holds 7; the list tables rebuild the same
    // number as i + 1.
    int listNo(int sheetListNo) {
        auto [slot, inserted] = listIndex_.try_emplace(sheetListNo, int(lists_.size()) + 1);
        if (inserted) lists_.push_back(sheetListNo);
        return slot->second;
    }

    void writeListTables(std::string& head) {
        if (lists_.empty()) return;
        head += "{\\*\\listtable";
        for (size_t i = 0; i < lists_.size(); ++i) {
            const ListStyle& list = sheet_.list(lists_[i]);
            head += "{\\list\\listtemplateid" + std::to_string(i + 1);
            if (list.levels.size() <= 1) head += "\\listsimple";
            for (const ListLevel& level : list.levels) writeListLevel(head, level);
            head += "\\listid" + std::to_string(i + 1) + "}\r\n";
        }
        head += "}{\\*\\listoverridetable";
        // Paragraphs refer to a list through an override (\ls), not directly. One override per
        // list under the same number lets listNo's result serve for both \ls and \listid.
        for (size_t i = 0; i < lists_.size(); ++i) {
            head += "{\\listoverride\\listid" + std::to_string(i + 1) + "\\listoverridecount0\\ls" +
                    std::to_string(i + 1) + "}";
        }
        head += "}\r\n";
    }

    void writeListLevel(std::string& head, const ListLevel& level) {
        const int nfc = numberFormatCode(level.type);
        head += "{\\listlevel\\levelnfc" + std::to_string(nfc) + "\\levelnfcn" + std::to_string(nfc) +
                "\\leveljc" + std::to_string(markerAlignmentCode(level.markerAlignment)) + "\\levelfollow0\\levelstartat" +
                std::to_string(level.startFrom);
        // Level text: a length byte, then the text with each "%N" as the placeholder byte N.
        std::string text, numbers;
        int length = 0;
        const std::u16string& format = level.formatString;
        for (size_t i = 0; i < format.size(); ++i) {
            // Only % followed by 0 to 8 is a placeholder, one digit for each of RTF's nine list
            // levels. A % at the end or before anything else stays ordinary text.
            if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] >= u'0' && format[i + 1] <= u'8') {
                text += hexByte(format[i + 1] - u'0');
                // \levelnumbers holds the 1-based positions of the placeholders in the level text.
                // For "%0.%1" the length runs 0, 1, 2 before each element, so the positions are 1
                // and 3, and the text is written as \'03\'00.\'01.
                numbers += hexByte(length + 1);
                ++i;
            } else {
                appendText(text, format.substr(i, 1));
            }
            ++length;
        }
        head += "{\\leveltext" + hexByte(length) + text + ";}{\\levelnumbers" + numbers + ";}";
        head += "\\f" + std::to_string(fontNo(level.fontName, level.fontCharset)) + "\\fs" +
                std::to_string(level.fontSizeDouble);
        if (level.fontStyle & kBold) head += "\\b";
        if (level.fontStyle & kItalic) head += "\\i";
        const int color = textColorNo(level.fontColor);
        if (color) head += "\\cf" + std::to_string(color);
        // \fi is relative to \li, so a marker standing left of the text gives a negative value:
        // marker at 24 and text at 48 pixels make a first line indent of -24 pixels, in twips.
        head += "\\fi" + std::to_string((level.markerIndent - level.leftIndent) * kTwipsPerPixel) + "\\li" +
                std::to_string(level.leftIndent * kTwipsPerPixel) + "}";
    }

    // --- output helpers ---

    // \'hh: a byte by its code, in lower-case hex.
    static void appendHexByte(std::string& out, int value) {
        // The array has no terminating zero, hence the explicit length in append. 0xE9 becomes
        // \'e9.
        const char escape[4] = {'\\', '\'', kHexDigits[(value >> 4) & 0xF], kHexDigits[value & 0xF]};
        out.append(escape, sizeof escape);
    }
    static std::string hexByte(int value) {
        std::string out;
        appendHexByte(out, value);
        return out;
    }

    static void appendNumber(std::string& out, long long value) {
        // The longest long long takes 20 characters with its sign, so to_chars cannot run out of
        // room and its error code needs no check.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, size_t(end - digits));
    }

    void word(const char* name) { body_ += name; }
    void word(std::string_view name) { body_ += name; }
    // A word and its parameter; the literals' overload keeps each call of the many small.
    void word(const char* name, long long value) {
        word(name);
        appendNumber(body_, value);
    }
    void word(std::string_view name, long long value) {
        word(name);
        appendNumber(body_, value);
    }

    // Escapes text for RTF: ASCII as is, the rest as \uN with a one-byte fallback.
    static void appendText(std::string& out, std::u16string_view text) {
        for (size_t i = 0; i < text.size();) {
            // Runs of printable ASCII other than \ { } go out as they are, in one piece.
            size_t plain = i;
            while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x80 && text[plain] != u'\\' &&
                   text[plain] != u'{' && text[plain] != u'}')
                ++plain;
            if (plain > i) {
                const size_t at = out.size();
                out.resize(at + (plain - i));
                for (size_t k = i; k < plain; ++k) out[at + (k - i)] = char(text[k]);
                i = plain;
                continue;
            }
            const char16_t unit = text[i++];
            switch (unit) {
            case u'\\': out += "\\\\"; continue;
            case u'{': out += "\\{"; continue;
            case u'}': out += "\\}"; continue;
            case u'\t': out += "\\tab "; continue;
            case u'\n': case u'\r': case u'\u2028': out += "\\line "; continue;
            case u'\u00A0': out += "\\~"; continue;
            case u'\u00AD': out += "\\-"; continue;
            case u'\u2011': out += "\\_"; continue;
            default: break;
            }
            // Tab and line breaks were handled above; the remaining control characters are
            // dropped.
            if (unit < 0x20) continue;
            out += "\\u";
            appendNumber(out, int16_t(unit));
            // The fallback for readers without Unicode: Latin-1 letters and the symbol fonts' private-use
            // characters are the same byte in 1252 and in a symbol font; anything else is '?'.
            if (unit >= 0xA0 && unit <= 0xFF) appendHexByte(out, unit);
            else if (unit >= 0xF020 && unit <= 0xF0FF) appendHexByte(out, unit & 0xFF);
            else out += '?';
        }
    }

    void text(std::u16string_view value) { appendText(body_, value); }

    // --- content ---

    // The font table number of a text style's font, looked up once per style.
    int styleFontNo(int styleNo) {
        if (styleFonts_.empty()) styleFonts_.assign(size_t(sheet_.textCount()), -1);
        int& no = styleFonts_[size_t(styleNo)];
        if (no < 0) no = fontNo(sheet_.text(styleNo).fontName, sheet_.text(styleNo).charset);
        return no;
    }

    // Writes only what differs from plain text and never switches anything off, so it depends on
    // the caller having opened a group whose closing brace ends the formatting. An unknown style
    // number writes nothing.
    void writeCharProps(int styleNo) {
        if (styleNo < 0 || styleNo >= sheet_.textCount()) return;
        const TextStyle& style = sheet_.text(styleNo);
        word("\\f", styleFontNo(styleNo));
        word("\\fs", style.sizeDouble);
        if (style.style & kBold) word("\\b");
        if (style.style & kItalic) word("\\i");
        if (style.style & kUnderline) word("\\ul");
        if (style.style & kStrikeOut) word("\\strike");
        if (int color = textColorNo(style.color)) word("\\cf", color);
        // The background is given twice, as character shading and as the plain background word,
        // since readers differ in which one they follow.
        if (!style.backColor.isNone()) {
            const int back = colorNo(style.backColor);
            word("\\chcbpat", back);
            word("\\cb", back);
        }
        // The two exclude each other; superscript wins if both flags are set.
        if (style.styleEx & kSuperscript) word("\\super");
        else if (style.styleEx & kSubscript) word("\\sub");
        if (style.vShift != 0) {
            word(style.vShift > 0 ? "\\up" : "\\dn", raiseHalfPoints(style.vShift, style.sizeDouble));
        }
        if (style.charScale != 100) word("\\charscalex", style.charScale);
        if (style.charSpacing != 0) word("\\expndtw", style.charSpacing * kTwipsPerPixel);
        // The space ends the last control word and is swallowed by the reader. Without it, text
        // starting with a digit would join the parameter: \fs24 before "7" would read as \fs247.
        body_ += ' ';
    }

    // The order matters: style, width and colour apply to the side named last. \brdrw takes at
    // most 75 twips, so thicker borders are cut to that.
    void writeBorderSide(std::string_view side, const ParaBorder& border) {
        word(side);
        word(wordOf(kBorderWords, border.style));
        word("\\brdrw", std::min(border.width * kTwipsPerPixel, 75));
        borderColor(border.color);
    }

    // Border colours: window text is what a reader assumes without one.
    void borderColor(Color color) {
        if (int no = textColorNo(color)) word("\\brdrcf", no);
    }

    // `depth` here is the table nesting level (callers pass tableLevel), not the recursion depth:
    // 0 outside tables, 1 in a cell, 2 or more in a nested table's cell. `first` is the item that
    // opens the paragraph, and it alone decides the paragraph's style, list and page break.
    void writeParaProps(const Document& document, const Item& first, int depth) {
        // Resets to default paragraph formatting. RTF otherwise carries the previous paragraph's
        // properties over, and the code below leaves out values that equal the defaults.
        word("\\pard");
        if (depth >= 1) word("\\intbl");
        if (depth >= 2) word("\\itap", depth);
        if (first.pageBreakBefore()) word("\\pagebb");
        // A rule across the text area has no RTF item: an empty paragraph with a bottom border.
        if (first.kind == ItemKind::Break) {
            word("\\brdrb\\brdrs\\brdrw", kTwipsPerPixel);
            word("\\brsp20");
        }
        if (first.kind == ItemKind::ListMarker && first.payload >= 0 && size_t(first.payload) < document.markers.size()) {
            const ListMarkerInfo& marker = document.markers[size_t(first.payload)];
            if (marker.listNo >= 0 && marker.listNo < sheet_.listCount()) {
                // Using the list here is what registers it for the header's list tables.
                word("\\ls", listNo(marker.listNo));
                word("\\ilvl", marker.level);
            }
        }
        if (first.paraNo >= 0 && first.paraNo < sheet_.paraCount()) {
            const ParaStyle& para = sheet_.para(first.paraNo);
            if (para.alignment != Alignment::Left) word(wordOf(kAlignmentWords, para.alignment));
            if (para.firstIndent) word("\\fi", para.firstIndent * kTwipsPerPixel);
            if (para.leftIndent) word("\\li", para.leftIndent * kTwipsPerPixel);
            if (para.rightIndent) word("\\ri", para.rightIndent * kTwipsPerPixel);
            if (para.spaceBefore) word("\\sb", para.spaceBefore * kTwipsPerPixel);
            if (para.spaceAfter) word("\\sa", para.spaceAfter * kTwipsPerPixel);
            switch (para.lineSpacingType) {
            case LineSpacingType::Percent:
                if (para.lineSpacing != 100) {
                    word("\\sl", lineSpacingSl(para.lineSpacing));
                    word("\\slmult1");
                }
                break;
            case LineSpacingType::AtLeast:
                word("\\sl", para.lineSpacing * kTwipsPerPixel);
                word("\\slmult0");
                break;
            case LineSpacingType::Exactly:
                // A negative \sl means an exact height, a positive one a minimum; the sign is all
                // that separates this case from AtLeast.
                word("\\sl", -para.lineSpacing * kTwipsPerPixel);
                word("\\slmult0");
                break;
            case LineSpacingType::Space:
                break;  // no RTF equivalent
            }
            if (para.options & kKeepLinesTogether) word("\\keep");
            if (para.options & kKeepWithNext) word("\\keepn");
            for (const TabStop& tab : para.tabs) {
                // \tx completes a tab stop, so its alignment and leader have to come before it.
                // Only a leader of a single character can be looked up as an RTF word; others are
                // left out.
                word(wordOf(kTabAlignWords, tab.align));
                if (tab.leader.size() == 1) word(wordOf(kTabLeaderWords, tab.leader[0]));
                word("\\tx", tab.position * kTwipsPerPixel);
            }
            const ParaBorder& border = para.border;
            if (border.style != BorderStyle::None) {
                // Indexed by side number below, so the entries must stay in the order left, top,
                // right, bottom although the borders are written top first.
                const std::pair<bool, int> sides[] = {  // by CellSide
                    {border.visibleSides.left, border.offsets.left}, {border.visibleSides.top, border.offsets.top},
                    {border.visibleSides.right, border.offsets.right},
                    {border.visibleSides.bottom, border.offsets.bottom}};
                for (const int side : {kCellTop, kCellLeft, kCellBottom, kCellRight}) {
                    const auto [visible, offset] = sides[side];
                    if (!visible) continue;
                    writeBorderSide(wordOf(kParaBorderSides, sideBit(side)), border);
                    word("\\brsp", offset * kTwipsPerPixel);
                }
            }
            if (!para.background.color.isNone()) word("\\cbpat", colorNo(para.background.color));
        }
        body_ += ' ';
    }

    // Start and end stand side by side, so the bookmark marks a position rather than a stretch of
    // text. Numbers out of range, such as the negative one for no checkpoint, write nothing, which
    // lets callers pass checkpointOn's result unchecked.
    void writeBookmark(const Document& document, int checkpointNo) {
        if (checkpointNo < 0 || size_t(checkpointNo) >= document.checkpoints.size()) return;
        const std::u16string& name = document.checkpoints[size_t(checkpointNo)];
        body_ += "{\\*\\bkmkstart ";
        text(name);
        body_ += "}{\\*\\bkmkend ";
        text(name);
        body_ += "}";
    }

    void writePicture(const Picture& entry) {
        const Picture& picture = pictureShown(entry, sheet_.invalidPicture, invalidPicture_);
        std::string_view data(reinterpret_cast<const char*>(picture.data.data()), picture.data.size());
        body_ += "{\\pict";
        word(pictureWord(picture.format));
        // RTF carries a bitmap without its 14-byte file header.
        const bool bitmap = picture.format == PictureFormat::Bmp || picture.format == PictureFormat::Invalid;
        // The header is removed only if its "BM" signature is there, so bitmap data that already
        // lacks it keeps all its bytes.
        if (bitmap && data.size() > 14 && data.substr(0, 2) == "BM") data.remove_prefix(14);
        word("\\picw", picture.widthPx);
        word("\\pich", picture.heightPx);
        word("\\picwgoal", picture.widthPx * kTwipsPerPixel);
        word("\\pichgoal", picture.heightPx * kTwipsPerPixel);
        body_.reserve(body_.size() + data.size() * 2 + data.size() / 64 + 8);
        for (size_t i = 0; i < data.size(); ++i) {
            // Also true for the first byte, and needed there: the line break separates the number
            // after \pichgoal from the hex digits, which would otherwise be read as part of it.
            if (i % 64 == 0) body_ += "\r\n";
            const auto byte = static_cast<unsigned char>(data[i]);
            body_ += kHexDigits[byte >> 4];
            body_ += kHexDigits[byte & 0xF];
        }
        body_ += "}";
    }

    void writeListMarker(const Document& document, const Item& item) {
        if (item.payload < 0 || size_t(item.payload) >= document.markers.size()) return;
        const ListMarkerInfo& marker = document.markers[size_t(item.payload)];
        // \listtext holds the marker as plain text for readers without list support; those that
        // know \ls skip the group and build the marker from the list table.
        body_ += "{\\listtext";
        if (item.styleNo >= 0) {
            writeCharProps(item.styleNo);
        } else if (marker.listNo >= 0 && marker.listNo < sheet_.listCount() && marker.level >= 0 &&
                   size_t(marker.level) < sheet_.list(marker.listNo).levels.size()) {
            const ListLevel& level = sheet_.list(marker.listNo).levels[size_t(marker.level)];
            word("\\f", fontNo(level.fontName, level.fontCharset));
            word("\\fs", level.fontSizeDouble);
            body_ += ' ';
        } else {
            body_ += ' ';
        }
        text(document.markerText(item));
        body_ += "\\tab}";
    }

    // Writes the reference mark in its own formatting, then the note as a group right behind it,
    // which is where RTF anchors a footnote.
    void writeNote(const Document& document, const Item& item, int depth) {
        body_ += '{';
        writeCharProps(item.styleNo);
        text(document.textOf(item));
        body_ += '}';
        if (item.payload < 0 || size_t(item.payload) >= document.notes.size()) return;
        const Note& note = document.notes[size_t(item.payload)];
        body_ += note.kind == NoteKind::Endnote ? "{\\footnote\\ftnalt " : "{\\footnote ";
        // The note is a text flow of its own, so its table level restarts at 0 even if the
        // reference sits in a cell, while the depth keeps counting to bound the recursion. Too
        // deep a note stays empty. The closing brace ends its last paragraph.
        if (note.content && depth < kMaxNesting)
            writeDocument(*note.content, DocumentRange::whole(*note.content), 0, depth + 1);
        body_ += "}";
    }

    // Writes row properties, then one definition per cell. \cellx completes a cell, so merge
    // flags, borders, padding and shading must all come before it.
    void writeRowDefinition(const Table& table, const TableRow& row) {
        word("\\trowd");
        word("\\trgaph", table.cellPadding * kTwipsPerPixel);
        word("\\trleft", row.leftPx * kTwipsPerPixel);
        if (row.heightPx > 0) word("\\trrh", row.heightPx * kTwipsPerPixel);
        if (table.cellSpacing > 0) {
            word("\\trspdl", table.cellSpacing * kTwipsPerPixel);
            word("\\trspdfl3");
        }
        if (table.borderWidth > 0) {
            for (const int side : {kCellTop, kCellLeft, kCellBottom, kCellRight}) {
                word(wordOf(kRowBorderSides, side));
                word("\\brdrs\\brdrw", std::min(table.borderWidth * kTwipsPerPixel, 75));
                borderColor(table.borderColor);
            }
        }
        // \cellx takes the cell's right edge, not its width, so widths are summed from the row's
        // left edge. With leftPx 0 and cells of 100 and 0 pixels, the edges lie at 100 and 196
        // pixels, the second cell using the default of 96.
        long long right = row.leftPx * kTwipsPerPixel;
        for (const TableCell& cell : row.cells) {
            // A span of 0 marks a cell covered by the one above, a span over 1 the cell that
            // starts the merge; a span of 1 needs no word.
            if (cell.rowSpan == 0) word("\\clvmrg");
            else if (cell.rowSpan > 1) word("\\clvmgf");
            for (uint8_t side = 0; side < 4; ++side) {  // by CellSide
                const CellBorder& border = cell.borders[side];
                if (border.kind != CellBorderKind::None) {
                    word(wordOf(kCellBorderSides, side));
                    word(wordOf(kCellBorderWords, border.kind));
                    word("\\brdrw", std::min(border.width * kTwipsPerPixel, 75));
                    borderColor(border.color);
                }
                // Zero is a real padding and is written; a negative value means the cell has none
                // of its own.
                if (cell.paddingPx[side] >= 0) {
                    word(wordOf(kPaddingWords, PaddingWord{side}), cell.paddingPx[side] * kTwipsPerPixel);
                    word(wordOf(kPaddingWords, PaddingWord{side, true}), kPaddingUnitTwips);
                }
            }
            if (!cell.background.isNone()) word("\\clcbpat", colorNo(cell.background));
            right += (cell.widthPx > 0 ? cell.widthPx : kDefaultCellWidth) * kTwipsPerPixel;
            word("\\cellx", right);
        }
    }

    // `level` is the table's nesting level: 1 in the body, 2 in a cell of a table, ...; `depth` is
    // how deep the document holding it nests, its cells lying one below.
    void writeTable(const Table& table, int level, int depth) {
        for (const TableRow& row : table.rows) {
            // A row definition without any \cellx would describe no cell, so such rows are left
            // out.
            if (row.cells.empty()) continue;
            // An outer row is defined ahead of its cells, a nested one after them, inside
            // \nesttableprops.
            if (level == 1) {
                writeRowDefinition(table, row);
                body_ += "\r\n";
            }
            for (const TableCell& cell : row.cells) {
                // False when the cell has no content, lies too deep, or its document leaves no
                // paragraph open, as when it is empty or ends with a nested table. \cell must end
                // a paragraph, so an empty one is then supplied.
                const bool wroteParagraph = cell.content && depth < kMaxNesting &&
                    writeDocument(*cell.content, DocumentRange::whole(*cell.content), level, depth + 1);
                if (!wroteParagraph) {
                    word("\\pard\\intbl");
                    if (level >= 2) word("\\itap", level);
                    body_ += ' ';
                }
                word(level == 1 ? "\\cell " : "\\nestcell ");
            }
            if (level == 1) {
                word("\\row\r\n");
            } else {
                word("\\pard\\intbl\\itap", level);
                body_ += "{\\*\\nesttableprops ";
                writeRowDefinition(table, row);
                // Readers that do not know nested tables skip the \* group and take the \par in
                // \nonesttables instead, so each nested row still ends a line.
                body_ += "\\nestrow}{\\nonesttables\\par}\r\n";
            }
        }
    }

    // Writes the paragraphs of `range`; `tableLevel` is the nesting level of the table whose cell
    // holds the document (0 outside tables). The last paragraph is left open: the caller ends it
    // with \cell (or nothing at the end of the document). Returns whether a paragraph is open.
    bool writeDocument(const Document& document, const DocumentRange& range, int tableLevel, int depth) {
        bool paragraphOpen = false;
        int openLink = -1;
        // The two braces close \fldrslt and the \field around it. Resetting openLink makes this
        // harmless to call twice and lets the same link be opened again later.
        auto closeLink = [&] {
            if (openLink >= 0) body_ += "}}";
            openLink = -1;
        };
        for (const RangePiece& piece : piecesOf(document, range)) {
            const Item& item = document.items[piece.item];
            if (item.kind == ItemKind::Table) {
                // A table cannot stand inside a field or an open paragraph, so the link is closed
                // first, then the paragraph.
                closeLink();
                if (paragraphOpen) word("\\par\r\n");
                paragraphOpen = false;
                // The bookmark needs paragraph properties before it, but no \par follows and
                // paragraphOpen stays false, so no empty paragraph appears above the table.
                if (const int checkpointNo = document.checkpointOn(piece.item); checkpointNo >= 0) {
                    writeParaProps(document, item, tableLevel);
                    writeBookmark(document, checkpointNo);
                }
                if (item.payload >= 0 && size_t(item.payload) < document.tables.size() && depth < kMaxNesting) {
                    writeTable(document.tables[size_t(item.payload)], tableLevel + 1, depth);
                }
                continue;
            }
            // The second condition covers a range starting in the middle of a paragraph and
            // content that follows a table. \par is written when the next paragraph begins, not
            // when one ends, which is what leaves the last one open for the caller.
            if (item.startsParagraph() || !paragraphOpen) {
                closeLink();
                if (paragraphOpen) word("\\par\r\n");
                writeParaProps(document, item, tableLevel);
                paragraphOpen = true;
            }
            writeBookmark(document, document.checkpointOn(piece.item));
            // A link running over several paragraphs gets one field in each: starting a paragraph
            // closed it and set openLink to -1, so the comparison opens it anew.
            if (const int linkNo = document.linkOn(piece.item); linkNo != openLink) {
                closeLink();
                if (linkNo >= 0 && size_t(linkNo) < document.linkTargets.size()) {
                    body_ += "{\\field{\\*\\fldinst {HYPERLINK \"";
                    // Escaped twice on purpose, for the field instruction and then for RTF: C:\a
                    // becomes C:\\a and is written as C:\\\\a. The RTF reader undoes one layer and
                    // the field parser the other.
                    text(fieldArgument(document.linkTargets[size_t(linkNo)]));
                    body_ += "\"}}{\\fldrslt ";
                    openLink = linkNo;
                }
            }
            switch (item.kind) {
            case ItemKind::Text:
                body_ += '{';
                writeCharProps(item.styleNo);
                // A range may cut an item at either end; from and to are offsets into the item's
                // text, so 3 and 8 yield five units.
                text(document.textOf(item).substr(piece.from, piece.to - piece.from));
                body_ += '}';
                break;
            case ItemKind::Picture:
                if (item.payload >= 0 && size_t(item.payload) < document.pictures.size()) {
                    writePicture(document.pictures[size_t(item.payload)]);
                }
                break;
            case ItemKind::Break:
                break;  // its paragraph's bottom border (see writeParaProps)
            case ItemKind::ListMarker:
                writeListMarker(document, item);
                break;
            case ItemKind::NoteReference:
                writeNote(document, item, depth);
                break;
            // Handled before the switch; listed so that each kind has its case.
            case ItemKind::Table:
                break;
            }
        }
        closeLink();
        return paragraphOpen;
    }

    // Held by reference, so the style sheet must outlive the builder.
    const StyleSheet& sheet_;
    Picture invalidPicture_;  // the stand-in's bytes, made once a document
    // May be null; system colours then take their default values.
    const ColorResolver* colors_;
    std::string body_;
    // An entry's position is its \f number.
    std::vector<std::pair<std::u16string, int>> fonts_;
    // fonts_ entries by a hash of name and character set, as the style sheet finds its styles
    std::unordered_map<size_t, std::vector<int>> fontIndex_;
    std::vector<int> styleFonts_;  // by text style number; -1 until first used
    // The entry at index i is colour i + 1 in the RTF.
    std::vector<uint32_t> colorTable_;
    std::unordered_map<uint32_t, int> colorIndex_;
    // Style sheet list numbers in order of first use; the entry at index i is list i + 1 in the
    // RTF.
    std::vector<int> lists_;
    std::unordered_map<int, int> listIndex_;
};

}  // namespace

// The sink receives two writes, the header and then the body with its closing brace, and no zero
// byte. `colors` may be null.
void writeRtf(const Document& document, const DocumentRange& range, const StyleSheet& sheet, ByteSink& sink,
              const ColorResolver* colors) {
    RtfBuilder builder(sheet, colors);
    builder.writeBody(document, range);
    builder.finish(sink);
}

std::string rtfClipboardText(const Document& document, const DocumentRange& range, const StyleSheet& sheet,
                             const ColorResolver* colors) {
    RtfBuilder builder(sheet, colors);
    builder.writeBody(document, range);
    return builder.finishWithZero();
}

}  // namespace jov::richtext
