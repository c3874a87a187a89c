// Shared by the RTF reader's tests: the view's real starting sheet and reading settings (from the
// layout resource), reading a string onto a copy of them, and the text of a document by paragraph.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "forms/layout_resource.h"
#include "intro/reading_properties.h"
#include "intro/style_sheet_content.h"
#include "richtext/encoding/system_code_page.h"
#include "richtext/rtf/rtf_reader.h"

namespace jov::richtext::rtf_fixture {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct ViewSetup {
    StyleSheet sheet;
    ReadSettings settings;
};

// The sheet's starting content and RichViewEdit1's settings, parsed once.
inline const ViewSetup& viewSetup() {
    static const ViewSetup setup = [] {
        ViewSetup made;
        forms::LayoutObject root;
        std::string layout = readFile(JOV_SOURCE_DIR "/resources/jov80p.layout");
        if (forms::parseLayout(layout, root)) return made;
        intro::fillStyleSheet(*root.child("RVStyle1"), made.sheet);
        made.settings = intro::readSettingsFrom(*root.child("RichViewEdit1"));
        return made;
    }();
    return setup;
}

struct Loaded {
    StyleSheet sheet;
    Document doc;
    ReadResult result;
};

inline Loaded load(std::string_view rtf, const ReadSettings& settings = viewSetup().settings,
                   const CodePageConverter& converter = systemCodePageConverter()) {
    Loaded loaded{viewSetup().sheet, {}, {}};
    loaded.result = readRtf(rtf, loaded.doc, loaded.sheet, settings, converter);
    return loaded;
}

// The text of each paragraph (list markers and note marks included, pictures and tables left out).
inline std::vector<std::u16string> paragraphs(const Document& doc) {
    std::vector<std::u16string> out;
    for (const Item& item : doc.items) {
        if (item.startsParagraph() || out.empty()) out.emplace_back();
        if (item.kind == ItemKind::ListMarker) out.back() += std::u16string(doc.markerText(item)) + u" ";
        else if (item.kind == ItemKind::Text || item.kind == ItemKind::NoteReference) out.back() += doc.textOf(item);
    }
    return out;
}

inline std::string utf8(std::u16string_view text);

// All paragraphs in UTF-8, separated by '|', for short comparisons.
inline std::string allText(const Document& doc) {
    std::u16string out;
    std::vector<std::u16string> all = paragraphs(doc);
    for (size_t i = 0; i < all.size(); ++i) out += (i ? u"|" : u"") + all[i];
    return utf8(out);
}

// The items of the text kind, in order (copies: a document's items are read by value).
struct ItemCopy {
    Item item;
    const Item* operator->() const { return &item; }
    const Item& operator*() const { return item; }
};
inline std::vector<ItemCopy> textItems(const Document& doc) {
    std::vector<ItemCopy> out;
    for (const Item& item : doc.items)
        if (item.kind == ItemKind::Text) out.push_back({item});
    return out;
}

inline std::string utf8(std::u16string_view text) { return utf16ToUtf8(text); }

// How deep the documents in table cells and notes nest below `doc` (0: none).
inline int nestingOf(const Document& doc) {
    int deepest = 0;
    for (const Note& note : doc.notes)
        if (note.content) deepest = std::max(deepest, 1 + nestingOf(*note.content));
    for (const Table& table : doc.tables)
        for (const TableRow& row : table.rows)
            for (const TableCell& cell : row.cells)
                if (cell.content) deepest = std::max(deepest, 1 + nestingOf(*cell.content));
    return deepest;
}

}  // namespace jov::richtext::rtf_fixture
