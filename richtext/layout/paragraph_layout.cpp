/*
 * Turns the items of one paragraph into positioned pieces, lines and marks at the end of the
 * display list. layout() sets the indents, has gather() flatten the items into segments, units and
 * advances, then alternates greedyLineEnd() and emitLine() until the units run out. A unit's index
 * is the shared key: it finds the advance directly and the segment by range. The steps in
 * emitLine() depend on their order: buildPieces() leaves x relative to the line's start and y
 * relative to the baseline, align() makes x absolute, placeOnBaseline() does the same for y, and
 * addMarks() reads the finished pieces.
 */
#include "richtext/layout/paragraph_layout.h"

#include <algorithm>
#include <climits>

#include "richtext/document/item_text.h"
#include "richtext/layout/layout_pixels.h"
#include "richtext/layout/run_spacing.h"

namespace jov::richtext {

namespace {

// A quarter of INT_MAX, about 536 million pixels, leaves the line breaker room to add one more
// advance to x before it compares the sum with the limit.
constexpr int kUnlimitedWidth = INT_MAX / 4;

}  // namespace

// Binary search over the segments, which gather() leaves in ascending order of `first`. The unit
// must be an index into units_.
const ParagraphLayout::Segment& ParagraphLayout::segmentAt(size_t unit) const {
    auto found = std::upper_bound(segments_.begin(), segments_.end(), unit,
                                  [](size_t u, const Segment& s) { return u < s.first; });
    // Empty segments share their `first` with the next one; the one holding the unit is non-empty.
    while (found != segments_.begin() && (found - 1)->count == 0) --found;
    // The first segment starts at unit 0, so for a valid unit upper_bound has passed at least that
    // one and the step back stays inside the vector.
    return *(found - 1);
}

// Fills segments_, units_ and advances_ in step: a unit appended without its advance would shift
// the widths of whatever follows. It expects left_, right_ and firstOffset_ to be set from the
// paragraph style, since a list marker overrides two of them and a table is sized by them.
void ParagraphLayout::gather(size_t first, size_t end) {
    segments_.clear();
    segments_.reserve(end - first);  // at most one per item: no room left over by doubling
    units_.clear();
    advances_.clear();
    // The object serves many paragraphs, so the previous one's marker must be forgotten; a value
    // of 0 or more makes the first line draw a marker.
    markerItem_ = -1;
    const int textWidth = list_.textRight - list_.textLeft;
    for (size_t k = first; k < end; ++k) {
        const Item& item = doc_.items[k];
        Segment seg;
        seg.item = int32_t(k);
        seg.first = uint32_t(units_.size());
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::NoteReference: {
            std::u16string_view text = itemText(doc_, item);
            const auto& fonts = l_.fontsOf(item.styleNo);
            const TextStyle& style = l_.textStyle(item.styleNo);
            seg.kind = PieceKind::Text;
            seg.count = uint32_t(text.size());
            seg.font = fonts.id;
            // vShift is a percentage of the font height that raises the text, while `shift` lowers
            // it, hence the subtraction: vShift 20 at height 15 gives 3 pixels, so shift is -3 for
            // plain text.
            seg.shift = fonts.scriptShift - std::clamp(style.vShift, -100, 100) * fonts.info.height() / 100;
            // Moving the run moves its extent with it: ascent 12 and descent 3 with shift -3 give
            // 15 above and 0 below, so raised text can make its line taller.
            seg.above = fonts.info.ascent - seg.shift;
            seg.below = fonts.info.descent + seg.shift;
            seg.letterSpacing = letterSpacingOf(style);
            units_.append(text);
            // Grow first, then take data(): resizing may reallocate the buffer, and the metrics
            // write straight into it.
            advances_.resize(units_.size());
            if (!text.empty()) l_.metrics_.advances(seg.font, text, advances_.data() + seg.first);
            addLetterSpacing(text, 0, {advances_.data() + seg.first, text.size()}, seg.letterSpacing);
            break;
        }
        case ItemKind::ListMarker: {
            // Both `continue`s of this case skip the push_back below, so a marker has no segment
            // and no units; it reaches the line through the marker members.
            if (k != first) continue;  // a marker counts only at the start of its paragraph
            const ListLevel& level = l_.markerLevel(doc_, item);
            markerItem_ = int(k);
            markerFonts_ = l_.markerFont(level);
            Piece probe;
            probe.kind = PieceKind::Marker;
            probe.item = int32_t(k);
            probe.font = markerFonts_.id;
            // The marker is measured through pieceAdvances(), the routine that also gives a
            // marker's advances after layout, so both widths agree.
            std::vector<int> widths;
            pieceAdvances(l_.metrics_, doc_, probe, widths);
            markerWidth_ = 0;
            for (int w : widths) markerWidth_ += w;
            left_ = clampPixels(level.leftIndent);
            int markerIndent = clampPixels(level.markerIndent);
            // With marker indent 30 and a marker 12 wide, right alignment starts it at 18, centre
            // at 24 and left at 30.
            markerX_ = level.markerAlignment == Alignment::Right    ? markerIndent - markerWidth_
                       : level.markerAlignment == Alignment::Center ? markerIndent - markerWidth_ / 2
                                                                    : markerIndent;
            // For example, with left indent 40, first indent -20 and a marker ending at 30, the
            // text starts at max(20, 30) = 30 and firstOffset_ becomes -10. Later lines return to
            // 40.
            int textStart = std::max(left_ + clampPixels(level.firstIndent), markerX_ + markerWidth_);
            firstOffset_ = textStart - left_;
            continue;
        }
        case ItemKind::Picture: {
            seg.kind = PieceKind::Picture;
            // A picture without a valid payload still takes one unit, with no size and index -1,
            // so units and advances stay in step.
            if (item.payload >= 0 && size_t(item.payload) < doc_.pictures.size()) {
                const Picture& picture = doc_.pictures[size_t(item.payload)];
                seg.index = item.payload;
                seg.height = std::clamp(picture.heightPx, 0, kMaxPixels);
                advances_.push_back(std::clamp(picture.widthPx, 0, kMaxPixels));
            } else {
                advances_.push_back(0);
            }
            seg.count = 1;
            // Objects stand on the baseline: their whole height lies above it and `below` stays 0.
            seg.above = seg.height;
            units_.push_back(kObjectChar);
            break;
        }
        case ItemKind::Table: {
            seg.kind = PieceKind::Table;
            seg.block = true;
            seg.count = 1;
            int width = 0;
            if (item.payload >= 0 && size_t(item.payload) < doc_.tables.size()) {
                // The table is laid out now because the line needs its size. A marker has already
                // replaced left_ by this point, since it counts only as the first item.
                TableBox box = l_.layoutTable(doc_.tables[size_t(item.payload)], int32_t(k),
                                              textWidth - left_ - right_, depth_);
                width = box.width;
                seg.height = box.height;
                // The index is the place the box is about to take, so it is read before the
                // push_back. Tables nested in cells go to the display lists of those cells and
                // don't disturb it.
                seg.index = int(list_.tables.size());
                list_.tables.push_back(std::move(box));
            }
            seg.above = seg.height;
            units_.push_back(kObjectChar);
            advances_.push_back(width);
            break;
        }
        case ItemKind::Break:
            seg.kind = PieceKind::Rule;
            seg.block = true;
            seg.count = 1;
            seg.height = kRuleThickness;
            units_.push_back(kObjectChar);
            advances_.push_back(std::max(0, textWidth - left_ - right_));
            break;
        }
        segments_.push_back(seg);
    }
}

