/*
 * Numbers font requests from 1 and keeps their metrics for good, while the platform fonts come and
 * go in an LRU cache that remakes them from the stored request.
 */
#include "richtext/layout/font_cache.h"

namespace jov::richtext {

size_t FontRequestHash::operator()(const FontRequest& request) const {
    size_t h = std::hash<std::u16string>{}(request.face);
    for (int v : {request.sizeDouble, request.style, request.charset, request.scalePercent})
        h = (h ^ size_t(unsigned(v))) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

FontCache::FontCache(FontFactory& factory, size_t maxLiveFonts) : factory_(factory), live_(maxLiveFonts) {}

FontId FontCache::id(const FontRequest& request) {
    if (const auto found = ids_.find(request); found != ids_.end()) return found->second;
    // The entry must be in known_ before handle(id) runs, which reads the request from there; the
    // first request gets id 1 and sits at index 0.
    const FontId id = FontId(known_.size() + 1);
    known_.push_back(Known{request, FontInfo{}});
    ids_.emplace(request, id);
    const FontFactory::Handle font = handle(id);
    // Without a platform font the id stays valid, with all metrics zero.
    known_.back().info = font ? factory_.measure(font) : FontInfo{};
    return id;
}

const FontInfo* FontCache::info(FontId font) const {
    if (font <= 0 || size_t(font) > known_.size()) return nullptr;
    return &known_[size_t(font) - 1].info;
}

FontFactory::Handle FontCache::handle(FontId font) {
    if (font <= 0 || size_t(font) > known_.size()) return nullptr;
    return live_.get(font, [&] { return LiveFont(factory_, factory_.create(known_[size_t(font) - 1].request)); })
        .handle();
}

}  // namespace jov::richtext
