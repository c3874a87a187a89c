// Lays out one paragraph for the Layouter, in steps: gathers its units (text units, one unit per
// object) with their advances into flat buffers; breaks them into lines (line_breaker.h); and for
// each line builds its pieces, aligns them, and sets the line's height and baseline.
#pragma once
#include <string>
#include <vector>

#include "richtext/layout/layouter.h"
#include "richtext/layout/line_breaker.h"

namespace jov::richtext {

class ParagraphLayout {
public:
    ParagraphLayout(Layouter& layouter, DisplayList& list, const Document& document, int depth)
        : l_(layouter), list_(list), doc_(document), depth_(depth) {}

    // Lays out items [first, end) as one paragraph starting at y; returns the y below it.
    int64_t layout(size_t first, size_t end, int64_t y);

    int maxRight = 0;  // right edge of the widest content that does not wrap

private:
    struct Segment {
        int32_t item = 0;
        PieceKind kind = PieceKind::Text;
        uint32_t first = 0, count = 0;  // range in the paragraph's unit buffers
        FontId font = 0;
        int shift = 0;                  // text: baseline offset, + lowers
        int64_t above = 0, below = 0;   // extent around the baseline
        int index = -1;                 // picture or table index
        int letterSpacing = 0;          // text: added to every cluster (in index's padding)
        int64_t height = 0;             // object height
        bool block = false;             // table or rule: alone on its line
    };
    // What the pieces of the line being built tell the later steps.
    struct LineContent {
        size_t firstContent = 0;   // first piece after the list marker
        int width = 0;             // where the last piece ends, from the line's start
        int64_t above = 0, below = 0;  // extent around the baseline
        bool hasTab = false, isRule = false;
    };

    void gather(size_t first, size_t end);
    bool isBlock(size_t unit) const { return units_[unit] == kObjectChar && segmentAt(unit).block; }
    const Segment& segmentAt(size_t unit) const;
    int tabWidth(int fromLeftIndent) const;
    void emitLine(size_t start, size_t end, bool firstLine, bool lastLine);
    // The steps of a line: its pieces at x from the line's start; then placed, aligned and
    // justified; then its height, baseline and the pieces' y.
    LineContent buildPieces(size_t start, size_t end, int lineOffset, bool firstLine);
    void align(const LineContent& content, size_t start, size_t end, int lineOffset, bool lastLine);
    void placeOnBaseline(Line& line, const LineContent& content);
    void addMarks(const Line& line);

    Layouter& l_;
    DisplayList& list_;
    const Document& doc_;
    int depth_;

    const ParaStyle* para_ = nullptr;
    size_t firstItem_ = 0;
    int left_ = 0, right_ = 0, firstOffset_ = 0;  // indents, relative to the text area
    int64_t y_ = 0;
    std::vector<Segment> segments_;
    std::u16string units_;
    std::vector<int> advances_;
    size_t segmentCursor_ = 0;
    // List marker of the paragraph.
    int markerItem_ = -1;
    int markerX_ = 0, markerWidth_ = 0;
    Layouter::Fonts markerFonts_;
    int lastMarkedItem_ = -1;
    std::vector<size_t> pieceUnits_;  // for each piece of the line being built: its first unit
};

}  // namespace jov::richtext