// Width of a tab at a position measured from the left indent, which is negative in a hanging first
// line. The nearest stop strictly to the right wins, whatever the order of the tabs, so the width
// is positive.
int ParagraphLayout::tabWidth(int fromLeftIndent) const {
    int next = INT_MAX;
    for (const TabStop& tab : para_->tabs)
        if (tab.position > fromLeftIndent) next = std::min(next, tab.position);
    if (next == INT_MAX) {
        int step = l_.sheet().tabWidth > 0 ? l_.sheet().tabWidth : 48;
        // Past the last stop a regular grid takes over: with step 48, a tab at 50 runs to 96 and
        // is 46 wide, and one at exactly 48 is a full 48 wide. Left of the indent the next stop is
        // the indent itself; -10 / 48 truncates to 0, so the formula alone would overshoot to 48.
        next = fromLeftIndent < 0 ? 0 : (fromLeftIndent / step + 1) * step;
    }
    return next - fromLeftIndent;
}

// The range must hold at least one item, as the first one supplies the paragraph style for all of
// them.
int64_t ParagraphLayout::layout(size_t first, size_t end, int64_t y) {
    const Item& head = doc_.items[first];
    para_ = &l_.paraStyle(head.paraNo);
    firstItem_ = first;
    left_ = clampPixels(para_->leftIndent);
    right_ = clampPixels(para_->rightIndent);
    firstOffset_ = clampPixels(para_->firstIndent);
    // The cursor indexes segments_, which gather() is about to rebuild.
    segmentCursor_ = 0;
    gather(first, end);

    y_ = y + std::clamp(para_->spaceBefore, 0, kMaxPixels);
    const bool noWrap = para_->options & kNoWrap;
    const int textWidth = list_.textRight - list_.textLeft;
    const size_t n = units_.size();
    // Without units the loop below doesn't run, yet the paragraph still needs a line for its
    // height and caret.
    if (n == 0) emitLine(0, 0, true, true);
    bool firstLine = true;
    for (size_t start = 0; start < n;) {
        const int lineOffset = firstLine ? firstOffset_ : 0;
        const int available = noWrap ? kUnlimitedWidth : textWidth - left_ - right_ - lineOffset;
        // Tabs are measured from lineOffset + x here and in buildPieces(); if the two differed, a
        // line would be broken at other widths than it is built with.
        const size_t end = greedyLineEnd(
            units_, advances_.data(), start, available, [&](int x) { return tabWidth(lineOffset + x); },
            [&](size_t unit) { return isBlock(unit); });
        emitLine(start, end, firstLine, end >= n);
        start = end;
        firstLine = false;
    }
    return y_ + std::clamp(para_->spaceAfter, 0, kMaxPixels);
}

