/*
 * Generates RTF text in memory, one kind of content per call and about as large as asked, for a
 * reader to be run on. A request makes a SampleWriter: its constructor writes the common header
 * and whatever tables or row definition the kind needs, then take() appends one small unit after
 * another until the size is reached and closes the open groups. Words, formats and counts come
 * from a generator with a fixed seed, so one build gives the same text for the same kind and size
 * on each call. Two further functions turn kinds into names and names back into kinds.
 */
#include "bench/samples/rtf_samples.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace jov::bench {

namespace {

// Fonts and colours as a word processor writes them; font 1 has the Vietnamese character set, so
// text switched to it decodes through code page 1258.
constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1066\\uc1\n"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset163 Tahoma;}"
    "{\\f2\\froman\\fcharset0 Times New Roman;}{\\f3\\fmodern\\fcharset0 Courier New;}}\n"
    "{\\colortbl;\\red0\\green0\\blue128;\\red0\\green0\\blue255;\\red0\\green128\\blue0;\\red192\\green0\\blue0;}\n"
    "\\viewkind4\\pard\\f0\\fs20\n";

// Accented words in the two forms documents carry them: a code page byte and a Unicode escape.
constexpr std::string_view kAccentedWords[] = {"caf\\'e9", "na\\'efve", "k\\u7871?", "to\\u225?n",
                                               "vi\\u7879?c", "\\'c9cole"};

// The smallest pictures of each kind the reader checks, as their \pict groups give them: the kind
// words and the data.
struct SamplePicture {
    // Control words that follow \pict. For the bitmap and the WMF they also carry \picw and \pich;
    // for the other kinds the dimensions stand in the data alone.
    std::string words;
    // Raw bytes, zeros included, so the length must come from size() and not from a terminator.
    std::string data;
};

// Appends the most significant byte first, as PNG stores its integers: 13 becomes 00 00 00 0D.
void putBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}

// A chunk is length, type, data and CRC. The length counts the data alone, so IEND with no data
// has length 0 and still takes 12 bytes.
std::string pngChunk(std::string_view type, std::string_view data) {
    std::string chunk;
    putBe32(chunk, uint32_t(data.size()));
    chunk.append(type).append(data);
    uint32_t crc = 0xFFFFFFFFu;
    // The CRC covers type and data but not the length, hence the start at 4. It is appended after
    // the loop, so it does not take part in its own sum.
    for (size_t i = 4; i < chunk.size(); ++i) {
        crc ^= uint8_t(chunk[i]);
        // The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, which
        // applies the polynomial without a branch.
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    putBe32(chunk, ~crc);
    return chunk;
}

// Takes ints so that values above 127, such as 0x89, can be listed without a narrowing error.
// Appending one char at a time keeps zero bytes, which a string literal read as a C string would
// cut off.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += char(v);
    return out;
}

