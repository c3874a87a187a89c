/*
 * Turns a selection into clipboard formats and puts them on the Windows clipboard. copyToClipboard
 * has selectionFormats build a list of items, each holding bytes or an enhanced metafile, then
 * empties the clipboard and hands the items over one by one. Bytes travel as movable global memory
 * from globalCopy, which the drag code uses too. A handle that the clipboard accepts belongs to
 * the system; one that it refuses is freed here. Failing to open the clipboard throws with the
 * system's text, while a picture that cannot be converted is left out.
 */
#include "richtext/win/clipboard.h"

#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "common/user_error.h"
#include "common/win/system_library.h"
#include "common/win/wide_string.h"
#include "richtext/picture/decode_policy.h"
#include "richtext/picture/bitmap_file.h"
#include "richtext/picture/picture_header.h"
#include "richtext/view/clipboard_open.h"
#include "richtext/win/picture_cache.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/rtf/rtf_writer.h"
#include "richtext/rvf/rvf_writer.h"

namespace jov::richtext {
namespace {

// The system's text for `code` without its trailing line break, so that it can end a sentence of
// ours. A code without a text gives its number: 1234567 becomes "error 1234567".
std::u16string systemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system writes a pointer into `text`, hence the cast, and LocalFree
    // must release it. IGNORE_INSERTS leaves placeholders such as %1 alone, since no arguments are
    // passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Digits through std::to_string: std::to_wstring formats with swprintf, which weighs 30 KB.
    const std::string number = std::to_string(code);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::wstring(number.begin(), number.end());
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    return win::toUtf16(message);
}

// Reads the thread's last error, so no other system call may come between the failed open and this
// one.
[[noreturn]] void throwCannotOpen() {
    throw UserError(cannotOpenClipboardMessage(systemErrorText(GetLastError())));
}

// The single picture that `range` covers exactly, or null.
const Picture* onlyPicture(const Document& document, const DocRange& range) {
    const std::vector<RangePiece> pieces = piecesOf(document, DocumentRange::of(range));
    // A picture selected together with text, or an item covered in part, does not count.
    if (pieces.size() != 1 || !pieces[0].whole(document)) return nullptr;
    const Item& item = document.items[pieces[0].item];
    // The sign is tested before the cast, because a negative payload would turn into a huge index.
    if (item.kind != ItemKind::Picture || item.payload < 0 || size_t(item.payload) >= document.pictures.size())
        return nullptr;
    return &document.pictures[size_t(item.payload)];
}

// A packed DIB (header, then bottom-up 32-bit rows) of a raster picture, decoded with GDI+.
std::string dibOf(const Picture& picture) {
    if (!win::systemLibrary("gdiplus.dll")) return {};
    const win::ComPtr<IStream> stream = streamOf(picture);
    if (!stream) return {};
    std::string dib;
    {
        // The bitmap reads from the stream for as long as it lives, so the stream is declared
        // outside this block and goes after it.
        Gdiplus::Bitmap bitmap(stream.get());
        const int width = int(bitmap.GetWidth()), height = int(bitmap.GetHeight());
        Gdiplus::BitmapData data{};
        Gdiplus::Rect all(0, 0, width, height);
        // Asking for 32bppRGB makes GDI+ convert whatever pixel format the file has, so one header
        // layout fits every picture.
        if (bitmap.GetLastStatus() == Gdiplus::Ok && width > 0 && height > 0 &&
            bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) == Gdiplus::Ok) {
            BITMAPINFOHEADER header{};
            header.biSize = sizeof header;
            header.biWidth = width;
            header.biHeight = height;  // bottom-up
            header.biPlanes = 1;
            header.biBitCount = 32;
            header.biCompression = BI_RGB;
            // Four bytes a pixel keep rows on the DWORD boundary a DIB needs, without padding: 5
            // pixels take 20 bytes.
            const size_t row = size_t(width) * 4;
            header.biSizeImage = DWORD(row * size_t(height));
            dib.assign(reinterpret_cast<const char*>(&header), sizeof header);
            // GDI+ addresses rows from the top and the DIB starts at the bottom, so a height of 3
            // writes rows 2, 1, 0. Stepping by Stride but copying `row` bytes drops any padding
            // and also works for a negative stride.
            for (int y = height - 1; y >= 0; --y)
                dib.append(static_cast<const char*>(data.Scan0) + ptrdiff_t(y) * data.Stride, row);
            bitmap.UnlockBits(&data);
        }
    }
    return dib;
}

}  // namespace

