/*
 * Turns a laid-out document into a flat array of lines, in reading order, and answers every range
 * question from that array and the accessible text. The constructor walks the root list and its
 * nested table cells once and derives a sorted array of line starts for binary search. Moving and
 * enclosing a range rest on three primitives: isBoundary decides, and nextBoundary and
 * previousBoundary step strictly past their offset unless the text's end or start stops them.
 * Rectangles go the other way, from text offsets back to caret positions. The last two functions
 * build the text and the ranges on demand and keep them.
 */
#include "richtext/view/text_range.h"

#include <algorithm>

#include "richtext/selection/hit_test.h"
#include "richtext/document/text_clusters.h"
#include "richtext/selection/word_chars.h"

namespace jov::richtext {
namespace {


// Line ends count as spaces too, so the last word of a paragraph takes the line end after it into
// its unit.
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; }

TextUnit supported(TextUnit unit) {
    if (unit == TextUnit::Format) return TextUnit::Word;
    if (unit == TextUnit::Page) return TextUnit::Document;
    return unit;
}

}  // namespace

TextRanges::TextRanges(const AccessibleText& text, Layouter& layouter, const DisplayList& root)
    : text_(text), layouter_(layouter), root_(root) {
    lines_.reserve(root.lines.size());  // a table's cells add more
    // Each recorded line keeps a pointer to the list it came from, the root or a cell's content,
    // so those lists must outlive this object.
    addLines(root, {}, 0, 0);           // in reading order, as the text is
    lineStarts_.reserve(lines_.size());
    for (const VisualLine& line : lines_) lineStarts_.push_back(line.unitStart);
    // The binary searches over lineStarts_ need ascending order, so it is enforced here rather
    // than assumed from the walk.
    std::sort(lineStarts_.begin(), lineStarts_.end());
    lineStarts_.erase(std::unique(lineStarts_.begin(), lineStarts_.end()), lineStarts_.end());
}

// A table's line stands for its cells' lines, row by row; a cell's lines lie on the table's root line.
void TextRanges::addLines(const DisplayList& list, const std::vector<CellRef>& path, int depth, size_t rootLine) {
    for (size_t i = 0; i < list.lines.size(); ++i) {
        // Only the root level sets this. Deeper calls keep the number they were given, however far
        // the tables nest, which lets linesIn map a root line to all the cell lines on it.
        if (depth == 0) rootLine = i;
        const Line& line = list.lines[i];
        bool table = false;
        for (uint32_t k = line.firstPiece; k < line.firstPiece + line.pieceCount && k < list.pieces.size(); ++k) {
            const Piece& piece = list.pieces[k];
            if (piece.kind != PieceKind::Table) continue;
            // Set before the checks below, so a line holding a table gets no entry of its own even
            // when its cells can't be entered.
            table = true;
            if (piece.index < 0 || size_t(piece.index) >= list.tables.size() || depth >= kMaxNesting) continue;
            for (const CellBox& cell : list.tables[size_t(piece.index)].cells) {
                if (!cell.content) continue;
                // A fresh copy for each cell: the step added here must not show up in the paths of
                // its siblings.
                std::vector<CellRef> inner = path;
                inner.push_back({piece.item, int32_t(cell.row), int32_t(cell.column)});
                addLines(*cell.content, inner, depth + 1, rootLine);
            }
        }
        if (table) continue;
        const DocRange stops = lineRange(list, i);
        VisualLine visual{path, &list, i, rootLine, 0, text_.offsetOf({path, stops.start}),
                          text_.offsetOf({path, stops.end})};
        // Only a paragraph's first line reaches back to the paragraph's beginning. If the
        // paragraph begins at offset 40 and a marker fills 40 to 43, unitStart is 40 and start is
        // 43; on the wrapped lines after it the two are equal.
        const bool startsParagraph = i == 0 || list.lines[i - 1].lastInParagraph;
        visual.unitStart = startsParagraph ? text_.offsetOf({path, {line.paragraphItem, 0}}) : visual.start;
        visual.unitStart = std::min(visual.unitStart, visual.start);
        lines_.push_back(std::move(visual));
    }
}

