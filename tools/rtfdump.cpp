// rtfdump: reads an RTF file with the view's reader and reading settings onto a style sheet with
// the view's starting content, and prints the text (one line per paragraph, a line per table cell,
// UTF-8). With --styles it prints every item with its style numbers, then the styles the document
// appended to the sheet. A malformed document prints what was read and the fault on stderr; the
// exit status is non-zero only for usage errors. With --quiet it only reads (and reports a fault),
// so that measuring its memory measures the reader's. With --copies it prints the sizes of a copy
// of the whole document in each clipboard format.
//
//   rtfdump [--styles | --quiet | --copies] [--layout FILE] FILE.rtf
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "forms/layout_resource.h"
#include "intro/reading_properties.h"
#include "intro/style_sheet_content.h"
#include "richtext/encoding/symbol_fonts.h"
#include "richtext/encoding/system_code_page.h"
#include "richtext/rtf/rtf_reader.h"
#include "richtext/rtf/rtf_writer.h"
#include "richtext/rvf/rvf_writer.h"
#include "richtext/writers/byte_sink.h"
#include "richtext/writers/plain_text_writer.h"

#ifndef JOV_DEFAULT_LAYOUT
// The build can define its own layout path; this fallback is relative, so it resolves against the
// directory rtfdump is started in.
#define JOV_DEFAULT_LAYOUT "resources/jov80p.layout"
#endif

using namespace jov;
using namespace jov::richtext;

namespace {

// One buffer of the file's size, as the program's loader reads it (no copies in between).
bool readFile(const std::string& path, std::string& bytes) {
    // Opening at the end lets tellg give the size, so the buffer is sized once; seekg must then go
    // back to the start before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // tellg answers -1 when it fails, which would turn into a huge size in the cast below.
    if (size < 0) return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    // True only when all `size` bytes arrived; an empty file asks for zero bytes and succeeds.
    return bool(in.read(bytes.data(), size));
}

const char* kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Text: return "text";
    case ItemKind::Picture: return "picture";
    case ItemKind::Table: return "table";
    case ItemKind::Break: return "break";
    case ItemKind::ListMarker: return "marker";
    case ItemKind::NoteReference: return "note";
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new ItemKind is left out.
    return "?";
}

// What `text` in text style `styleNo` shows: symbol fonts' glyph codes as their characters.
std::string shownText(const StyleSheet& sheet, int styleNo, std::u16string_view text) {
    std::u16string shown;
    // A style number outside the sheet gives no style, and the text is then converted as for an
    // ordinary font instead of indexing past the styles.
    const TextStyle* style = styleNo >= 0 && styleNo < sheet.textCount() ? &sheet.text(styleNo) : nullptr;
    appendSymbolMeaning(style ? symbolFontOf(style->fontName, style->charset) : SymbolFont::None, text, shown);
    return utf16ToUtf8(shown);
}

// Text: a line per paragraph; a table puts each cell's paragraphs on lines of their own.
void printText(const Document& doc, const StyleSheet& sheet, std::string& out) {
    // True while `out` ends in a line that still lacks its newline. Newlines are written late,
    // when the next paragraph or table begins or the document ends: two paragraphs "A" and "B"
    // give "A", newline, "B", newline.
    bool lineOpen = false;
    for (const Item& item : doc.items) {
        if (item.startsParagraph() && lineOpen) {
            out += '\n';
            lineOpen = false;
        }
        switch (item.kind) {
        case ItemKind::Table:
            // A table ends the line before it even when its item doesn't start a paragraph, so
            // cell text is never glued to preceding text.
            if (lineOpen) out += '\n';
            lineOpen = false;
            for (const TableRow& row : doc.tables[size_t(item.payload)].rows)
                for (const TableCell& cell : row.cells) {
                    // The cell is printed into a string of its own so that an empty result can be
                    // told apart. It becomes a bare newline, and a 2 by 2 table therefore gives at
                    // least four lines.
                    std::string cellText;
                    printText(*cell.content, sheet, cellText);
                    out += cellText.empty() ? std::string("\n") : cellText;
                }
            // Skips the assignment after the switch: the cells have closed their own lines, so no
            // line is open after a table.
            continue;
        case ItemKind::ListMarker: {
            const ListMarkerInfo& marker = doc.markers[size_t(item.payload)];
            const std::vector<ListLevel>& levels = sheet.list(marker.listNo).levels;
            // The cast makes a negative level a huge number, so this one comparison rejects levels
            // on both sides of the range; the marker is then converted without a symbol font.
            const ListLevel* level = size_t(marker.level) < levels.size() ? &levels[size_t(marker.level)] : nullptr;
            std::u16string shown;
            appendSymbolMeaning(level ? symbolFontOf(level->fontName, level->fontCharset) : SymbolFont::None,
                                doc.markerText(item), shown);
            out += utf16ToUtf8(shown) + "\t";
            break;
        }
        case ItemKind::Picture:
            // Prints nothing but still leaves the line open below, so a paragraph holding just a
            // picture shows as an empty line.
            break;
        default:
            out += shownText(sheet, item.styleNo, doc.textOf(item));
        }
        lineOpen = true;
    }
    if (lineOpen) out += '\n';
}

