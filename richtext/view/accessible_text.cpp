#include "richtext/view/accessible_text.h"

#include <algorithm>

namespace jov::richtext {
namespace {

constexpr std::u16string_view kParagraphBreak = u"\r\n";
constexpr int kMaxDepth = 64;  // as deep as the clipboard's text follows nested tables

const Table* tableOf(const Document& document, const Item& item) {
    if (item.kind != ItemKind::Table || item.payload < 0 || size_t(item.payload) >= document.tables.size()) return nullptr;
    return &document.tables[size_t(item.payload)];
}

}  // namespace

AccessibleText::AccessibleText(const Document& document) : root_(document) {
    appendDocument(document, kParagraphBreak, 0);
}

// The same walk as the clipboard's plain text, recording where each item's text lies.
void AccessibleText::appendDocument(const Document& document, std::u16string_view paragraphBreak, int depth) {
    Offsets& offsets = offsets_[&document];  // stays in place while nested documents are added
    offsets.items.assign(document.items.size(), TextSpan{});
    bool afterTable = false;  // a table's last row already ended its line
    for (size_t i = 0; i < document.items.size(); ++i) {
        const Item& item = document.items[i];
        if (i > 0 && !afterTable && (item.startsParagraph() || item.kind == ItemKind::Table)) text_ += paragraphBreak;
        afterTable = false;
        offsets.items[i].start = text_.size();
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::NoteReference:
            text_ += document.textOf(item);
            break;
        case ItemKind::ListMarker:
            if (item.payload >= 0 && size_t(item.payload) < document.markers.size()) {
                text_ += document.markerText(item);
                text_ += u'\t';
            }
            break;
        case ItemKind::Table:
            if (const Table* table = tableOf(document, item)) {
                for (const TableRow& row : table->rows) {
                    for (size_t c = 0; c < row.cells.size(); ++c) {
                        if (c > 0) text_ += u'\t';
                        // A cell's paragraphs are joined by spaces, so that a row stays one line.
                        const Document* cell = row.cells[c].content.get();
                        if (cell && depth < kMaxDepth) appendDocument(*cell, u" ", depth + 1);
                    }
                    text_ += paragraphBreak;
                }
                afterTable = true;
            }
            break;
        case ItemKind::Picture:
        case ItemKind::Break:
            break;
        }
        offsets.items[i].end = text_.size();
    }
    offsets.end = text_.size();
}

const Document* AccessibleText::documentAt(const std::vector<CellRef>& path) const {
    const Document* document = &root_;
    for (const CellRef& step : path) {
        if (step.tableItem < 0 || size_t(step.tableItem) >= document->items.size()) return nullptr;
        const Table* table = tableOf(*document, document->items[size_t(step.tableItem)]);
        if (!table || step.row < 0 || size_t(step.row) >= table->rows.size()) return nullptr;
        const TableRow& row = table->rows[size_t(step.row)];
        if (step.column < 0 || size_t(step.column) >= row.cells.size() || !row.cells[size_t(step.column)].content)
            return nullptr;
        document = row.cells[size_t(step.column)].content.get();
    }
    return document;
}

size_t AccessibleText::offsetOf(const Position& position) const {
    const Document* document = documentAt(position.path);
    const auto found = document ? offsets_.find(document) : offsets_.end();
    if (found == offsets_.end()) return text_.size();  // a path that leads nowhere, or deeper than the text goes
    const Offsets& offsets = found->second;
    if (position.at.item < 0) return offsets.items.empty() ? offsets.end : offsets.items.front().start;
    const size_t index = size_t(position.at.item);
    if (index >= offsets.items.size()) return offsets.end;
    const TextSpan span = offsets.items[index];
    if (position.at.offset == 0) return span.start;
    const Item& item = document->items[index];
    const bool hasText = item.kind == ItemKind::Text || item.kind == ItemKind::NoteReference;
    return hasText ? std::min(span.start + position.at.offset, span.end) : span.end;
}

TextSpan AccessibleText::spanOf(const DocRange& range) const {
    const size_t start = offsetOf({range.path, range.start}), end = offsetOf({range.path, range.end});
    return {std::min(start, end), std::max(start, end)};
}

std::u16string_view AccessibleText::textOf(const DocRange& range) const {
    const TextSpan span = spanOf(range);
    return std::u16string_view(text_).substr(span.start, span.end - span.start);
}

}  // namespace jov::richtext
