// Draws the document's pictures with the platform's decoders: PNG, JPEG and BMP through GDI+
// (the program starts GDI+ before any window exists), Windows metafiles converted to enhanced ones,
// and enhanced metafiles played into the target rectangle. A picture is decoded on its first paint
// and kept until the cache is cleared (when the view's document changes) or, once kMaxDecoded
// pictures are kept, until it is the one painted least recently. The sheet's stand-in, which the
// pictures that cannot be shown share, is decoded once for them all.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <memory>

#include "common/lru_cache.h"
#include "richtext/document/document.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// A metafile picture (WMF or EMF) as an enhanced metafile that the caller deletes; null when the data
// does not convert.
HENHMETAFILE enhancedMetafileOf(const Picture& picture);

// A stream over a copy of the picture's bytes, for GDI+ to decode; the caller releases it.
IStream* streamOf(const Picture& picture);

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
    // Draws `picture` stretched to `bounds`; a picture that does not decode draws nothing.
    void draw(HDC dc, const Picture& picture, const RECT& bounds);
    void clear();

private:
    struct Decoded;
    const Decoded& decoded(const Picture& picture);

    LruCache<const Picture*, std::unique_ptr<Decoded>> pictures_;
    const Bitmap* invalidPicture_ = nullptr;
    std::unique_ptr<Decoded> decodedInvalidPicture_;
};

}  // namespace jov::richtext