std::u16string_view TextRanges::textOf(TextSpan span) const {
    // Clamping makes any span usable: with a length of 10, {8, 3} becomes the empty {8, 8} and {4,
    // 99} becomes {4, 10}.
    const size_t start = std::min(span.start, length()), end = std::clamp(span.end, start, length());
    return std::u16string_view(text_.text()).substr(start, end - start);
}

bool TextRanges::isBoundary(size_t offset, TextUnit unit) const {
    // Both ends count for every unit, and leaving here keeps the two character reads below within
    // the text.
    if (offset == 0 || offset >= length()) return true;
    const std::u16string_view text = text_.text();
    const char16_t before = text[offset - 1], at = text[offset];
    // A character is a whole cluster (a surrogate pair, a letter with its combining marks), and a line end.
    if ((before == u'\r' && at == u'\n') || isClusterContinuation(text, offset)) return false;
    switch (supported(unit)) {
    case TextUnit::Character:
        return true;
    case TextUnit::Word:  // a word with the spaces after it; each other character on its own
        // Where the comma is no word character, "ab, cd" has starts at 0, 2 and 4, giving "ab", ",
        // " and "cd". Spaces never start a unit, except at offset 0.
        return !isSpace(at) && (isSpace(before) || !isWordChar(at) || !isWordChar(before));
    case TextUnit::Line:
        return std::binary_search(lineStarts_.begin(), lineStarts_.end(), offset);
    case TextUnit::Paragraph:
        return before == u'\n';
    default:
        return false;
    }
}

// Lines, paragraphs and the document are found without walking the text character by character.
size_t TextRanges::nextBoundary(size_t offset, TextUnit unit) const {
    const std::u16string_view text = text_.text();
    switch (supported(unit)) {
    case TextUnit::Line: {
        // upper_bound skips a start equal to the offset, so a caller already on a boundary still
        // advances.
        const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        return next == lineStarts_.end() ? length() : std::min(*next, length());
    }
    case TextUnit::Paragraph:  // after a line end
        // A line end at the offset itself counts, giving offset + 1. The search goes on when the
        // place after a line end isn't a boundary, as when a combining mark follows it.
        for (size_t end = text.find(u'\n', offset); end != text.npos; end = text.find(u'\n', end + 1))
            if (isBoundary(end + 1, unit)) return std::min(end + 1, length());
        return length();
    case TextUnit::Document:
        return length();
    default:
        break;
    }
    size_t at = offset + 1;
    while (at < length() && !isBoundary(at, unit)) ++at;
    return std::min(at, length());
}

size_t TextRanges::previousBoundary(size_t offset, TextUnit unit) const {
    const size_t before = std::min(offset, length());
    if (before <= 1 || supported(unit) == TextUnit::Document) return 0;
    if (supported(unit) == TextUnit::Paragraph) {
        const std::u16string_view text = text_.text();
        // Begins two back because a line end at before - 1 would give `before` itself, and the
        // result must lie earlier. In "ab\ncd", 5 leads to 3, and 3 leads to 0. The test for a
        // zero `end` stops end - 1 from wrapping round to a search of the whole text.
        for (size_t end = text.rfind(u'\n', before - 2); end != text.npos; end = end ? text.rfind(u'\n', end - 1) : text.npos)
            if (isBoundary(end + 1, unit)) return end + 1;
        return 0;
    }
    if (supported(unit) == TextUnit::Line) {
        // lower_bound finds the first start not below `before`; stepping back once from it gives
        // one strictly below.
        for (auto at = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), before); at != lineStarts_.begin();)
            if (--at; isBoundary(*at, unit)) return *at;
        return 0;
    }
    size_t at = before - 1;
    while (at > 0 && !isBoundary(at, unit)) --at;
    return at;
}

TextSpan TextRanges::enclosing(size_t offset, TextUnit unit) const {
    if (length() == 0) return {};
    size_t start = std::min(offset, length());
    // The text's end is a boundary but holds no unit, so it falls back to the last one. In "one
    // two", both 5 and 7 give the word {4, 7}.
    if (start == length() || !isBoundary(start, unit)) start = previousBoundary(start, unit);
    return {start, nextBoundary(start, unit)};
}

