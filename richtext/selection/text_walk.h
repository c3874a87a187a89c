// Walking a document's caret stops: one step over a cluster, over an object, or across a paragraph
// boundary; word and paragraph extents. List markers are no stops: the caret passes over them.
// Everything works on one document (a table cell's content is a document of its own).
#pragma once
#include <optional>

#include "richtext/document/document.h"
#include "richtext/selection/position.h"

namespace jov::richtext {

// The character after / before a position within its paragraph (U+FFFC for an object), if any.
std::optional<char16_t> unitAfter(const Document& document, TextPos pos);
std::optional<char16_t> unitBefore(const Document& document, TextPos pos);

// One caret stop forward / back; the same position at the document's ends.
TextPos nextStop(const Document& document, TextPos pos);
TextPos previousStop(const Document& document, TextPos pos);

TextPos documentStart(const Document& document);
TextPos documentEnd(const Document& document);

// The word around a position: the run of word characters that the unit after it belongs to
// (or, at the end of a word, the unit before it). A non-text item gives the item whole; a
// non-word character gives its cluster. Empty at an empty paragraph.
DocRange wordAround(const Document& document, TextPos pos);
// True when the unit after pos (or, at a paragraph end, before it) is a word character.
bool insideWord(const Document& document, TextPos pos);
// Word boundaries for snapping: the start of the word holding pos, or pos when none does;
// the end likewise.
TextPos wordStartAtOrBefore(const Document& document, TextPos pos);
TextPos wordEndAtOrAfter(const Document& document, TextPos pos);
// Ctrl+Right: the start of the next word (or the paragraph / document end on the way);
// Ctrl+Left: the start of this or the previous word.
TextPos nextWordStart(const Document& document, TextPos pos);
TextPos previousWordStart(const Document& document, TextPos pos);

// The paragraph holding pos, from its first caret stop to its last.
DocRange paragraphAround(const Document& document, TextPos pos);

}  // namespace jov::richtext
