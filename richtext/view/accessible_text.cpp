/*
 * Builds a document's plain text once, in the constructor, while a Recorder notes where each
 * item's text starts and ends. Later queries only read that record: offsetOf follows a position's
 * cell path to the document that holds it, looks up its offsets by address and clamps the result,
 * and spanOf and textOf build on offsetOf. Since the root is held by reference and the map is
 * keyed by address, the document and its cells must stay alive and in place as long as this object
 * is used.
 */
#include "richtext/view/accessible_text.h"

#include <algorithm>

#include "richtext/writers/plain_text_writer.h"

namespace jov::richtext {
namespace {

// An item's payload is its index into the document's tables. Gives null for other kinds of item
// and for an index out of range.
const Table* tableOf(const Document& document, const Item& item) {
    if (item.kind != ItemKind::Table || item.payload < 0 || size_t(item.payload) >= document.tables.size()) return nullptr;
    return &document.tables[size_t(item.payload)];
}

}  // namespace

// Notes where the plain text walk put each item.
class AccessibleText::Recorder final : public PlainTextOffsets {
public:
    explicit Recorder(AccessibleText& text) : text_(text) {}
    void item(const Document& document, size_t index, size_t start, size_t end) override {
        offsetsOf(document).items[index] = {start, end};
    }
    void documentEnd(const Document& document, size_t end) override { offsetsOf(document).end = end; }

private:
    // Either callback may be the first for a document, so both create the entry here; after that
    // the resize changes nothing.
    Offsets& offsetsOf(const Document& document) {
        Offsets& offsets = text_.offsets_[&document];  // stays in place while nested documents are added
        offsets.items.resize(document.items.size());
        return offsets;
    }

    AccessibleText& text_;
};

AccessibleText::AccessibleText(const Document& document) : root_(document) {
    Recorder recorder(*this);
    appendPlainText(document, DocumentRange::whole(document), text_, &recorder);
}

// Each step enters one cell's content, so the next step's item number counts within that cell. An
// empty path gives the root; a bad index, a non-table item or a cell without content gives null.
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
    // For a text span of 10 to 15, offset 3 gives 13 and offset 9 is clamped to 15. Other items
    // have no inner positions, so any offset but 0 means after the item.
    const bool hasText = item.kind == ItemKind::Text || item.kind == ItemKind::NoteReference;
    return hasText ? std::min(span.start + position.at.offset, span.end) : span.end;
}

TextSpan AccessibleText::spanOf(const DocRange& range) const {
    const size_t start = offsetOf({range.path, range.start}), end = offsetOf({range.path, range.end});
    // Ordering the two ends lets a range given backwards work too, and keeps the length in textOf
    // from wrapping below zero.
    return {std::min(start, end), std::max(start, end)};
}

std::u16string_view AccessibleText::textOf(const DocRange& range) const {
    const TextSpan span = spanOf(range);
    return std::u16string_view(text_).substr(span.start, span.end - span.start);
}

}  // namespace jov::richtext