std::vector<ClipboardItem> selectionFormats(const Document& document, const DocRange& range, const StyleSheet& sheet,
                                            const ColorResolver& colors) {
    const DocumentRange part = DocumentRange::of(range);
    std::vector<ClipboardItem> items;

    items.push_back(
        {RegisterClipboardFormatW(kRichViewClipboardFormat), rvfClipboardBlock(document, part, sheet), {}});

    if (const Picture* entry = onlyPicture(document, range)) {
        // Storage handed to pictureShown; it is declared here so that it outlives `picture`, which
        // may point into it.
        Picture invalidPicture;
        const Picture* picture = &pictureShown(*entry, sheet.invalidPicture, invalidPicture);
        // A raster picture that the view does not decode (a decompression bomb) copies as the
        // stand-in it shows.
        const bool isMetafile = picture->format == PictureFormat::Wmf || picture->format == PictureFormat::Emf;
        if (const auto header = checkPictureHeader(picture->format, picture->data);
            !isMetafile && header && inflatesTooFar({header->width, header->height}, picture->data.size()))
            picture = &pictureShown(Picture{}, sheet.invalidPicture, invalidPicture);
        if (isMetafile) {
            // When no metafile or DIB can be made, the selection still goes out as our own block
            // and as RTF.
            if (win::EnhMetafile metafile{enhancedMetafileOf(*picture)})
                items.push_back({CF_ENHMETAFILE, {}, std::move(metafile)});
        } else if (std::string dib = dibOf(*picture); !dib.empty()) {
            items.push_back({CF_DIB, std::move(dib), {}});
        }
    } else {
        items.push_back({CF_UNICODETEXT, unicodeClipboardText(document, part, &sheet), {}});
    }

    items.push_back(
        {RegisterClipboardFormatW(kRtfClipboardFormat), rtfClipboardText(document, part, sheet, &colors), {}});
    return items;
}

HGLOBAL globalCopy(const std::string& bytes) {
    // Movable memory is what the clipboard and OLE expect. A movable block of zero bytes would
    // have nothing to lock, hence the minimum of one.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
    if (!memory) return nullptr;
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    return memory;
}

namespace {

// Hands one item to the open clipboard, which then owns its memory.
void put(ClipboardItem& item) {
    if (item.metafile) {
        // Released only after success: a refused metafile stays with the item, which deletes it.
        if (SetClipboardData(item.format, item.metafile.get())) static_cast<void>(item.metafile.release());
        return;
    }
    const HGLOBAL memory = globalCopy(item.bytes);
    // A null handle must not reach SetClipboardData, where it would promise to render the format
    // later.
    if (memory && !SetClipboardData(item.format, memory)) GlobalFree(memory);
}

}  // namespace

void copyToClipboard(HWND owner, const Document& document, const DocRange& range, const StyleSheet& sheet,
                     const ColorResolver& colors) {
    // Made before the clipboard is opened, so that it stays open only briefly.
    std::vector<ClipboardItem> items = selectionFormats(document, range, sheet, colors);

    // Throws before anything is emptied, so the old contents survive this failure.
    if (!OpenClipboard(owner)) throwCannotOpen();
    EmptyClipboard();
    CloseClipboard();

    if (!openClipboardWithRetries([&] { return OpenClipboard(owner) != FALSE; }, [](int ms) { Sleep(DWORD(ms)); }))
        throwCannotOpen();
    for (ClipboardItem& item : items) put(item);
    CloseClipboard();
}

}  // namespace jov::richtext
