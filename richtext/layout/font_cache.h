// The fonts of a view, made by a platform's FontFactory. Every distinct request gets an id that
// stays valid for the cache's life (display lists hold ids across relayouts) and its metrics, kept;
// the platform fonts themselves are held for at most a fixed number of ids at a time, the least
// recently used released and made again when they are drawn with once more. A document with
// thousands of sizes and styles thus never uses up the process's platform objects.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/lru_cache.h"
#include "richtext/layout/font_metrics.h"

namespace jov::richtext {

struct FontRequest {
    std::u16string face;  // as the platform compares faces (GDI: lower case)
    int sizeDouble = 24;  // half-points
    int style = 0;        // kBold, kItalic, ...
    int charset = 1;
    int scalePercent = 100;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct FontRequestHash {
    size_t operator()(const FontRequest& request) const;
};

class FontFactory {
public:
    using Handle = void*;
    virtual ~FontFactory() = default;
    // A platform font for the request; null when none can be made (the caller then draws with a
    // fallback of the platform's).
    virtual Handle create(const FontRequest& request) = 0;
    virtual FontInfo measure(Handle font) = 0;
    virtual void release(Handle font) = 0;
};

class FontCache {
public:
    // Well below the 10,000 GDI objects a Windows process may hold, and above the fonts one
    // screenful of text uses.
    static constexpr size_t kDefaultLiveFonts = 128;

    explicit FontCache(FontFactory& factory, size_t maxLiveFonts = kDefaultLiveFonts);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The id of `request`, equal for equal requests; a new one makes and measures its font.
    FontId id(const FontRequest& request);
    // The metrics of an id handed out here; null for any other id.
    const FontInfo* info(FontId font) const;
    // The platform font of an id, made again if it was released; null for an unknown id or when the
    // factory makes none. The most recently returned handle stays live until another is asked for.
    FontFactory::Handle handle(FontId font);

    size_t liveFonts() const { return live_.size(); }

private:
    // Owns one platform font while the cache holds it.
    class LiveFont {
    public:
        LiveFont(FontFactory& factory, FontFactory::Handle handle) : factory_(&factory), handle_(handle) {}
        LiveFont(LiveFont&& other) noexcept : factory_(other.factory_), handle_(std::exchange(other.handle_, nullptr)) {}
        LiveFont& operator=(LiveFont&&) = delete;
        ~LiveFont() {
            if (handle_) factory_->release(handle_);
        }
        FontFactory::Handle handle() const { return handle_; }

    private:
        FontFactory* factory_;
        FontFactory::Handle handle_;
    };

    struct Known {
        FontRequest request;
        FontInfo info;
    };

    FontFactory& factory_;
    std::unordered_map<FontRequest, FontId, FontRequestHash> ids_;
    std::vector<Known> known_;  // id - 1
    LruCache<FontId, LiveFont> live_;  // declared last: releases its fonts while the factory is there
};

}  // namespace jov::richtext
