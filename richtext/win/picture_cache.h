// Draws the document's pictures with the platform's decoders: PNG, JPEG and BMP through GDI+
// (the program starts GDI+ before any window exists), Windows metafiles converted to enhanced ones,
// and enhanced metafiles played into the target rectangle. A raster picture is decoded on its first
// paint at the size it is drawn (never larger than itself) and only that is kept; one whose file
// cannot pay for its pixels (decode_policy.h), or that does not decode, or for which memory runs
// out, draws the sheet's stand-in. What is kept stays within a budget of bytes and of entries, the
// least recently drawn going first, until the cache is cleared (when the view's document changes).
// The stand-in itself is decoded once for all the pictures that show it.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <memory>

#include "common/win/com_ptr.h"
#include "richtext/document/document.h"
#include "richtext/picture/decode_policy.h"
#include "richtext/picture/pixel_budget_cache.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// A metafile picture (WMF or EMF) as an enhanced metafile that the caller deletes; null when the data
// does not convert.
HENHMETAFILE enhancedMetafileOf(const Picture& picture);

// A stream over a copy of the picture's bytes, for GDI+ to decode; null when memory runs out.
win::ComPtr<IStream> streamOf(const Picture& picture);

class PictureCache {
public:
    // Each metafile is a GDI object; a few dozen cover any screenful.
    static constexpr size_t kMaxDecoded = 32;

    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The bitmap that pictures showing the stand-in (showsInvalidPicture) draw; it outlives the cache's use.
    void setInvalidPicture(const Bitmap* invalidPicture) { invalidPicture_ = invalidPicture; }
    // Draws `picture` stretched to `bounds`.
    void draw(HDC dc, const Picture& picture, const RECT& bounds);
    void clear();

private:
    struct Decoded;
    // Null when the picture draws the stand-in.
    const Decoded* decoded(const Picture& picture, Size drawn);
    const Decoded& invalidPicture();

    PixelBudgetCache<const Picture*, std::unique_ptr<Decoded>> pictures_;
    const Bitmap* invalidPicture_ = nullptr;
    std::unique_ptr<Decoded> decodedInvalidPicture_;
};

}  // namespace jov::richtext