// Prints one line per item and calls itself for the content of table cells and notes. `payload` is
// an index whose target depends on the item's kind: tables, markers, pictures or notes of the same
// document.
void printItems(const Document& doc, int indent) {
    std::string pad(size_t(indent) * 2, ' ');
    for (size_t i = 0; i < doc.items.size(); ++i) {
        const Item& item = doc.items[i];
        // Both alternatives of the paragraph mark take two columns, which keeps the kinds aligned.
        // The line stays open here; each case of the switch below must end it.
        std::printf("%s%s%s%s style %d para %d", pad.c_str(), item.startsParagraph() ? "¶ " : "  ",
                    item.pageBreakBefore() ? "[page] " : "", kindName(item.kind), item.styleNo, item.paraNo);
        // Links and checkpoints are looked up by the item's position in the document, not through
        // the item, and a negative number means there is none.
        if (const int linkNo = doc.linkOn(i); linkNo >= 0)
            std::printf(" link \"%s\"", utf16ToUtf8(doc.linkTargets[size_t(linkNo)]).c_str());
        if (const int checkpointNo = doc.checkpointOn(i); checkpointNo >= 0)
            std::printf(" checkpoint \"%s\"", utf16ToUtf8(doc.checkpoints[size_t(checkpointNo)]).c_str());
        switch (item.kind) {
        case ItemKind::Text: case ItemKind::NoteReference:
            // Prints the stored text as it is, without the symbol font conversion that printText
            // makes, so the codes in the document stay visible.
            std::printf(" \"%s\"\n", utf16ToUtf8(doc.textOf(item)).c_str());
            break;
        case ItemKind::ListMarker: {
            const ListMarkerInfo& marker = doc.markers[size_t(item.payload)];
            std::printf(" list %d level %d \"%s\"\n", marker.listNo, marker.level, utf16ToUtf8(doc.markerText(item)).c_str());
            break;
        }
        case ItemKind::Picture: {
            const Picture& picture = doc.pictures[size_t(item.payload)];
            // Indexed by the format's numeric value, so the names must stay in the order of the
            // enumeration and grow with it.
            static const char* kFormats[] = {"png", "jpeg", "bmp", "wmf", "emf", "invalid"};
            std::printf(" %s %dx%d, %zu bytes\n", kFormats[int(picture.format)], picture.widthPx, picture.heightPx,
                        picture.data.size());
            break;
        }
        case ItemKind::Table: {
            const Table& table = doc.tables[size_t(item.payload)];
            std::printf(" %zu rows\n", table.rows.size());
            for (size_t r = 0; r < table.rows.size(); ++r)
                for (size_t c = 0; c < table.rows[r].cells.size(); ++c) {
                    const TableCell& cell = table.rows[r].cells[c];
                    std::printf("%s  cell %zu,%zu width %d span %d\n", pad.c_str(), r, c, cell.widthPx, cell.rowSpan);
                    // Two levels deeper, four columns, because the cell's own heading already
                    // stands one level in from the table.
                    printItems(*cell.content, indent + 2);
                }
            break;
        }
        default: std::printf("\n");
        }
        // The note's content follows the line of its reference, which the switch has already
        // ended.
        if (item.kind == ItemKind::NoteReference) printItems(*doc.notes[size_t(item.payload)].content, indent + 2);
    }
    // This checkpoint belongs to no item, so the loop can't show it.
    if (doc.trailingCheckpoint >= 0)
        std::printf("%strailing checkpoint \"%s\"\n", pad.c_str(),
                    utf16ToUtf8(doc.checkpoints[size_t(doc.trailingCheckpoint)]).c_str());
}

// The longest result fits the buffer: "sys" with an 11-character int and the terminator takes 15
// bytes. Colours are padded to six digits, so 0xFF gives #0000FF.
std::string colorText(Color c) {
    char buffer[16];
    if (c.kind == Color::Kind::Rgb) std::snprintf(buffer, sizeof buffer, "#%06X", unsigned(c.rgb));
    else if (c.kind == Color::Kind::System) std::snprintf(buffer, sizeof buffer, "sys%d", int(c.system));
    else return "none";
    return buffer;
}

