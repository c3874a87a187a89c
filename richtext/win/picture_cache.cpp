#include "richtext/win/picture_cache.h"

#include <algorithm>

#include "richtext/rtf/bitmap_file.h"
#include "richtext/rtf/picture_header.h"

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "common/win/system_library.h"

namespace jov::richtext {

struct PictureCache::Decoded {
    // Which picture this was made from: a cleared document may leave a new picture at the same address.
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    HENHMETAFILE metafile = nullptr;

    ~Decoded() {
        if (metafile) DeleteEnhMetaFile(metafile);
    }
};

namespace {

std::unique_ptr<Gdiplus::Bitmap> decodeBitmap(const Picture& picture) {
    if (!win::systemLibrary("gdiplus.dll")) return nullptr;  // no GDI+: shown as a picture that cannot be read
    IStream* stream = streamOf(picture);
    if (!stream) return nullptr;
    // A copy in memory of its own, so that the decoded picture no longer needs the stream.
    std::unique_ptr<Gdiplus::Bitmap> result;
    {
        Gdiplus::Bitmap source(stream);
        const bool read = source.GetLastStatus() == Gdiplus::Ok;
        const int width = read ? int(source.GetWidth()) : 0, height = read ? int(source.GetHeight()) : 0;
        // The reader shows pictures that declare more pixels as the invalid picture; this catches
        // any whose header it could not read.
        if (read && !pictureTooLarge({width, height})) {
            auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
            if (copy->GetLastStatus() == Gdiplus::Ok) {
                Gdiplus::Graphics graphics(copy.get());
                graphics.DrawImage(&source, 0, 0, width, height);
                result = std::move(copy);
            }
        }
    }
    stream->Release();
    return result;
}

}  // namespace

HENHMETAFILE enhancedMetafileOf(const Picture& picture) {
    if (picture.data.empty() || picture.data.size() > 0x7FFFFFFF) return nullptr;
    const UINT size = UINT(picture.data.size());
    if (picture.format == PictureFormat::Emf) return SetEnhMetaFileBits(size, picture.data.data());
    // A Windows metafile has no size of its own: the picture's size in HIMETRIC says how to map it.
    METAFILEPICT mapping{};
    mapping.mm = MM_ANISOTROPIC;
    mapping.xExt = MulDiv(std::max(1, picture.widthPx), 2540, 96);
    mapping.yExt = MulDiv(std::max(1, picture.heightPx), 2540, 96);
    return SetWinMetaFileBits(size, picture.data.data(), nullptr, &mapping);
}

IStream* streamOf(const Picture& picture) {
    if (picture.data.empty() || picture.data.size() > 0x7FFFFFFF) return nullptr;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, picture.data.size());
    if (!memory) return nullptr;
    if (void* bytes = GlobalLock(memory)) {
        std::copy(picture.data.begin(), picture.data.end(), static_cast<uint8_t*>(bytes));
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

PictureCache::PictureCache() : pictures_(kMaxDecoded) {}
PictureCache::~PictureCache() = default;

void PictureCache::clear() {
    pictures_.clear();
    decodedInvalidPicture_.reset();
}

const PictureCache::Decoded& PictureCache::decoded(const Picture& picture) {
    if (showsInvalidPicture(picture)) {
        static const Decoded kNothing;
        if (!invalidPicture_) return kNothing;
        // Made again when the sheet's bitmap changes.
        const auto* pixels = reinterpret_cast<const uint8_t*>(invalidPicture_->pixels.data());
        if (!decodedInvalidPicture_ || decodedInvalidPicture_->data != pixels ||
            decodedInvalidPicture_->size != invalidPicture_->pixels.size()) {
            Picture shown;
            decodedInvalidPicture_ = std::make_unique<Decoded>();
            decodedInvalidPicture_->data = pixels;
            decodedInvalidPicture_->size = invalidPicture_->pixels.size();
            decodedInvalidPicture_->bitmap = decodeBitmap(pictureShown(picture, *invalidPicture_, shown));
        }
        return *decodedInvalidPicture_;
    }
    std::unique_ptr<Decoded>& slot = pictures_.get(&picture, [] { return std::unique_ptr<Decoded>(); });
    if (slot && slot->data == picture.data.data() && slot->size == picture.data.size()) return *slot;
    slot = std::make_unique<Decoded>();
    slot->data = picture.data.data();
    slot->size = picture.data.size();
    switch (picture.format) {
    case PictureFormat::Wmf:
    case PictureFormat::Emf: slot->metafile = enhancedMetafileOf(picture); break;
    default: slot->bitmap = decodeBitmap(picture); break;
    }
    return *slot;
}

void PictureCache::draw(HDC dc, const Picture& picture, const RECT& bounds) {
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) return;
    const Decoded& d = decoded(picture);
    if (d.metafile) {
        PlayEnhMetaFile(dc, d.metafile, &bounds);
    } else if (d.bitmap) {  // decoded, so GDI+ is there
        Gdiplus::Graphics graphics(dc);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(d.bitmap.get(), Gdiplus::Rect(bounds.left, bounds.top, width, height));
    }
}

}  // namespace jov::richtext