void ParagraphLayout::emitLine(size_t start, size_t end, bool firstLine, bool lastLine) {
    Line line;
    line.top = y_;
    line.firstPiece = uint32_t(list_.pieces.size());
    line.paragraphItem = int32_t(firstItem_);
    line.lastInParagraph = lastLine;
    const int lineOffset = firstLine ? firstOffset_ : 0;
    const LineContent content = buildPieces(start, end, lineOffset, firstLine);
    align(content, start, end, lineOffset, lastLine);
    placeOnBaseline(line, content);
    // The count is taken once all pieces exist, and before the line is copied into the list and
    // handed to addMarks().
    line.pieceCount = uint32_t(list_.pieces.size() - line.firstPiece);
    list_.lines.push_back(line);
    addMarks(line);
    y_ += line.height;
}

ParagraphLayout::LineContent ParagraphLayout::buildPieces(size_t start, size_t end, int lineOffset,
                                                          bool firstLine) {
    LineContent line;
    auto addText = [&](const Segment& seg, size_t from, size_t to, int x) {
        Piece p;
        p.kind = PieceKind::Text;
        p.item = seg.item;
        p.start = uint32_t(from - seg.first);
        p.length = uint32_t(to - from);
        p.x = x;
        for (size_t u = from; u < to; ++u) p.width += advances_[u];
        p.y = seg.shift;  // made absolute once the baseline is known
        p.height = int32_t(seg.above + seg.below);
        p.font = seg.font;
        p.letterSpacing = int8_t(seg.letterSpacing);
        list_.pieces.push_back(p);
        // pieceUnits_ runs parallel to the pieces from firstContent on, so whoever adds a content
        // piece must add its first unit too; align() looks up the spaces through it.
        pieceUnits_.push_back(from);
        line.above = std::max(line.above, seg.above);
        line.below = std::max(line.below, seg.below);
        return p.width;
    };

    if (firstLine && markerItem_ >= 0) {
        Piece p;
        p.kind = PieceKind::Marker;
        p.item = markerItem_;
        p.length = 1;
        // The marker's x is final at once: align() starts at firstContent and doesn't move it, so
        // paragraph alignment leaves the marker at its indent.
        p.x = list_.textLeft + markerX_;
        p.width = markerWidth_;
        p.font = markerFonts_.id;
        p.height = markerFonts_.info.height();
        list_.pieces.push_back(p);
        line.above = std::max<int64_t>(line.above, markerFonts_.info.ascent);
        line.below = std::max<int64_t>(line.below, markerFonts_.info.descent);
    }
    line.firstContent = list_.pieces.size();
    pieceUnits_.clear();

    int x = 0;
    // Lines come in ascending order, so segments that end at or before `start` are done with for
    // good. A segment that runs on into the next line keeps the cursor, and the paragraph is
    // walked once instead of once per line.
    while (segmentCursor_ < segments_.size() &&
           segments_[segmentCursor_].first + segments_[segmentCursor_].count <= start)
        ++segmentCursor_;
    for (size_t s = segmentCursor_; s < segments_.size() && segments_[s].first < end; ++s) {
        const Segment& seg = segments_[s];
        size_t from = std::max<size_t>(start, seg.first), to = std::min<size_t>(end, seg.first + seg.count);
        if (from >= to) continue;
        if (seg.kind == PieceKind::Text) {
            size_t runStart = from;
            // Tabs cut a run into pieces: "a", tab, "b" becomes a Text, a Tab and a Text piece,
            // each starting where the last one ended.
            for (size_t u = from; u < to; ++u) {
                if (units_[u] != u'\t') continue;
                if (u > runStart) x += addText(seg, runStart, u, x);
                Piece tab;
                tab.kind = PieceKind::Tab;
                tab.item = seg.item;
                tab.start = uint32_t(u - seg.first);
                tab.length = 1;
                tab.x = x;
                tab.width = tabWidth(lineOffset + x);
                tab.y = seg.shift;
                tab.height = int32_t(seg.above + seg.below);
                list_.pieces.push_back(tab);
                pieceUnits_.push_back(u);
                line.above = std::max(line.above, seg.above);
                line.below = std::max(line.below, seg.below);
                x += tab.width;
                line.hasTab = true;
                runStart = u + 1;
            }
            if (runStart < to) x += addText(seg, runStart, to, x);
            continue;
        }
        Piece p;
        p.kind = seg.kind;
        p.item = seg.item;
        p.length = 1;
        p.x = x;
        p.width = advances_[from];
        // Table heights are 64-bit and get capped to fit the piece; placeOnBaseline() therefore
        // reads the height from the TableBox instead.
        p.height = int32_t(std::min<int64_t>(seg.height, INT32_MAX));
        p.index = seg.index;
        if (seg.kind == PieceKind::Rule) {
            p.x = -lineOffset;  // the rule spans the paragraph's text width whatever the first indent
            line.isRule = true;
        } else {
            line.above = std::max(line.above, seg.above);
        }
        list_.pieces.push_back(p);
        pieceUnits_.push_back(from);
        x += p.width;
    }

    if (list_.pieces.size() == line.firstContent) {
        // An empty paragraph: an empty run keeps a caret stop and the height of its font.
        int item = markerItem_ >= 0 ? -1 : int(firstItem_);
        for (const Segment& seg : segments_) {
            if (seg.kind == PieceKind::Text) {
                item = seg.item;
                break;
            }
        }
        if (item >= 0) {
            Piece p;
            p.kind = PieceKind::Text;
            p.item = item;
            const auto& fonts = l_.fontsOf(doc_.items[size_t(item)].styleNo);
            p.font = fonts.id;
            p.height = fonts.info.height();
            list_.pieces.push_back(p);
            pieceUnits_.push_back(start);
            line.above = std::max<int64_t>(line.above, fonts.info.ascent);
            line.below = std::max<int64_t>(line.below, fonts.info.descent);
        }
    }
    line.width = x;
    return line;
}