// The three numbers are the style counts from before the reading. Appended styles get the numbers
// from there on, so with 10 text styles before and 12 after, styles 10 and 11 are printed.
void printAppendedStyles(const StyleSheet& sheet, int texts, int paras, int lists) {
    for (int i = texts; i < sheet.textCount(); ++i) {
        const TextStyle& s = sheet.text(i);
        // Superscript wins when both bits are set.
        const char* script = s.styleEx & kSuperscript ? " super" : s.styleEx & kSubscript ? " sub" : "";
        // The size is kept in half points and printed undivided: 24 shows as 24/2pt, which is 12
        // points.
        std::printf("text style %d: %s %d/2pt style %d color %s back %s charset %d vshift %d%s%s\n", i,
                    utf16ToUtf8(s.fontName).c_str(), s.sizeDouble, s.style, colorText(s.color).c_str(),
                    colorText(s.backColor).c_str(), s.charset, s.vShift, script, s.jump ? " jump" : "");
    }
    for (int i = paras; i < sheet.paraCount(); ++i) {
        const ParaStyle& s = sheet.para(i);
        std::printf("para style %d: align %d first %d left %d right %d before %d after %d spacing %d/%d border %d tabs %zu\n",
                    i, int(s.alignment), s.firstIndent, s.leftIndent, s.rightIndent, s.spaceBefore, s.spaceAfter,
                    int(s.lineSpacingType), s.lineSpacing, int(s.border.style), s.tabs.size());
    }
    for (int i = lists; i < sheet.listCount(); ++i) {
        const ListStyle& s = sheet.list(i);
        std::printf("list style %d: id %lld, %zu levels", i, static_cast<long long>(s.lstId), s.levels.size());
        for (const ListLevel& level : s.levels)
            std::printf(" [type %d \"%s\" %s left %d]", int(level.type), utf16ToUtf8(level.formatString).c_str(),
                        utf16ToUtf8(level.fontName).c_str(), level.leftIndent);
        std::printf("\n");
    }
}

int usage() {
    std::fprintf(stderr, "usage: rtfdump [--styles | --quiet | --copies] [--layout FILE] FILE.rtf\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool styles = false, quiet = false, copies = false;
    std::string layoutPath = JOV_DEFAULT_LAYOUT, rtfPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--styles") styles = true;
        else if (arg == "--quiet") quiet = true;
        else if (arg == "--copies") copies = true;
        else if (arg == "--layout" && i + 1 < argc) layoutPath = argv[++i];
        else if (arg.starts_with("--") || !rtfPath.empty()) return usage();
        else rtfPath = arg;
    }
    // The three modes exclude each other; none of them given means plain text.
    if (rtfPath.empty() || int(styles) + int(quiet) + int(copies) > 1) return usage();

    std::string layout, rtf;
    if (!readFile(layoutPath, layout)) {
        std::fprintf(stderr, "rtfdump: cannot read the layout %s\n", layoutPath.c_str());
        return 2;
    }
    forms::LayoutObject root;
    // The error object converts to true when parsing failed, and carries the line and message for
    // the report.
    if (forms::LayoutError error = forms::parseLayout(layout, root)) {
        std::fprintf(stderr, "rtfdump: %s:%d: %s\n", layoutPath.c_str(), error.line, error.message.c_str());
        return 2;
    }
    StyleSheet sheet;
    const forms::LayoutObject* rvStyle = root.child("RVStyle1");
    const forms::LayoutObject* view = root.child("RichViewEdit1");
    if (!rvStyle || !view) {
        std::fprintf(stderr, "rtfdump: %s has no RVStyle1 or RichViewEdit1\n", layoutPath.c_str());
        return 2;
    }
    // These problems are only reported; the run goes on with what could be filled in.
    for (const std::string& problem : intro::fillStyleSheet(*rvStyle, sheet))
        std::fprintf(stderr, "rtfdump: %s: %s\n", layoutPath.c_str(), problem.c_str());
    ReadSettings settings = intro::readSettingsFrom(*view);
    if (!readFile(rtfPath, rtf)) {
        std::fprintf(stderr, "rtfdump: cannot read %s\n", rtfPath.c_str());
        return 2;
    }

    // Must be taken after the sheet has its starting content and before readRtf, which appends to
    // the same sheet; otherwise printAppendedStyles couldn't tell the document's styles from the
    // initial ones.
    const int texts = sheet.textCount(), paras = sheet.paraCount(), lists = sheet.listCount();
    Document doc;
    ReadResult result = readRtf(rtf, doc, sheet, settings, systemCodePageConverter());
    if (styles) {
        printItems(doc, 0);
        printAppendedStyles(sheet, texts, paras, lists);
    } else if (copies) {  // the sizes of a copy of everything, as the clipboard gets it
        // One range over the whole document serves all three formats, so the sizes are comparable.
        const DocumentRange all = DocumentRange::whole(doc);
        StringSink rtfCopy, rvfCopy;
        writeRtf(doc, all, sheet, rtfCopy);
        writeRvf(doc, all, sheet, rvfCopy);
        // The text's length is doubled to count bytes, at two per UTF-16 unit.
        std::printf("input %zu bytes, RTF copy %zu, clipboard block %zu, text %zu\n", rtf.size(), rtfCopy.bytes.size(),
                    rvfCopy.bytes.size(), plainText(doc, all).size() * 2);
    } else if (!quiet) {
        std::string out;
        printText(doc, sheet, out);
        // Written by length, so a zero character in the text doesn't cut the output short.
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    // Checked after the output in each mode, so what was read before the fault is still printed
    // and the exit status stays 0.
    if (!result.ok())
        std::fprintf(stderr, "rtfdump: %s: %s at byte %zu\n", rtfPath.c_str(), readStatusName(result.status),
                     result.offset);
    return 0;
}
