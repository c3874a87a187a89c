// The view's copy command on the Windows clipboard. The selection goes out in three formats, in
// this order: our "RichView Format" block (a 4-byte little-endian length, then the bytes), Unicode
// text (or, for a selection that is exactly one picture, the picture as a DIB or an enhanced
// metafile), and "Rich Text Format". The clipboard is emptied first, and a copy fails at once when
// it cannot be opened for that; a busy clipboard is then asked again for writing up to 5 times,
// after pauses of 250, 500, 750 and 1000 ms.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "common/color.h"
#include "common/win/gdi.h"
#include "richtext/document/document.h"
#include "richtext/selection/position.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

constexpr wchar_t kRichViewClipboardFormat[] = L"RichView Format";
constexpr wchar_t kRtfClipboardFormat[] = L"Rich Text Format";

// One format of a selection as it goes to the clipboard or into a drag: bytes for global memory,
// or an enhanced metafile (CF_ENHMETAFILE), deleted with the item unless handed on.
struct ClipboardItem {
    UINT format = 0;
    std::string bytes;
    win::EnhMetafile metafile;
};

// The formats of `range` of `document`, in the order they are offered.
std::vector<ClipboardItem> selectionFormats(const Document& document, const DocRange& range, const StyleSheet& sheet,
                                            const ColorResolver& colors);

// Global memory holding a copy of `bytes` (at least one byte), or null.
HGLOBAL globalCopy(const std::string& bytes);

// Copies `range` of `document` (the document the selection lies in). Throws UserError
// "Cannot open clipboard: <the system's error text>" when the clipboard cannot be opened.
void copyToClipboard(HWND owner, const Document& document, const DocRange& range, const StyleSheet& sheet,
                     const ColorResolver& colors);

}  // namespace jov::richtext