void ParagraphLayout::align(const LineContent& content, size_t start, size_t end, int lineOffset, bool lastLine) {
    // The spaces that end the line hang and take no part in alignment.
    size_t visibleEnd = end;
    while (visibleEnd > start && units_[visibleEnd - 1] == u' ') --visibleEnd;
    int trailing = 0;
    for (size_t u = visibleEnd; u < end; ++u) trailing += advances_[u];

    const int textWidth = list_.textRight - list_.textLeft;
    const int x0 = list_.textLeft + left_ + lineOffset;
    const int alignWidth = textWidth - left_ - right_ - lineOffset;
    const int visibleWidth = content.width - trailing;
    // Negative when a long word or wide object overflows the line; the max(0, ...) below then
    // keeps the line at its left edge instead of pushing it out to the left.
    const int freeSpace = alignWidth - visibleWidth;
    int shift = 0;
    switch (para_->alignment) {
    case Alignment::Right: shift = std::max(0, freeSpace); break;
    case Alignment::Center: shift = std::max(0, freeSpace / 2); break;
    default: break;
    }
    int spaces = 0;
    // The last line keeps its natural spacing, and so does a line with tabs, where widened spaces
    // would push the text off its tab stops.
    if (para_->alignment == Alignment::Justify && !lastLine && !content.hasTab && freeSpace > 0) {
        for (size_t u = start; u < visibleEnd; ++u) spaces += units_[u] == u' ';
    }
    // Free space 17 over 5 spaces gives 3 pixels each and a remainder of 2, so the first two
    // spaces get 4: 2 * 4 + 3 * 3 = 17.
    const int perSpace = spaces ? freeSpace / spaces : 0;
    int plusOneLeft = spaces ? freeSpace % spaces : 0;
    int added = 0;
    for (size_t k = content.firstContent; k < list_.pieces.size(); ++k) {
        Piece& p = list_.pieces[k];
        // `added` carries the widening of the pieces to the left, so later pieces move right by as
        // much as the earlier ones grew.
        p.x += x0 + shift + added;
        if (spaces && p.kind == PieceKind::Text) {
            const size_t pieceFirst = pieceUnits_[k - content.firstContent];
            // Stopping at visibleEnd leaves the hanging spaces unwidened; they weren't counted in
            // `spaces` either.
            const size_t pieceEnd = std::min<size_t>(pieceFirst + p.length, visibleEnd);
            int count = 0;
            for (size_t u = pieceFirst; u < pieceEnd; ++u) count += units_[u] == u' ';
            p.justifiedSpaces = count;
            p.spaceExtra = perSpace;
            // The remainder is used up from piece to piece. In the example of 17 pixels, a piece
            // with 1 space grows by 3 + 1 = 4 and the next, with 4 spaces, by 12 + 1 = 13.
            p.spaceExtraPlusOne = std::min(count, plusOneLeft);
            plusOneLeft -= p.spaceExtraPlusOne;
            const int extra = justificationOf(p).pixels();
            p.width += extra;
            added += extra;
        }
    }
}

