#include "richtext/win/picture_cache.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "richtext/picture/bitmap_file.h"
#include "richtext/picture/picture_header.h"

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
    Size drawn;                // the size it was decoded for
    Size decodedSize;          // of `pixels`
    std::vector<uint32_t> pixels;  // 32-bit premultiplied ARGB, top-down
    HENHMETAFILE metafile = nullptr;

    bool madeFrom(const Picture& picture) const { return data == picture.data.data() && size == picture.data.size(); }
    bool shows() const { return metafile || !pixels.empty(); }
    size_t bytes() const { return pixels.size() * sizeof(uint32_t) + (metafile ? size : 0); }
    ~Decoded() {
        if (metafile) DeleteEnhMetaFile(metafile);
    }
};

namespace {

// Decodes `picture` into `out` at the size decodeSize gives for `drawn`. No pixels when it does not
// decode, when its file cannot pay for its pixels, or when memory runs out (GDI+ then answers
// OutOfMemory; our own buffer throws).
void decodeBitmap(const Picture& picture, Size drawn, std::vector<uint32_t>& pixels, Size& size) {
    // Judged by the header before GDI+ allocates anything for the whole picture.
    if (const auto header = checkPictureHeader(picture.format, picture.data);
        !header || pictureTooLarge(*header) || inflatesTooFar({header->width, header->height}, picture.data.size()))
        return;
    if (!win::systemLibrary("gdiplus.dll")) return;  // no GDI+: shown as a picture that cannot be read
    const win::ComPtr<IStream> stream = streamOf(picture);
    if (!stream) return;
    Gdiplus::Bitmap source(stream.get());
    if (source.GetLastStatus() != Gdiplus::Ok) return;
    const Size intrinsic{int(source.GetWidth()), int(source.GetHeight())};
    if (pictureTooLarge({intrinsic.width, intrinsic.height}) || inflatesTooFar(intrinsic, picture.data.size())) return;
    size = decodeSize(intrinsic, drawn);
    if (size.area() == 0) return;
    try {
        pixels.assign(size_t(size.area()), 0);
    } catch (const std::bad_alloc&) {
        pixels.clear();
        return;
    }
    // Scaled once into our own pixels; GDI+ objects on the stack, so no allocation of theirs goes unchecked.
    Gdiplus::Bitmap target(size.width, size.height, size.width * 4, PixelFormat32bppPARGB,
                           reinterpret_cast<BYTE*>(pixels.data()));
    Gdiplus::Graphics graphics(&target);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    if (target.GetLastStatus() != Gdiplus::Ok || graphics.GetLastStatus() != Gdiplus::Ok ||
        graphics.DrawImage(&source, Gdiplus::Rect(0, 0, size.width, size.height)) != Gdiplus::Ok)
        std::vector<uint32_t>().swap(pixels);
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

win::ComPtr<IStream> streamOf(const Picture& picture) {
    if (picture.data.empty() || picture.data.size() > 0x7FFFFFFF) return {};
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, picture.data.size());
    if (!memory) return {};
    if (void* bytes = GlobalLock(memory)) {
        std::copy(picture.data.begin(), picture.data.end(), static_cast<uint8_t*>(bytes));
        GlobalUnlock(memory);
    }
    win::ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) GlobalFree(memory);
    return stream;
}

PictureCache::PictureCache() : pictures_(kDecodedPictureBudget, kMaxDecoded) {}
PictureCache::~PictureCache() = default;

void PictureCache::clear() {
    pictures_.clear();
    decodedInvalidPicture_.reset();
}

const PictureCache::Decoded& PictureCache::invalidPicture() {
    static const Decoded kNothing;
    if (!invalidPicture_) return kNothing;
    // Made again when the sheet's bitmap changes.
    const auto* pixels = reinterpret_cast<const uint8_t*>(invalidPicture_->pixels.data());
    if (!decodedInvalidPicture_ || decodedInvalidPicture_->data != pixels ||
        decodedInvalidPicture_->size != invalidPicture_->pixels.size()) {
        Picture storage;
        auto made = std::make_unique<Decoded>();
        made->data = pixels;
        made->size = invalidPicture_->pixels.size();
        // At its own size: all the pictures that show it share it, at whatever size they are drawn.
        decodeBitmap(pictureShown(Picture{}, *invalidPicture_, storage), {INT_MAX, INT_MAX}, made->pixels,
                     made->decodedSize);
        decodedInvalidPicture_ = std::move(made);
    }
    return *decodedInvalidPicture_;
}

const PictureCache::Decoded* PictureCache::decoded(const Picture& picture, Size drawn) {
    if (showsInvalidPicture(picture)) return nullptr;
    const bool metafile = picture.format == PictureFormat::Wmf || picture.format == PictureFormat::Emf;
    if (std::unique_ptr<Decoded>* held = pictures_.find(&picture);
        held && (*held)->madeFrom(picture) && (metafile || (*held)->drawn == drawn))
        return (*held)->shows() ? held->get() : nullptr;
    auto made = std::make_unique<Decoded>();
    made->data = picture.data.data();
    made->size = picture.data.size();
    made->drawn = drawn;
    if (metafile)
        made->metafile = enhancedMetafileOf(picture);
    else
        decodeBitmap(picture, drawn, made->pixels, made->decodedSize);
    const size_t bytes = made->bytes();
    const Decoded& kept = *pictures_.put(&picture, std::move(made), bytes);
    return kept.shows() ? &kept : nullptr;
}

void PictureCache::draw(HDC dc, const Picture& picture, const RECT& bounds) {
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0) return;
    const Decoded* shown = decoded(picture, {width, height});
    const Decoded& d = shown ? *shown : invalidPicture();
    if (d.metafile) {
        PlayEnhMetaFile(dc, d.metafile, &bounds);
    } else if (!d.pixels.empty()) {  // decoded, so GDI+ is there
        Gdiplus::Bitmap bitmap(d.decodedSize.width, d.decodedSize.height, d.decodedSize.width * 4,
                               PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(const_cast<uint32_t*>(d.pixels.data())));
        Gdiplus::Graphics graphics(dc);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&bitmap, Gdiplus::Rect(bounds.left, bounds.top, width, height));
    }
}

}  // namespace jov::richtext
