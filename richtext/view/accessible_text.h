// The view's document as assistive technology reads it: one string, the same text that copying the
// whole document gives (paragraphs separated by CR LF, a list marker as its text and a tab, a table
// row by row with its cells in reading order, pictures and rules giving no text), and where each
// caret position of the document, a table cell's included, falls in that string. Screen readers
// get the view's value and its selection as offsets from here.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/selection/position.h"

namespace jov::richtext {

struct TextSpan {
    size_t start = 0, end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

class AccessibleText {
public:
    // Reads `document` once; the document must not change while the text is in use.
    explicit AccessibleText(const Document& document);

    const std::u16string& text() const { return text_; }
    // The offset of a caret position; positions past an item's end or the document's are clamped,
    // and a path that leads nowhere gives the end of the text.
    size_t offsetOf(const Position& position) const;
    // The span a range covers, and its text.
    TextSpan spanOf(const DocRange& range) const;
    std::u16string_view textOf(const DocRange& range) const;

private:
    class Recorder;
    const Document* documentAt(const std::vector<CellRef>& path) const;

    const Document& root_;
    std::u16string text_;
    // Per document shown (the root and every cell's): the span of each item's text, and where the
    // document's text ends.
    struct Offsets {
        std::vector<TextSpan> items;
        size_t end = 0;
    };
    std::unordered_map<const Document*, Offsets> offsets_;
};

}  // namespace jov::richtext