int TextRanges::move(TextSpan& range, TextUnit unit, int count) const {
    const bool empty = range.start >= range.end;
    size_t at = std::min(range.start, length());
    // This step back to the unit's start isn't counted in the result.
    if (at < length() && !isBoundary(at, unit)) at = previousBoundary(at, unit);
    int moved = 0;
    for (; moved < count; ++moved) {
        // An empty range may come to rest at the very end; a unit may not start there.
        const size_t next = at < length() ? nextBoundary(at, unit) : at;
        // In "one two", moving {0, 4} by five words stops at {4, 7} and returns 1, while an empty
        // range at 0 comes to rest at 7 and returns 2.
        if (next == at || (next == length() && !empty)) break;
        at = next;
    }
    // Runs only for a negative count, as the loop above leaves `moved` at or below a positive one;
    // the result is then negative or zero.
    for (; moved > count && at > 0; --moved) at = previousBoundary(at, unit);
    range = empty ? TextSpan{at, at} : TextSpan{at, std::max(at, nextBoundary(at, unit))};
    return moved;
}

int TextRanges::moveEndpoint(TextSpan& range, bool end, TextUnit unit, int count) const {
    size_t& point = end ? range.end : range.start;
    point = std::min(point, length());
    int moved = 0;
    // Unlike move, there is no step back first: from the middle of a word, reaching the next
    // boundary already counts as one.
    for (; moved < count && point < length(); ++moved) point = nextBoundary(point, unit);
    for (; moved > count && point > 0; --moved) point = previousBoundary(point, unit);
    // In "one two six", moving the start of {4, 7} on by two words takes it to 11, past the end,
    // so the range becomes the empty {11, 11}.
    if (range.start > range.end) (end ? range.start : range.end) = point;
    return moved;
}

// The x of a caret stop on the line: the stop at `offset`, or the nearest one before it.
int TextRanges::xOf(const VisualLine& visual, size_t offset) const {
    const DisplayList& list = *visual.list;
    const Line& line = list.lines[visual.line];
    // The answer when the offset lies before the first piece with a caret stop, such as within a
    // list marker.
    TextPos pos = lineRange(list, visual.line).start;
    for (uint32_t k = line.firstPiece; k < line.firstPiece + line.pieceCount && k < list.pieces.size(); ++k) {
        const Piece& piece = list.pieces[k];
        if (piece.kind == PieceKind::Marker) continue;  // no caret stop
        const bool text = piece.kind == PieceKind::Text || piece.kind == PieceKind::Tab;
        const size_t start = text_.offsetOf({visual.path, {piece.item, text ? piece.start : 0}});
        if (offset < start) break;
        // Within text the distance is capped at the piece's length: a piece with start 5 and
        // length 4 that begins at offset 30 gives 7 for offset 32 and 9 for offset 50. Other
        // pieces have two stops, 0 before and 1 after. A later piece that begins at or before the
        // offset replaces this result.
        pos = {piece.item, text ? piece.start + uint32_t(std::min<size_t>(offset - start, piece.length))
                                : uint32_t(offset > start ? 1 : 0)};
    }
    return caretRectInRoot(layouter_, root_, {visual.path, pos}).left;
}

std::pair<size_t, size_t> TextRanges::linesIn(Band band) const {
    // A line that ends exactly at the band's top, or begins exactly at its bottom, is left out.
    // The sum is made in 64 bits so that a line far down can't overflow it.
    const std::vector<Line>& rootLines = root_.lines;  // by top
    const size_t first = size_t(std::partition_point(rootLines.begin(), rootLines.end(), [&](const Line& line) {
                                    return int64_t(line.top) + line.height <= band.top;
                                }) - rootLines.begin());
    const size_t last = size_t(std::partition_point(rootLines.begin() + ptrdiff_t(first), rootLines.end(),
                                                    [&](const Line& line) { return int64_t(line.top) < band.bottom; }) -
                               rootLines.begin());
    // Gives the first entry on that root line or a later one. Applied to both ends it yields a
    // half-open range, and a table that is only partly in the band brings in the lines of all its
    // cells.
    auto byRootLine = [this](size_t rootLine) {
        return size_t(std::partition_point(lines_.begin(), lines_.end(),
                                           [&](const VisualLine& line) { return line.rootLine < rootLine; }) -
                      lines_.begin());
    };
    return {byRootLine(first), byRootLine(last)};
}

