#include "richtext/layout/layouter.h"

#include <algorithm>
#include <climits>

#include "richtext/document/item_text.h"
#include "richtext/document/text_clusters.h"

namespace jov::richtext {

namespace {

constexpr char16_t kObjectChar = 0xFFFC;
constexpr int kMaxPixels = 1 << 20;  // lengths from the document are clamped to this
constexpr int kUnlimitedWidth = INT_MAX / 4;

int clampPixels(int value, int low = -kMaxPixels) { return std::clamp(value, low, kMaxPixels); }

const TextStyle kDefaultTextStyle;
const ParaStyle kDefaultParaStyle;
const ListLevel kDefaultListLevel;

bool sameFrame(const ParaStyle& a, const ParaStyle& b) {
    return a.border == b.border && a.background == b.background && a.leftIndent == b.leftIndent &&
           a.rightIndent == b.rightIndent;
}

bool hasFrame(const ParaStyle& style) {
    return style.border.style != BorderStyle::None || !style.background.color.isNone();
}

}  // namespace

// Lays out one paragraph: gathers its units (text units, one unit per object) with their advances
// into flat buffers, breaks them into lines greedily and emits the lines into the display list.
class ParagraphLayout {
public:
    struct Segment {
        int32_t item = 0;
        PieceKind kind = PieceKind::Text;
        uint32_t first = 0, count = 0;  // range in the paragraph's unit buffers
        FontId font = 0;
        int shift = 0;                  // text: baseline offset, + lowers
        int above = 0, below = 0;       // extent around the baseline
        int index = -1;                 // picture or table index
        int height = 0;                 // object height
        bool block = false;             // table or rule: alone on its line
    };

    ParagraphLayout(Layouter& layouter, DisplayList& list, const Document& document, int depth)
        : l_(layouter), list_(list), doc_(document), depth_(depth) {}

    // Lays out items [first, end) as one paragraph starting at y; returns the y below it.
    int layout(size_t first, size_t end, int y);

private:
    void gather(size_t first, size_t end);
    bool isBlock(size_t unit) const { return units_[unit] == kObjectChar && segmentAt(unit).block; }
    const Segment& segmentAt(size_t unit) const;
    int tabWidth(int fromLeftIndent) const;
    void emitLine(size_t start, size_t end, bool firstLine, bool lastLine);
    void addMarks(const Line& line);

    Layouter& l_;
    DisplayList& list_;
    const Document& doc_;
    int depth_;

