/*
 * Computes the spacing that layout adds to font advances, and repeats it later for a finished
 * piece. pieceAdvances() finds the piece's text, asks the font for advances, then adds letter
 * spacing and justification from the values stored in the piece; its sum matches the piece's width
 * as long as layout uses the same helpers.
 */
#include "richtext/layout/run_spacing.h"

#include <algorithm>

#include "richtext/document/item_text.h"
#include "richtext/document/text_clusters.h"

namespace jov::richtext {

namespace {

// Adds a justification to `advances`, the advances of `run`.
void widenSpaces(std::u16string_view run, std::span<int> advances, const Justification& justification) {
    int spaces = 0;
    // With spaces 3, extra 4 and extraPlusOne 1 the spaces gain 5, 4 and 4, which is the 13 that
    // pixels() returns. Spaces past the count, such as those hanging at a line's end, stay as they
    // are.
    for (size_t u = 0; u < advances.size() && spaces < justification.spaces; ++u) {
        if (run[u] != u' ') continue;
        advances[u] += justification.extra + (spaces < justification.extraPlusOne ? 1 : 0);
        ++spaces;
    }
}

}  // namespace

// The bound also keeps the value within the int8_t in which a piece stores it.
int letterSpacingOf(const TextStyle& style) { return std::clamp(style.charSpacing, -100, 100); }

void addLetterSpacing(std::u16string_view itemText, size_t start, std::span<int> advances, int spacing) {
    if (spacing == 0) return;
    // A cluster of two units gains the spacing once, on its first unit.
    for (size_t u = 0; u < advances.size(); ++u)
        if (!isClusterContinuation(itemText, start + u)) advances[u] += spacing;
}

Justification justificationOf(const Piece& piece) {
    return {piece.justifiedSpaces, piece.spaceExtra, piece.spaceExtraPlusOne};
}

std::u16string_view pieceText(const Document& document, const Piece& piece) {
    if (piece.item < 0 || size_t(piece.item) >= document.items.size()) return {};
    const Item& item = document.items[size_t(piece.item)];
    if (piece.kind == PieceKind::Marker) return document.markerText(item);
    if (piece.kind != PieceKind::Text) return {};
    std::u16string_view text = itemText(document, item);
    // substr() throws for a start past the end, so that case returns early; a length that runs too
    // far is simply cut.
    if (piece.start >= text.size()) return {};
    return text.substr(piece.start, piece.length);
}

void pieceAdvances(FontMetrics& metrics, const Document& document, const Piece& piece, std::vector<int>& out) {
    if (piece.kind != PieceKind::Text && piece.kind != PieceKind::Marker) {
        out.assign(1, piece.width);
        return;
    }
    std::u16string_view text = pieceText(document, piece);
    out.assign(text.size(), 0);
    if (text.empty()) return;
    metrics.advances(piece.font, text, out.data());
    if (piece.kind == PieceKind::Marker) return;  // list markers are drawn unspaced
    addLetterSpacing(itemText(document, document.items[size_t(piece.item)]), piece.start, out, piece.letterSpacing);
    widenSpaces(text, out, justificationOf(piece));
}

}  // namespace jov::richtext