TextSpan TextRanges::visible(Band band) const {
    const auto [first, last] = linesIn(band);
    if (first >= last) return {};
    // The end is where the next line's unit starts, which is how the line end between them gets
    // included.
    return {lines_[first].unitStart, last < lines_.size() ? std::max(lines_[last].unitStart, lines_[first].unitStart)
                                                          : length()};
}

std::vector<DocRect> TextRanges::boundsOf(TextSpan span, Band band) const {
    std::vector<DocRect> bounds;
    auto [first, last] = linesIn(band);
    // Lines end in order: skip those that end before the span starts.
    first = std::max(first, size_t(std::partition_point(lines_.begin(), lines_.end(), [&](const VisualLine& line) {
                                       return line.end <= span.start;
                                   }) - lines_.begin()));
    for (size_t i = first; i < last && lines_[i].start < span.end; ++i) {
        const VisualLine& visual = lines_[i];
        // Clipped to the caret stops, so a line of which the span covers only the marker or the
        // line end gets no rectangle.
        const size_t from = std::max(span.start, visual.start), to = std::min(span.end, visual.end);
        if (from >= to) continue;
        // The caret at the line's start gives the top and bottom for the whole rectangle; only the
        // left and right edges depend on the span.
        const DocRect line = caretRectInRoot(layouter_, root_, {visual.path, lineRange(*visual.list, visual.line).start});
        bounds.push_back({xOf(visual, from), line.top, xOf(visual, to), line.bottom});
    }
    return bounds;
}

std::optional<TextSpan> TextRanges::find(TextSpan span, std::u16string_view needle, bool backward,
                                         CaseFold fold) const {
    const std::u16string_view within = textOf(span);
    const size_t start = std::min(span.start, length());
    // The size check also keeps the subtraction that counts the possible starts from wrapping
    // below zero.
    if (needle.empty() || needle.size() > within.size()) return std::nullopt;
    if (!fold) {
        const size_t at = backward ? within.rfind(needle) : within.find(needle);
        if (at == within.npos) return std::nullopt;
        return TextSpan{start + at, start + at + needle.size()};
    }
    // Pieces of kFoldPiece possible starts, each with the needle's length less one after it.
    constexpr size_t kFoldPiece = size_t(1) << 16;
    std::u16string folded(needle), piece;
    fold(folded.data(), folded.size());
    // With 70000 units to search and a needle of 5 there are 69996 possible starts, so two pieces.
    const size_t starts = within.size() - needle.size() + 1, pieces = (starts + kFoldPiece - 1) / kFoldPiece;
    for (size_t n = 0; n < pieces; ++n) {
        const size_t from = (backward ? pieces - 1 - n : n) * kFoldPiece;
        // The extra units let a match run over the edge of a piece: with a needle of 5, the first
        // piece holds 65540 units and the second begins at 65536. Each possible start belongs to
        // exactly one piece, so the first piece with a match, taken in search order, holds the
        // right one.
        piece.assign(within.substr(from, kFoldPiece + needle.size() - 1));
        fold(piece.data(), piece.size());
        const size_t at = backward ? piece.rfind(folded) : piece.find(folded);
        // An index in the folded piece serves as an offset in the text only because folding keeps
        // one unit for one.
        if (at != piece.npos) return TextSpan{start + from + at, start + from + at + needle.size()};
    }
    return std::nullopt;
}

const AccessibleText& AccessibleLayout::text(const Document& document) {
    // `document` is read only when nothing is kept, so documentChanged must be called after an
    // edit or the old text is returned.
    if (!text_) text_ = std::make_unique<AccessibleText>(document);
    return *text_;
}

const TextRanges& AccessibleLayout::ranges(const Document& document, Layouter& layouter, const DisplayList& list) {
    // The ranges hold a reference to the kept text, which is why documentChanged drops both. While
    // ranges are kept, the layouter and list passed in are ignored, so a new layout needs
    // layoutChanged first.
    if (!ranges_) ranges_ = std::make_unique<TextRanges>(text(document), layouter, list);
    return *ranges_;
}

}  // namespace jov::richtext