    const ParaStyle* para_ = nullptr;
    size_t firstItem_ = 0;
    int left_ = 0, right_ = 0, firstOffset_ = 0;  // indents, relative to the text area
    int y_ = 0;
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

public:
    int maxRight = 0;
};

const ParagraphLayout::Segment& ParagraphLayout::segmentAt(size_t unit) const {
    auto found = std::upper_bound(segments_.begin(), segments_.end(), unit,
                                  [](size_t u, const Segment& s) { return u < s.first; });
    // Empty segments share their `first` with the next one; the one holding the unit is non-empty.
    while (found != segments_.begin() && (found - 1)->count == 0) --found;
    return *(found - 1);
}

void ParagraphLayout::gather(size_t first, size_t end) {
    segments_.clear();
    units_.clear();
    advances_.clear();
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
            seg.shift = -std::clamp(style.vShift, -100, 100) * fonts.info.height() / 100;
            seg.above = fonts.info.ascent - seg.shift;
            seg.below = fonts.info.descent + seg.shift;
            units_.append(text);
            advances_.resize(units_.size());
            if (!text.empty()) l_.metrics_.advances(seg.font, text, advances_.data() + seg.first);
            if (int spacing = std::clamp(style.charSpacing, -100, 100)) {
                for (size_t u = 0; u < text.size(); ++u)
                    if (!isClusterContinuation(text, u)) advances_[seg.first + u] += spacing;
            }
            break;
        }
        case ItemKind::ListMarker: {
            if (k != first) continue;  // a marker counts only at the start of its paragraph
            const ListLevel& level = l_.markerLevel(doc_, item);
            markerItem_ = int(k);
            markerFonts_ = l_.markerFont(level);
            Piece probe;
            probe.kind = PieceKind::Marker;
            probe.item = int32_t(k);
            probe.font = markerFonts_.id;
            std::vector<int> widths;
            l_.pieceAdvances(doc_, probe, widths);
            markerWidth_ = 0;
            for (int w : widths) markerWidth_ += w;
            left_ = clampPixels(level.leftIndent);
            int markerIndent = clampPixels(level.markerIndent);
            markerX_ = level.markerAlignment == Alignment::Right    ? markerIndent - markerWidth_
                       : level.markerAlignment == Alignment::Center ? markerIndent - markerWidth_ / 2
                                                                    : markerIndent;
            int textStart = std::max(left_ + clampPixels(level.firstIndent), markerX_ + markerWidth_);
            firstOffset_ = textStart - left_;
            continue;
        }
        case ItemKind::Picture: {
            seg.kind = PieceKind::Picture;
            if (item.payload >= 0 && size_t(item.payload) < doc_.pictures.size()) {
                const Picture& picture = doc_.pictures[size_t(item.payload)];
                seg.index = item.payload;
                seg.height = std::clamp(picture.heightPx, 0, kMaxPixels);
                advances_.push_back(std::clamp(picture.widthPx, 0, kMaxPixels));
            } else {
                advances_.push_back(0);
            }
            seg.count = 1;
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
                TableBox box = l_.layoutTable(doc_.tables[size_t(item.payload)], int32_t(k),
                                              textWidth - left_ - right_, depth_);
                width = box.width;
                seg.height = box.height;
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

int ParagraphLayout::tabWidth(int fromLeftIndent) const {
    int next = INT_MAX;
    for (const TabStop& tab : para_->tabs)
        if (tab.position > fromLeftIndent) next = std::min(next, tab.position);
    if (next == INT_MAX) {
        int step = l_.sheet().tabWidth > 0 ? l_.sheet().tabWidth : 48;
        next = fromLeftIndent < 0 ? 0 : (fromLeftIndent / step + 1) * step;
    }
    return next - fromLeftIndent;
}

int ParagraphLayout::layout(size_t first, size_t end, int y) {
    const Item& head = doc_.items[first];
    para_ = &l_.paraStyle(head.paraNo);
    firstItem_ = first;
    left_ = clampPixels(para_->leftIndent);
    right_ = clampPixels(para_->rightIndent);
    firstOffset_ = clampPixels(para_->firstIndent);
    segmentCursor_ = 0;
    gather(first, end);

    y_ = y + std::clamp(para_->spaceBefore, 0, kMaxPixels);
    const bool noWrap = para_->options & kNoWrap;
    const int textWidth = list_.textRight - list_.textLeft;
    const size_t n = units_.size();
    if (n == 0) emitLine(0, 0, true, true);
    bool firstLine = true;
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        if (!isBlock(start)) {
            const int lineOffset = firstLine ? firstOffset_ : 0;
            const int available = noWrap ? kUnlimitedWidth : textWidth - left_ - right_ - lineOffset;
            int x = 0;
            size_t lastBreak = 0;  // 0: none (a break at the line start is no break)
            size_t j = start;
            bool overflow = false;
            auto noteBreak = [&](size_t at) {
                if (at > start && !isClusterContinuation(units_, at)) lastBreak = at;
            };
            for (; j < n; ++j) {
                char16_t c = units_[j];
                if (c == kObjectChar && isBlock(j)) break;
                int w = c == u'\t' ? tabWidth(lineOffset + x) : advances_[j];
                if (c == u' ') {  // spaces hang past the edge and never force a break
                    x += w;
                    noteBreak(j + 1);
                    continue;
                }
                if (x + w > available && j > start) {
                    overflow = true;
                    break;
                }
                if (c == kObjectChar) noteBreak(j);
                x += w;
                if (c == u'-' || c == u'\t' || c == kObjectChar) noteBreak(j + 1);
            }
            if (!overflow) {
                end = j;
            } else if (lastBreak) {
                end = lastBreak;
            } else {  // a word longer than the line: break by characters, clusters kept whole
                end = clusterStartAtOrBefore(units_, j);
                if (end <= start) end = clusterEndAtOrAfter(units_, start + 1);
            }
        }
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
    const int textWidth = list_.textRight - list_.textLeft;
    const int lineOffset = firstLine ? firstOffset_ : 0;
    const int x0 = list_.textLeft + left_ + lineOffset;
    const bool noWrap = para_->options & kNoWrap;
    int maxAbove = 0, maxBelow = 0;
    bool hasTab = false, isRule = false;

    auto addText = [&](const Segment& seg, size_t from, size_t to, int x) {
        Piece p;
        p.kind = PieceKind::Text;
        p.item = seg.item;
        p.start = uint32_t(from - seg.first);
        p.length = uint32_t(to - from);
        p.x = x;
        for (size_t u = from; u < to; ++u) p.width += advances_[u];
        p.y = seg.shift;  // made absolute once the baseline is known
        p.height = seg.above + seg.below;
        p.font = seg.font;
        list_.pieces.push_back(p);
        pieceUnits_.push_back(from);
        maxAbove = std::max(maxAbove, seg.above);
        maxBelow = std::max(maxBelow, seg.below);
        return p.width;
    };

    if (firstLine && markerItem_ >= 0) {
        Piece p;
        p.kind = PieceKind::Marker;
        p.item = markerItem_;
        p.length = 1;
        p.x = list_.textLeft + markerX_;
        p.width = markerWidth_;
        p.font = markerFonts_.id;
        p.height = markerFonts_.info.height();
        list_.pieces.push_back(p);
        maxAbove = std::max(maxAbove, markerFonts_.info.ascent);
        maxBelow = std::max(maxBelow, markerFonts_.info.descent);
    }
    const size_t contentFirst = list_.pieces.size();
    pieceUnits_.clear();

    // Width of the spaces that end the line: they hang and take no part in alignment.
    size_t visibleEnd = end;
    while (visibleEnd > start && units_[visibleEnd - 1] == u' ') --visibleEnd;
    int trailing = 0;
    for (size_t u = visibleEnd; u < end; ++u) trailing += advances_[u];

    int x = 0;
    while (segmentCursor_ < segments_.size() &&
           segments_[segmentCursor_].first + segments_[segmentCursor_].count <= start)
        ++segmentCursor_;
    for (size_t s = segmentCursor_; s < segments_.size() && segments_[s].first < end; ++s) {
        const Segment& seg = segments_[s];
        size_t from = std::max<size_t>(start, seg.first), to = std::min<size_t>(end, seg.first + seg.count);
        if (from >= to) continue;
        if (seg.kind == PieceKind::Text) {
            size_t runStart = from;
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
                tab.height = seg.above + seg.below;
                list_.pieces.push_back(tab);
                pieceUnits_.push_back(u);
                maxAbove = std::max(maxAbove, seg.above);
                maxBelow = std::max(maxBelow, seg.below);
                x += tab.width;
                hasTab = true;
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
        p.height = seg.height;
        p.index = seg.index;
        if (seg.kind == PieceKind::Rule) {
            p.x = -lineOffset;  // the rule spans the paragraph's text width whatever the first indent
            isRule = true;
        } else {
            maxAbove = std::max(maxAbove, seg.above);
        }
        list_.pieces.push_back(p);
        pieceUnits_.push_back(from);
        x += p.width;
    }

    if (list_.pieces.size() == contentFirst) {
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
            maxAbove = std::max(maxAbove, fonts.info.ascent);
            maxBelow = std::max(maxBelow, fonts.info.descent);
        }
    }

    // Alignment and justification.
    const int alignWidth = textWidth - left_ - right_ - lineOffset;
    const int visibleWidth = x - trailing;
    const int freeSpace = alignWidth - visibleWidth;
    int shift = 0;
    switch (para_->alignment) {
    case Alignment::Right: shift = std::max(0, freeSpace); break;
    case Alignment::Center: shift = std::max(0, freeSpace / 2); break;
    default: break;
    }
    int spaces = 0;
    if (para_->alignment == Alignment::Justify && !lastLine && !hasTab && freeSpace > 0) {
        for (size_t u = start; u < visibleEnd; ++u) spaces += units_[u] == u' ';
    }
    const int perSpace = spaces ? freeSpace / spaces : 0;
    int plusOneLeft = spaces ? freeSpace % spaces : 0;
    int added = 0;
    for (size_t k = contentFirst; k < list_.pieces.size(); ++k) {
        Piece& p = list_.pieces[k];
        p.x += x0 + shift + added;
        if (spaces && p.kind == PieceKind::Text) {
            size_t pieceFirst = pieceUnits_[k - contentFirst];
            size_t pieceEnd = std::min<size_t>(pieceFirst + p.length, visibleEnd);
            int count = 0;
            for (size_t u = pieceFirst; u < pieceEnd; ++u) count += units_[u] == u' ';
            p.justifiedSpaces = count;
            p.spaceExtra = perSpace;
            p.spaceExtraPlusOne = std::min(count, plusOneLeft);
            plusOneLeft -= p.spaceExtraPlusOne;
            int extra = count * perSpace + p.spaceExtraPlusOne;
            p.width += extra;
            added += extra;
        }
    }

    // Height, line spacing and the baseline.
    int natural = std::max(1, maxAbove + maxBelow);
    int height = natural, baselineOffset = maxAbove;
    const int spacing = std::clamp(para_->lineSpacing, 0, kMaxPixels);
    switch (para_->lineSpacingType) {
    case LineSpacingType::Percent: height = std::max(1, natural * std::min(spacing, 1000) / 100); break;
    case LineSpacingType::Space: height = natural + spacing; break;
    case LineSpacingType::AtLeast:
        height = std::max(natural, spacing);
        baselineOffset = height - maxBelow;
        break;
    case LineSpacingType::Exactly:
        height = std::max(1, spacing);
        baselineOffset = height - maxBelow;
        break;
    }
    if (isRule) {
        height = kRuleLineHeight;
        baselineOffset = height;
    }
    line.height = height;
    line.baseline = line.top + baselineOffset;
    for (size_t k = line.firstPiece; k < list_.pieces.size(); ++k) {
        Piece& p = list_.pieces[k];
        switch (p.kind) {
        case PieceKind::Text:
        case PieceKind::Tab:
        case PieceKind::Marker: p.y += line.baseline; break;
        case PieceKind::Picture:
        case PieceKind::Table: p.y = line.baseline - p.height; break;
        case PieceKind::Rule: p.y = line.top + (height - p.height) / 2; break;
        }
        // Only unbreakable objects (and text that may not wrap) widen the content: wrapped text,
        // a hanging space say, never calls for a horizontal scroll bar.
        if (p.kind == PieceKind::Picture || p.kind == PieceKind::Table || (noWrap && p.kind != PieceKind::Rule))
            maxRight = std::max(maxRight, p.right());
    }
    line.pieceCount = uint32_t(list_.pieces.size() - line.firstPiece);
    list_.lines.push_back(line);
    addMarks(line);
    y_ += height;
}

void ParagraphLayout::addMarks(const Line& line) {
    for (size_t k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k) {
        const Piece& p = list_.pieces[k];
        if (p.item == lastMarkedItem_) continue;
        lastMarkedItem_ = p.item;
        const Item& item = doc_.items[size_t(p.item)];
        if (item.pageBreakBefore()) list_.marks.push_back({MarkKind::PageBreak, line.top, p.x, p.item});
        if (doc_.checkpointOn(size_t(p.item)) >= 0) list_.marks.push_back({MarkKind::Checkpoint, line.top, p.x, p.item});
    }
}

DisplayList Layouter::layout(const Document& document, int width, const LayoutOptions& options) {
    DisplayList list;
    layoutInto(list, document, width, options, 0);
    return list;
}

void Layouter::layoutInto(DisplayList& list, const Document& document, int width, const LayoutOptions& options,
                          int depth) {
    list.document = &document;
    list.layoutWidth = std::max(0, width);
    list.textLeft = std::clamp(options.leftMargin, 0, kMaxPixels);
    list.textRight = std::max(list.textLeft + 1, width - std::clamp(options.rightMargin, 0, kMaxPixels));
    int y = std::clamp(options.topMargin, 0, kMaxPixels);
    int maxRight = 0;

    ParagraphLayout paragraph(*this, list, document, depth);
    const size_t count = document.items.size();
    int frameParagraphEnd = -1;  // item after the last framed paragraph, for merging frames
    const ParaStyle* frameStyle = nullptr;
    for (size_t first = 0; first < count;) {
        size_t end = first + 1;
        while (end < count && !document.items[end].startsParagraph()) ++end;
        const size_t firstLine = list.lines.size();
        y = paragraph.layout(first, end, y);

        const ParaStyle& style = paraStyle(document.items[first].paraNo);
        if (hasFrame(style) && list.lines.size() > firstLine) {
            const Line& top = list.lines[firstLine];
            const Line& bottom = list.lines.back();
            if (frameStyle && frameParagraphEnd == int(first) && sameFrame(*frameStyle, style)) {
                ParagraphFrame& frame = list.frames.back();
                frame.textBox.bottom = bottom.bottom();
            } else {
                ParagraphFrame frame;
                frame.paraNo = document.items[first].paraNo;
                int left = clampPixels(style.leftIndent) + std::min(0, clampPixels(style.firstIndent));
                frame.textBox = {list.textLeft + left, top.top, list.textRight - clampPixels(style.rightIndent),
                                 bottom.bottom()};
                list.frames.push_back(frame);
            }
            ParagraphFrame& frame = list.frames.back();
            const Sides& b = style.border.offsets;
            const Sides& g = style.background.offsets;
            frame.border = frame.textBox.inflate(b.left, b.top, b.right, b.bottom);
            frame.background = frame.textBox.inflate(g.left, g.top, g.right, g.bottom);
            frameStyle = &style;
            frameParagraphEnd = int(end);
        }
        first = end;
    }
    maxRight = paragraph.maxRight;
    if (document.trailingCheckpoint >= 0) {
        int bottom = list.lines.empty() ? y : list.lines.back().bottom();
        list.marks.push_back({MarkKind::FinalCheckpoint, bottom, list.textLeft, -1});
    }
    list.height = y + std::clamp(options.bottomMargin, 0, kMaxPixels);
    list.width = std::max(list.layoutWidth, maxRight + std::clamp(options.rightMargin, 0, kMaxPixels));
}

TableBox Layouter::layoutTable(const Table& table, int32_t item, int availableWidth, int depth) {
    TableBox box;
    box.item = item;
    box.borderWidth = std::clamp(table.borderWidth, 0, 100);
    box.borderColor = table.borderColor;
    const int outer = box.borderWidth;
    const int spacing = std::clamp(table.cellSpacing, 0, 1000);
    const int padding = std::clamp(table.cellPadding, 0, 1000);
    const size_t rowCount = table.rows.size();
    std::vector<int> rowHeights(rowCount, 0);
    struct Span { size_t cell; size_t row; size_t rows; int needed; };
    std::vector<Span> spans;
    int right = outer + spacing;

    for (size_t r = 0; r < rowCount; ++r) {
        const TableRow& row = table.rows[r];
        int x = outer + spacing + std::clamp(row.leftPx, 0, kMaxPixels);
        int known = 0, unsized = 0;
        for (const TableCell& cell : row.cells) {
            if (cell.widthPx > 0) known += std::min(cell.widthPx, kMaxPixels);
            else ++unsized;
        }
        const int share = unsized ? std::max(2 * padding + 20, (availableWidth - x - known - outer -
                                                                 spacing * int(row.cells.size())) / unsized)
                                  : 0;
        rowHeights[r] = std::clamp(row.heightPx, 0, kMaxPixels);
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const TableCell& cell = row.cells[c];
            const int w = cell.widthPx > 0 ? std::min(cell.widthPx, kMaxPixels) : share;
            if (cell.rowSpan != 0) {
                CellBox cb;
                cb.row = int(r);
                cb.column = int(c);
                cb.background = cell.background;
                cb.borderWidth = std::clamp(cell.borderWidth, 0, 100);
                cb.borderColor = cell.borderColor;
                cb.rect = {x, 0, x + w, 0};
                const int inset = cb.borderWidth + padding;
                cb.contentOrigin = {x + inset, inset};
                int contentHeight = 0;
                if (cell.content && depth < kMaxNesting) {  // deeper cells show empty
                    cb.document = cell.content.get();
                    cb.content = std::make_unique<DisplayList>();
                    layoutInto(*cb.content, *cell.content, std::max(1, w - 2 * inset), {0, 0, 0, 0}, depth + 1);
                    contentHeight = cb.content->height;
                }
                const int needed = contentHeight + 2 * inset;
                const size_t rows = std::min<size_t>(size_t(std::max(1, cell.rowSpan)), rowCount - r);
                if (rows == 1) rowHeights[r] = std::max(rowHeights[r], needed);
                else spans.push_back({box.cells.size(), r, rows, needed});
                box.cells.push_back(std::move(cb));
            }
            x += w + spacing;
        }
        right = std::max(right, x);
    }
    for (const Span& span : spans) {
        int total = spacing * int(span.rows - 1);
        for (size_t r = span.row; r < span.row + span.rows; ++r) total += rowHeights[r];
        if (span.needed > total) rowHeights[span.row + span.rows - 1] += span.needed - total;
    }
    std::vector<int> rowTops(rowCount + 1);
    int y = outer + spacing;
    for (size_t r = 0; r < rowCount; ++r) {
        rowTops[r] = y;
        y += rowHeights[r] + spacing;
    }
    rowTops[rowCount] = y;
    for (CellBox& cb : box.cells) {
        const TableCell& cell = table.rows[size_t(cb.row)].cells[size_t(cb.column)];
        const size_t rows = std::min<size_t>(size_t(std::max(1, cell.rowSpan)), rowCount - size_t(cb.row));
        cb.rect.top = rowTops[size_t(cb.row)];
        cb.rect.bottom = rowTops[size_t(cb.row) + rows] - spacing;
        cb.contentOrigin.y += cb.rect.top;
    }
    box.width = right + outer;
    box.height = y + outer;
    return box;
}

const TextStyle& Layouter::textStyle(int no) const {
    return no >= 0 && no < sheet_.textCount() ? sheet_.text(no) : kDefaultTextStyle;
}

const ParaStyle& Layouter::paraStyle(int no) const {
    return no >= 0 && no < sheet_.paraCount() ? sheet_.para(no) : kDefaultParaStyle;
}

Layouter::Fonts& Layouter::fontsOf(int styleNo) {
    Fonts* fonts = &defaultFonts_;
    if (styleNo >= 0 && styleNo < sheet_.textCount()) {
        if (styleFonts_.size() < size_t(sheet_.textCount())) styleFonts_.resize(size_t(sheet_.textCount()));
        fonts = &styleFonts_[size_t(styleNo)];
    }
    if (fonts->id == 0) {
        const TextStyle& style = textStyle(styleNo);
        fonts->id = metrics_.font(style, std::clamp(style.charScale, 1, 1000));
        fonts->info = metrics_.info(fonts->id);
    }
    return *fonts;
}

FontId Layouter::textFont(int styleNo) { return fontsOf(styleNo).id; }
const FontInfo& Layouter::textFontInfo(int styleNo) { return fontsOf(styleNo).info; }

const ListLevel& Layouter::markerLevel(const Document& document, const Item& item) const {
    if (item.payload < 0 || size_t(item.payload) >= document.markers.size()) return kDefaultListLevel;
    const ListMarkerInfo& marker = document.markers[size_t(item.payload)];
    if (marker.listNo < 0 || marker.listNo >= sheet_.listCount()) return kDefaultListLevel;
    const ListStyle& list = sheet_.list(marker.listNo);
    if (marker.level < 0 || size_t(marker.level) >= list.levels.size()) return kDefaultListLevel;
    return list.levels[size_t(marker.level)];
}

Layouter::Fonts Layouter::markerFont(const ListLevel& level) {
    TextStyle style;
    style.fontName = level.fontName;
    style.sizeDouble = level.fontSizeDouble;
    style.style = level.fontStyle;
    style.charset = level.fontCharset;
    style.color = level.fontColor;
    Fonts fonts;
    fonts.id = metrics_.font(style, 100);
    fonts.info = metrics_.info(fonts.id);
    return fonts;
}

std::u16string_view Layouter::pieceText(const Document& document, const Piece& piece) const {
    if (piece.item < 0 || size_t(piece.item) >= document.items.size()) return {};
    const Item& item = document.items[size_t(piece.item)];
    if (piece.kind == PieceKind::Marker) return document.markerText(item);
    if (piece.kind != PieceKind::Text) return {};
    std::u16string_view text = itemText(document, item);
    if (piece.start >= text.size()) return {};
    return text.substr(piece.start, piece.length);
}

void Layouter::pieceAdvances(const Document& document, const Piece& piece, std::vector<int>& out) {
    if (piece.kind != PieceKind::Text && piece.kind != PieceKind::Marker) {
        out.assign(1, piece.width);
        return;
    }
    std::u16string_view text = pieceText(document, piece);
    out.assign(text.size(), 0);
    if (text.empty()) return;
    metrics_.advances(piece.font, text, out.data());
    if (piece.kind == PieceKind::Marker) return;
    const Item& item = document.items[size_t(piece.item)];
    std::u16string_view whole = itemText(document, item);
    if (int spacing = std::clamp(textStyle(item.styleNo).charSpacing, -100, 100)) {
        for (size_t u = 0; u < text.size(); ++u)
            if (!isClusterContinuation(whole, piece.start + u)) out[u] += spacing;
    }
    int spaces = 0;
    for (size_t u = 0; u < text.size() && spaces < piece.justifiedSpaces; ++u) {
        if (text[u] != u' ') continue;
        out[u] += piece.spaceExtra + (spaces < piece.spaceExtraPlusOne ? 1 : 0);
        ++spaces;
    }
}

}  // namespace jov::richtext
