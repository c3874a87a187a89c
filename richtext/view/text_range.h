// The view's text as UI Automation's Text pattern reads it: a range is a span of the accessible text
// (richtext/view/accessible_text.h), moved and grown by character, word, line, paragraph or the
// whole document, and shown as one rectangle per line it covers. Lines are the laid-out ones, a
// table cell's included (a row's cells read left to right), each line owning the line end after it.
#pragma once
#include <cstdint>
#include <vector>

#include "richtext/layout/display_list.h"
#include "richtext/layout/layouter.h"
#include "richtext/view/accessible_text.h"

namespace jov::richtext {

// In the order of UI Automation's TextUnit; Format counts as Word and Page as Document.
enum class TextUnit : uint8_t { Character, Format, Word, Line, Paragraph, Page, Document };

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

    // One rectangle per line that `span` shows text on, in reading order, in the root list's
    // coordinates.
    std::vector<DocRect> boundsOf(TextSpan span) const;

private:
    struct VisualLine {
        std::vector<CellRef> path;
        const DisplayList* list = nullptr;
        size_t line = 0;
        size_t unitStart = 0;    // where the line's unit starts: before its paragraph's list marker
        size_t start = 0, end = 0;  // the span of its caret stops
    };
    void addLines(const DisplayList& list, const std::vector<CellRef>& path, int depth);
    size_t nextBoundary(size_t offset, TextUnit unit) const;
    size_t previousBoundary(size_t offset, TextUnit unit) const;
    int xOf(const VisualLine& line, size_t offset) const;

    const AccessibleText& text_;
    Layouter& layouter_;
    const DisplayList& root_;
    std::vector<VisualLine> lines_;     // in reading order
    std::vector<size_t> lineStarts_;    // the lines' unitStart, ascending, without repeats
};

}  // namespace jov::richtext
