// The view's text as UI Automation's Text pattern reads it: a range is a span of the accessible text
// (richtext/view/accessible_text.h), moved and grown by character, word, line, paragraph or the
// whole document, and shown as one rectangle per line it covers. Lines are the laid-out ones, a
// table cell's included (a row's cells read left to right), each line owning the line end after it.
//
// Any process on the desktop can ask, on the GUI thread, so a call costs what it asks for: the lines
// are read once per layout (AccessibleLayout keeps them), the lines of a span or of a band of the
// view are found by binary search, and only those are measured.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "richtext/layout/display_list.h"
#include "richtext/layout/layouter.h"
#include "richtext/view/accessible_text.h"

namespace jov::richtext {

// In the order of UI Automation's TextUnit; Format counts as Word and Page as Document.
enum class TextUnit : uint8_t { Character, Format, Word, Line, Paragraph, Page, Document };

// The arguments of the Text pattern's calls as UI Automation defines them; a call given anything
// else fails with E_INVALIDARG.
constexpr bool isTextUnit(int unit) { return unit >= int(TextUnit::Character) && unit <= int(TextUnit::Document); }
constexpr bool isEndpoint(int endpoint) { return endpoint == 0 || endpoint == 1; }  // start, end
constexpr bool isMaxLength(int maxLength) { return maxLength >= -1; }              // -1: all of it
// A screen point: finite, and a place that 32-bit screen coordinates can name.
constexpr bool isScreenPoint(double x, double y) {
    constexpr double kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    return x >= kMin && x <= kMax && y >= kMin && y <= kMax;  // false for NaN
}

// A band of the root list, top included, bottom not: the part of the document a view shows.
struct Band {
    int64_t top = std::numeric_limits<int64_t>::min(), bottom = std::numeric_limits<int64_t>::max();
};

// Maps a stretch of text to lower case in place, one unit for one (the platform's case rules).
using CaseFold = void (*)(char16_t* text, size_t length);

class TextRanges {
public:
    // Reads the layout once; text, layouter and list must not change while this is in use.
    TextRanges(const AccessibleText& text, Layouter& layouter, const DisplayList& root);

    size_t length() const { return text_.text().size(); }
    TextSpan document() const { return {0, length()}; }
    std::u16string_view textOf(TextSpan span) const;

    // Whether a unit starts at `offset` (the text's end counts as one).
    bool isBoundary(size_t offset, TextUnit unit) const;
    // The unit that holds `offset`: from the boundary at or before it to the next one after it
    // (the last unit at the text's end; empty for an empty text).
    TextSpan enclosing(size_t offset, TextUnit unit) const;
    // The range's start taken to its unit's start and moved by `count` units (back when negative),
    // then grown to that unit, or kept empty when the range was; returns the units moved.
    int move(TextSpan& range, TextUnit unit, int count) const;
    // One end moved by `count` unit boundaries; the other end follows when passed. Returns the
    // boundaries moved.
    int moveEndpoint(TextSpan& range, bool end, TextUnit unit, int count) const;
    // Where `needle` occurs first (last, backward) within `span`; with `fold`, case is ignored. The
    // text is folded a piece at a time, never copied whole.
    std::optional<TextSpan> find(TextSpan span, std::u16string_view needle, bool backward,
                                 CaseFold fold = nullptr) const;

    // The lines that show in `band`, as one span (from the first one's start to the last one's end,
    // its line end included); empty when none does.
    TextSpan visible(Band band) const;
    // One rectangle per line that `span` shows text on within `band`, in reading order, in the root
    // list's coordinates.
    std::vector<DocRect> boundsOf(TextSpan span, Band band = {}) const;

private:
    struct VisualLine {
        std::vector<CellRef> path;
        const DisplayList* list = nullptr;
        size_t line = 0;
        size_t rootLine = 0;        // the line of the root list it lies on (a table's, for a cell's)
        size_t unitStart = 0;       // where the line's unit starts: before its paragraph's list marker
        size_t start = 0, end = 0;  // the span of its caret stops
    };
    void addLines(const DisplayList& list, const std::vector<CellRef>& path, int depth, size_t rootLine);
    size_t nextBoundary(size_t offset, TextUnit unit) const;
    size_t previousBoundary(size_t offset, TextUnit unit) const;
    int xOf(const VisualLine& line, size_t offset) const;
    // The lines (indices into lines_) on the root lines that `band` crosses.
    std::pair<size_t, size_t> linesIn(Band band) const;

    const AccessibleText& text_;
    Layouter& layouter_;
    const DisplayList& root_;
    std::vector<VisualLine> lines_;     // in reading order, so by start and by root line
    std::vector<size_t> lineStarts_;    // the lines' unitStart, ascending, without repeats
};

// What the view's accessibility answers from: the accessible text, made on the first request after
// the document changed, and its ranges, made on the first request after the layout changed.
class AccessibleLayout {
public:
    const AccessibleText& text(const Document& document);
    const TextRanges& ranges(const Document& document, Layouter& layouter, const DisplayList& list);
    void documentChanged() {
        ranges_.reset();
        text_.reset();
    }
    void layoutChanged() { ranges_.reset(); }

private:
    std::unique_ptr<AccessibleText> text_;
    std::unique_ptr<TextRanges> ranges_;
};

}  // namespace jov::richtext