void ParagraphLayout::placeOnBaseline(Line& line, const LineContent& content) {
    // Height, line spacing and the baseline.
    int64_t natural = std::max<int64_t>(1, content.above + content.below);
    int64_t height = natural, baselineOffset = content.above;
    const int spacing = std::clamp(para_->lineSpacing, 0, kMaxPixels);
    // Percent and Space keep the baseline at `above`, so added room falls below the text: 150 % of
    // 12 + 3 is 22 with the baseline still at 12. AtLeast and Exactly hold `below` at the bottom,
    // so it falls above: 20 puts the baseline at 17. Exactly 10 puts it at 7, and an ascent of 12
    // then reaches past the line's top.
    switch (para_->lineSpacingType) {
    case LineSpacingType::Percent: height = std::max<int64_t>(1, natural * std::min(spacing, 1000) / 100); break;
    case LineSpacingType::Space: height = natural + spacing; break;
    case LineSpacingType::AtLeast:
        height = std::max<int64_t>(natural, spacing);
        baselineOffset = height - content.below;
        break;
    case LineSpacingType::Exactly:
        height = std::max<int64_t>(1, spacing);
        baselineOffset = height - content.below;
        break;
    }
    // A rule's line has a fixed height, so the paragraph's line spacing doesn't apply to it.
    if (content.isRule) {
        height = kRuleLineHeight;
        baselineOffset = height;
    }
    line.height = height;
    line.baseline = line.top + baselineOffset;
    const bool noWrap = para_->options & kNoWrap;
    // Starts at the line's first piece, not at firstContent, because the marker needs its y as
    // well.
    for (size_t k = line.firstPiece; k < list_.pieces.size(); ++k) {
        Piece& p = list_.pieces[k];
        switch (p.kind) {
        case PieceKind::Text:
        case PieceKind::Tab:
        case PieceKind::Marker: p.y += line.baseline; break;
        case PieceKind::Picture: p.y = line.baseline - p.height; break;
        case PieceKind::Table: p.y = line.baseline - (p.index >= 0 ? list_.tables[size_t(p.index)].height : 0); break;
        // Centred in the line: (11 - 1) / 2 puts the rule 5 pixels below the top.
        case PieceKind::Rule: p.y = line.top + (height - p.height) / 2; break;
        }
        // Only unbreakable objects (and text that may not wrap) widen the content: wrapped text,
        // a hanging space say, never calls for a horizontal scroll bar.
        if (p.kind == PieceKind::Picture || p.kind == PieceKind::Table || (noWrap && p.kind != PieceKind::Rule))
            maxRight = std::max(maxRight, p.right());
    }
}

void ParagraphLayout::addMarks(const Line& line) {
    for (size_t k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k) {
        const Piece& p = list_.pieces[k];
        // An item split by tabs or line breaks is marked once, at its first piece. Comparing with
        // the previous item is enough because pieces follow the order of the items.
        if (p.item == lastMarkedItem_) continue;
        lastMarkedItem_ = p.item;
        const Item& item = doc_.items[size_t(p.item)];
        if (item.pageBreakBefore()) list_.marks.push_back({MarkKind::PageBreak, line.top, p.x, p.item});
        if (doc_.checkpointOn(size_t(p.item)) >= 0) list_.marks.push_back({MarkKind::Checkpoint, line.top, p.x, p.item});
    }
}

}  // namespace jov::richtext