// Built once, on first use. The order is a contract with take(), which picks PNG, BMP, WMF, EMF
// and JPEG by the indexes 0 to 4; a new picture belongs at the end.
const std::vector<SamplePicture>& samplePictures() {
    static const std::vector<SamplePicture> pictures = [] {
        std::string png = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
        png += pngChunk("IHDR", bytes({0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
        png += pngChunk("IDAT", bytes({0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}));
        png += pngChunk("IEND", "");
        // A 40-byte header and the pixels: a row of 2 pixels at 3 bytes is 6 bytes, padded to a
        // multiple of 4 gives 8, and two rows make 16.
        std::string dib(40 + 16, '\0');  // 2 x 2, 24 bits
        dib[0] = 40, dib[4] = 2, dib[8] = 2, dib[12] = 1, dib[14] = 24;
        // The numbers are little-endian, so 2540 is stored as EC 09 at offset 32, the frame's
        // right edge, and 1270 as F6 04 at offset 36, its bottom edge. Left and top stay zero from
        // the fill.
        std::string emf(88, '\0');  // frame 0, 0, 2540, 1270 in 0.01 mm
        emf[0] = 1, emf[32] = char(2540 & 0xFF), emf[33] = char(2540 >> 8), emf[36] = char(1270 & 0xFF),
        emf[37] = char(1270 >> 8);
        emf.replace(40, 4, " EMF");
        std::string jpeg = bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0, 1, 0, 1, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1,
                                  0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0, 0x12, 0x34, 0xFF, 0xD9});
        return std::vector<SamplePicture>{
            {"\\pngblip", png},
            {"\\dibitmap0\\picw2\\pich2", dib},
            {"\\wmetafile8\\picw2540\\pich1270", bytes({1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
            {"\\emfblip", emf},
            {"\\jpegblip", jpeg},
        };
    }();
    return pictures;
}

// Writes one document of one kind and is then spent, because take() moves the text out. The
// counters can be shared among the kinds since a writer never changes its kind.
class SampleWriter {
public:
    // Leaves the document group open, and for some kinds a table group as well, so that what
    // take() appends lands inside it.
    SampleWriter(SampleKind kind, size_t bytes) : kind_(kind), target_(bytes) {
        // The text passes the target by part of its last unit, and the slack usually spares a
        // reallocation for that. A long table can need more, and then the string simply grows.
        out_.reserve(bytes + 4096);
        out_ += kHeader;
        switch (kind_) {
        // The row definition is written once and stays in force until the next \trowd, so a
        // further row costs just the 10 bytes of "\cell\row" and its line end.
        case SampleKind::MergedRows: out_ += "\\trowd\\clvmrg\\cellx1800\\pard\\intbl "; break;
        case SampleKind::DenseCells:
            out_ += "\\trowd";
            for (int cell = 1; cell <= 60; ++cell) out_ += "\\cellx" + std::to_string(cell * 150);
            out_ += "\\pard\\intbl ";
            break;
        case SampleKind::ColorRuns: colorTable(); break;
        case SampleKind::ListStyles: listTables(bytes); break;
        // One list with one decimal level. \ls1 is set once after \pard and no later \pard clears
        // it, so the bare \par marks that follow are all list items.
        case SampleKind::ListParagraphs:
            out_ += "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
                    "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 ";
            break;
        // A second font table, left open for the numbered entries and closed in take(). The list
        // table below works the same way.
        case SampleKind::Fonts: out_ += "{\\fonttbl"; break;
        case SampleKind::ListDefinitions: out_ += "{\\*\\listtable"; break;
        // Style 0 has 64 tab stops, and the styles added later descend from it through \sbasedon,
        // so a long chain inherits them. The style sheet group stays open until documentStyle()
        // reaches its second half.
        case SampleKind::DocumentStyles:
            out_ += "{\\stylesheet{\\s0";
            for (int tab = 1; tab <= 64; ++tab) out_ += "\\tx" + std::to_string(tab * 100);
            out_ += " a;}\n";
            break;
        default: break;
        }
    }

    // Call once. These two kinds put one huge object first, sized from the target, and the loop
    // merely pads what is left.
    std::string take() {
        if (kind_ == SampleKind::LongLink) longLink();
        if (kind_ == SampleKind::DdbPicture) ddbPicture();
        // The 1 is the closing brace, so the result is never shorter than the target. A target
        // smaller than the header yields the header and prologue with no units.
        while (out_.size() + 1 < target_) {
            // A case must append at least one byte, or the loop never ends; that includes a new
            // kind that is not listed here.
            switch (kind_) {
            case SampleKind::PlainText: plainParagraph(); break;
            case SampleKind::Formatting: formattedParagraph(); break;
            case SampleKind::Paragraphs: shortParagraph(); break;
            case SampleKind::Tables: table(); break;
            case SampleKind::MergedRows: out_ += "\\cell\\row\n"; break;
            case SampleKind::DenseCells: denseRow(); break;
            case SampleKind::TabStops: tabStopParagraph(); break;
            case SampleKind::ColorRuns: colorRun(); break;
            case SampleKind::ListStyles: listParagraph(); break;
            case SampleKind::EmptyParagraphs: emptyParagraphs(); break;
            case SampleKind::LetterRuns: out_ += "{\\b x}x{\\b x}x{\\b x}x{\\b x}x\n"; break;
            case SampleKind::StyledEmptyParagraphs: out_ += "\\par\\b\\par\\b0\\par\\b\\par\\b0\n"; break;
            case SampleKind::InvalidPictures: out_ += "{\\pict}{\\pict}{\\pict}{\\pict}\n"; break;
            case SampleKind::InvalidPictureCells: out_ += "\\trowd\\cellx1\\intbl{\\pict}\\cell\\row\n"; break;
            // Goes through the five pictures in turn, using paragraphs_ as the position.
            case SampleKind::HexPictures: hexPicture(samplePictures()[size_t(paragraphs_++) % samplePictures().size()]); break;
            case SampleKind::PngPictures: binPicture(samplePictures()[0]); break;
            case SampleKind::BmpPictures: binPicture(samplePictures()[1]); break;
            case SampleKind::WmfPictures: binPicture(samplePictures()[2]); break;
            case SampleKind::EmfPictures: binPicture(samplePictures()[3]); break;
            case SampleKind::JpegPictures: binPicture(samplePictures()[4]); break;
            case SampleKind::ListParagraphs: out_ += "\\par\\par\\par\\par\n"; break;
            case SampleKind::Notes: out_ += "y{\\footnote z}\n"; break;
            case SampleKind::Links: numbered("{\\field{\\*\\fldinst HYPERLINK t", "}{\\fldrslt y}}\n"); break;
            case SampleKind::Fonts: numbered("{\\f", " a;}\n"); break;
            case SampleKind::ListDefinitions: numbered("{\\list{\\listlevel}\\listid", "}\n"); break;
            case SampleKind::Bookmarks: numbered("{\\*\\bkmkstart b", "}x\n"); break;
            case SampleKind::OldStyleNumbering: numbered("\\pard{\\pn\\pnlvlbody\\pndec\\pnstart", "}x\\par\n"); break;
            case SampleKind::LoneCells: out_ += "\\cell x\\cell x\\cell x\\cell x\n"; break;
            case SampleKind::DocumentStyles: documentStyle(); break;
            case SampleKind::LongLink: case SampleKind::DdbPicture: out_ += "x\n"; break;
            }
        }
        // These kinds left their table open in the constructor, so it needs a brace of its own
        // before the document's.
        if (kind_ == SampleKind::Fonts || kind_ == SampleKind::ListDefinitions) out_ += '}';  // the table
        out_ += '}';
        // out_ is a member, so returning it without the move would copy the whole text.
        return std::move(out_);
    }

private:
    // xorshift32: small, fast and the same everywhere.
    uint32_t next() {
        // A nonzero state never becomes zero under these shifts, whereas zero would repeat for
        // ever; the seed must therefore stay nonzero.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1; n must be positive.
    int below(int n) { return int(next() % uint32_t(n)); }
    // Both ends are included: between(3, 6) is 3 + below(4), so 3 to 6.
    int between(int low, int high) { return low + below(high - low + 1); }

    // `before`, the next number, `after`: entries that differ from each other.
    // The first half defines styles, each based on the one before; the second uses them in turn.
    void documentStyle() {
        // With counter_ at 0 the first entry is \s1\sbasedon0, the next \s2\sbasedon1, and so on,
        // which makes a chain as deep as the number of styles.
        if (out_.size() < target_ / 2) {
            out_ += "{\\s" + std::to_string(counter_ + 1) + "\\sbasedon" + std::to_string(counter_) + " a;}\n";
            ++counter_;
            return;
        }
        // Runs once, on the first call of the second half, because paragraphs_ is still 0 then.
        if (paragraphs_++ == 0) out_ += "}\n";  // the style sheet
        // Walks down the chain and wraps: with 5 styles the paragraphs use 4, 3, 2, 1, 5, 4 and so
        // on. The max avoids a remainder by zero when no style was defined, and the result is then
        // \s0.
        out_ += "\\pard\\s" + std::to_string(counter_ - paragraphs_ % std::max(1, counter_)) + " x\\par\n";
    }

    // Counts before writing, so numbers start at 1: for fonts the entries are {\f1 a;}, {\f2 a;}
    // and onward.
    void numbered(std::string_view before, std::string_view after) {
        out_ += before;
        out_ += std::to_string(++counter_);
        out_ += after;
    }

    void word() {
        // About one word in 30 is accented, so the escape paths are exercised without dominating
        // the text.
        if (below(30) == 0) {
            out_ += kAccentedWords[size_t(below(int(std::size(kAccentedWords))))];
            return;
        }
        const int length = 1 + below(4) + below(5);  // 1 to 8 letters, mostly 3 to 6
        out_ += char((below(12) == 0 ? 'A' : 'a') + below(26));
        for (int i = 1; i < length; ++i) out_ += char('a' + below(26));
    }

    // Words separated by spaces; a line end now and then, as writers wrap their output.
    void words(int count) {
        for (int i = 0; i < count; ++i) {
            // RTF ignores a bare line end, so the space before it is what keeps the two words
            // apart. The count is of gaps, runs on across calls and paragraphs, and breaks the
            // line at each 16th.
            if (i) out_ += ++wordsOnLine_ % 16 == 0 ? " \n" : " ";
            word();
        }
    }

    void plainParagraph() {
        words(between(80, 400));
        out_ += ".\\par\n";
    }

    void formattedParagraph() {
        // Most choices open a group, so the format ends with its brace. Case 5 instead switches
        // bold on and off in the running text, and the space added after the switch ends its \b0.
        for (int runs = between(10, 30); runs > 0; --runs) {
            words(between(2, 5));
            out_ += ' ';
            switch (below(9)) {
            case 0: out_ += "{\\b "; words(between(1, 3)); out_ += '}'; break;
            case 1: out_ += "{\\i "; words(1); out_ += '}'; break;
            case 2: out_ += "{\\cf2 "; words(between(1, 3)); out_ += '}'; break;
            case 3: out_ += "{\\fs28 "; words(1); out_ += '}'; break;
            case 4: out_ += "{\\f1 "; words(between(1, 3)); out_ += '}'; break;
            case 5: out_ += "\\b "; words(between(1, 2)); out_ += "\\b0"; break;
            case 6: out_ += "{\\ul\\cf4 "; words(1); out_ += '}'; break;
            case 7: out_ += "{\\f3\\fs18 "; words(between(1, 2)); out_ += '}'; break;
            default: out_ += "{\\b\\i "; words(1); out_ += '}'; break;
            }
            out_ += ' ';
        }
        out_ += ".\\par\n";
    }

    void shortParagraph() {
        static constexpr std::string_view kFormats[] = {"\\pard\\sa120 ", "\\pard\\qc\\sb60\\sa60 ",
                                                        "\\pard\\li720\\fi-360\\sa60 ", "\\pard\\qr ",
                                                        "\\pard\\qj\\li360\\ri360 "};
        out_ += kFormats[size_t(below(int(std::size(kFormats))))];
        // One paragraph in four sets a font. \pard resets paragraph properties but not character
        // ones, so the choice lasts until a later paragraph draws again.
        if (below(4) == 0) out_ += below(2) ? "\\f2\\fs24 " : "\\f0\\fs20 ";
        words(between(1, 8));
        out_ += "\\par\n";
    }

    void cellText() {
        if (below(5) == 0) {
            out_ += "{\\b ";
            words(between(1, 3));
            out_ += '}';
        } else {
            words(between(1, 6));
        }
    }

    // A two-by-two table inside the current cell of the outer row.
    void nestedTable() {
        for (int row = 0; row < 2; ++row) {
            // \itap2 puts the text one table level deeper, where \nestcell and \nestrow replace
            // \cell and \row. The inner row's definition comes after its cells, and the
            // \nonesttables group is for readers without nested tables.
            out_ += "\\pard\\intbl\\itap2 ";
            for (int cell = 0; cell < 2; ++cell) {
                words(between(1, 3));
                out_ += "\\nestcell ";
            }
            out_ += "{\\*\\nesttableprops\\trowd\\trgaph108\\cellx1500\\cellx3000\\nestrow}{\\nonesttables\\par}\n";
        }
        // Back to level 1, so that the text row() writes next belongs to the outer cell.
        out_ += "\\pard\\intbl\\itap1 ";
    }

    void row(int cells) {
        out_ += "\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 ";
        for (int cell = 1; cell <= cells; ++cell) {
            out_ += "\\clbrdrt\\brdrw10\\brdrs\\clbrdrb\\brdrw10\\brdrs";
            if (cell == 1 && below(3) == 0) out_ += "\\clcbpat3";
            // Right edges are measured from the margin and must rise: three cells end at 1800,
            // 3600 and 5400.
            out_ += "\\cellx" + std::to_string(cell * 1800);
        }
        out_ += "\n\\pard\\intbl ";
        // Each 8th row, counted across tables, gets a nested table in a random cell; -1 matches no
        // cell in the other rows.
        const int nestedCell = ++rows_ % 8 == 0 ? below(cells) : -1;
        for (int cell = 0; cell < cells; ++cell) {
            if (cell == nestedCell) nestedTable();
            cellText();
            out_ += "\\cell ";
        }
        out_ += "\\row\n";
    }

    void table() {
        // Drawn once per table so its rows have equal column counts.
        const int cells = between(3, 6);
        for (int rows = between(5, 30); rows > 0; --rows) row(cells);
        // \pard leaves the table, and the paragraph after it keeps the next table from continuing
        // this one.
        out_ += "\\pard ";
        words(between(10, 40));
        out_ += ".\\par\n";
    }

    void denseRow() {
        for (int cell = 0; cell < 60; ++cell) out_ += "\\cell ";
        out_ += "\\row\n";
    }

    // Every paragraph has a tab stop at a position of its own, the rest of its format alike.
    void tabStopParagraph() {
        // Positions are 15, 30, 45 and so on, so no two paragraphs share a format and each needs a
        // style of its own.
        out_ += "\\pard\\tx" + std::to_string(15 * ++paragraphs_) + ' ';
        words(1);
        out_ += "\\par\n";
    }

    // Together they allow 250 x 200 = 50,000 combinations of colour and size.
    static constexpr int kColors = 250, kSizes = 200;

    // A second colour table, after the header's, with many colours (the last table read holds).
    void colorTable() {
        // The lone semicolon is entry 0, the automatic colour, so the loop's entry i is the one
        // \cf selects with i.
        out_ += "{\\colortbl;";
        for (int i = 1; i <= kColors; ++i)
            out_ += "\\red" + std::to_string(i) + "\\green" + std::to_string(255 - i) + "\\blue" +
                    std::to_string(i * 7 % 256) + ';';
        out_ += "}\n";
    }

    void colorRun() {
        // Sizes are even half-points from 8 to 406. No \par is written, so the runs pile up in a
        // single paragraph.
        out_ += "{\\cf" + std::to_string(1 + below(kColors)) + "\\fs" + std::to_string(8 + 2 * below(kSizes)) + ' ';
        word();
        out_ += "}\n";
    }

    // Lists of one level each, differing only in the marker's size and indent; the paragraphs use
    // each of them at least once.
    void listTables(size_t bytes) {
        // A list and its override take roughly 115 bytes. One list per 200 bytes therefore leaves
        // enough room for the paragraphs to reach each list; 1 MB (1048576 bytes) gives 5243
        // lists.
        lists_ = int(bytes / 200) + 1;
        out_ += "{\\*\\listtable";
        // The size repeats after 3000 lists, but the indent 15 * i does not, so no two levels are
        // equal.
        for (int i = 1; i <= lists_; ++i)
            out_ += "{\\list{\\listlevel\\levelnfc23\\fs" + std::to_string(25 + i % 3000) + "\\fi" +
                    std::to_string(15 * i) + "{\\leveltext\\'01\\'b7;}\\li360}\\listid" + std::to_string(i) + '}';
        out_ += "}{\\*\\listoverridetable";
        // Override number and list id are both i, so \ls in a paragraph names the list directly.
        for (int i = 1; i <= lists_; ++i)
            out_ += "{\\listoverride\\listid" + std::to_string(i) + "\\ls" + std::to_string(i) + '}';
        out_ += "}\n";
    }

    void listParagraph() {
        // Cycles through 1 to lists_, matching the numbers given out in listTables().
        out_ += "\\pard\\ls" + std::to_string(paragraphs_++ % lists_ + 1) + ' ';
        words(1);
        out_ += "\\par\n";
    }

    // Bare paragraph marks, as writers pad pages, with a word now and then.
    void emptyParagraphs() {
        for (int i = between(8, 64); i > 0; --i) out_ += "\\par";
        // Ends the last \par; without it the word's letters would be read as part of the control
        // word.
        out_ += '\n';
        words(1);
    }

    void hexPicture(const SamplePicture& picture) {
        static constexpr char kDigits[] = "0123456789abcdef";
        out_ += "{\\pict" + picture.words + ' ';
        for (char c : picture.data) {
            // The cast matters where char is signed: 0x89 would be negative and index before the
            // digits. Cast, it gives '8' and '9'.
            out_ += kDigits[uint8_t(c) >> 4];
            out_ += kDigits[uint8_t(c) & 15];
        }
        out_ += "}\n";
    }

    void binPicture(const SamplePicture& picture) {
        // One space ends the \bin number, then exactly that many raw bytes follow. They may
        // contain braces or backslashes, so the count must match the data; the PNG gives \bin66.
        out_ += "{\\pict" + picture.words + "\\bin" + std::to_string(picture.data.size()) + ' ';
        out_ += picture.data;
        out_ += "}";
    }

    void longLink() {
        const std::string_view before = "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/", after = "\"}{\\fldrslt y}}\n";
        // Counts everything but the filler, including the final brace. The filler then brings the
        // text to one byte below the target, so take() adds no padding. If there is no room, one
        // letter is still written.
        const size_t used = out_.size() + before.size() + after.size() + 1;
        out_ += before;
        out_.append(target_ > used ? target_ - used : 1, 'a');
        out_ += after;
    }

    void ddbPicture() {
        // One bit per pixel, so 32768 pixels are 4096 bytes. The width and row length are repeated
        // as literals in the control words below and must change together with this.
        constexpr size_t kWidthBytes = 32768 / 8;
        // A 1 MB target gives 256 rows, and a target under 4096 bytes still gives one.
        const size_t rows = std::max<size_t>(1, target_ / kWidthBytes);
        out_ += "{\\pict\\wbitmap0\\picw32768\\pich" + std::to_string(rows) +
                "\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes4096\\bin" + std::to_string(rows * kWidthBytes) + ' ';
        // The pattern alternates between rows, so neighbouring rows differ in each pixel.
        for (size_t row = 0; row < rows; ++row) out_.append(kWidthBytes, char(row % 2 ? 0x55 : 0xAA));
        out_ += "}\n";
    }

    SampleKind kind_;
    size_t target_;
    int paragraphs_ = 0;
    // Starts at 1 so that the remainder in listParagraph() never divides by zero.
    int lists_ = 1;
    std::string out_;
    uint32_t state_ = 2463534242u;
    int counter_ = 0;
    int wordsOnLine_ = 0;
    int rows_ = 0;
};

}  // namespace

// The names are also what sampleKindFromName() matches, so they must be unique. The views point at
// literals and stay valid.
std::string_view sampleKindName(SampleKind kind) {
    switch (kind) {
    case SampleKind::PlainText: return "plain";
    case SampleKind::Formatting: return "formatting";
    case SampleKind::Paragraphs: return "paragraphs";
    case SampleKind::Tables: return "tables";
    case SampleKind::MergedRows: return "merged-rows";
    case SampleKind::DenseCells: return "dense-cells";
    case SampleKind::TabStops: return "tab-stops";
    case SampleKind::ColorRuns: return "color-runs";
    case SampleKind::ListStyles: return "list-styles";
    case SampleKind::EmptyParagraphs: return "empty-paragraphs";
    case SampleKind::LetterRuns: return "letter-runs";
    case SampleKind::StyledEmptyParagraphs: return "styled-empty-paragraphs";
    case SampleKind::ListParagraphs: return "list-paragraphs";
    case SampleKind::Notes: return "notes";
    case SampleKind::Links: return "links";
    case SampleKind::Fonts: return "fonts";
    case SampleKind::ListDefinitions: return "list-definitions";
    case SampleKind::Bookmarks: return "bookmarks";
    case SampleKind::OldStyleNumbering: return "old-style-numbering";
    case SampleKind::LoneCells: return "lone-cells";
    case SampleKind::DocumentStyles: return "document-styles";
    case SampleKind::InvalidPictures: return "invalid-pictures";
    case SampleKind::InvalidPictureCells: return "invalid-picture-cells";
    case SampleKind::HexPictures: return "hex-pictures";
    case SampleKind::PngPictures: return "png-pictures";
    case SampleKind::BmpPictures: return "bmp-pictures";
    case SampleKind::WmfPictures: return "wmf-pictures";
    case SampleKind::EmfPictures: return "emf-pictures";
    case SampleKind::JpegPictures: return "jpeg-pictures";
    case SampleKind::LongLink: return "long-link";
    case SampleKind::DdbPicture: return "ddb-picture";
    }
    // Reached just for a value outside the enumerators; with no default above, a compiler can warn
    // about a kind left out.
    return "?";
}

// Exact, case-sensitive match by trying the kinds in kSampleKinds; one absent from that list
// cannot be found by name.
std::optional<SampleKind> sampleKindFromName(std::string_view name) {
    for (SampleKind kind : kSampleKinds)
        if (sampleKindName(kind) == name) return kind;
    return std::nullopt;
}

// A fresh writer restarts the generator and counters, so calls do not affect one another.
std::string makeSampleRtf(SampleKind kind, size_t bytes) { return SampleWriter(kind, bytes).take(); }

}  // namespace jov::bench
