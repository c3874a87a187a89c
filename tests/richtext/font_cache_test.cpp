// The view's font cache: ids stay stable while at most a fixed number of platform fonts live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "richtext/layout/font_cache.h"

using namespace jov::richtext;

namespace {

// Hands out numbered fonts and counts what is made, released and alive at once.
class CountingFontFactory final : public FontFactory {
public:
    Handle create(const FontRequest& request) override {
        if (request.face == u"missing") return nullptr;
        const Handle font = reinterpret_cast<Handle>(uintptr_t(++made));
        live[font] = request;
        peakLive = std::max(peakLive, live.size());
        ++madeFor[request.sizeDouble];
        return font;
    }
    FontInfo measure(Handle font) override {
        // Metrics that tell the request apart: ascent = size.
        return FontInfo{live.at(font).sizeDouble, 1, 0, 5};
    }
    void release(Handle font) override {
        EXPECT_EQ(live.erase(font), 1u) << "released a font that was not alive";
    }

    int made = 0;
    std::map<Handle, FontRequest> live;
    size_t peakLive = 0;
    std::map<int, int> madeFor;  // by size
};

FontRequest sized(int sizeDouble) {
    FontRequest request;
    request.face = u"arial";
    request.sizeDouble = sizeDouble;
    return request;
}

constexpr size_t kCap = 8;

TEST(FontCacheTest, ManyDistinctFontsKeepStableIdsAndMetricsWithABoundedNumberAlive) {
    CountingFontFactory factory;
    {
        FontCache cache(factory, kCap);
        std::set<FontId> ids;
        for (int size = 1; size <= 10000; ++size) ids.insert(cache.id(sized(size)));
        EXPECT_EQ(ids.size(), 10000u);
        EXPECT_LE(factory.peakLive, kCap);
        EXPECT_EQ(cache.liveFonts(), kCap);

        // Every id keeps its request and its metrics, without making its font again.
        const int madeBefore = factory.made;
        for (int size = 1; size <= 10000; size += 997) {
            const FontId id = cache.id(sized(size));
            ASSERT_NE(cache.info(id), nullptr);
            EXPECT_EQ(cache.info(id)->ascent, size);
        }
        EXPECT_EQ(factory.made, madeBefore);

        // Drawing with a released font makes it again, from its own request.
        const FontId first = cache.id(sized(1));
        const FontFactory::Handle again = cache.handle(first);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(factory.live.at(again), sized(1));
        EXPECT_EQ(factory.madeFor[1], 2);
        EXPECT_LE(factory.peakLive, kCap);
    }
    EXPECT_TRUE(factory.live.empty()) << "the cache releases its fonts when it goes";
}

TEST(FontCacheTest, TheLeastRecentlyUsedFontGoesFirst) {
    CountingFontFactory factory;
    FontCache cache(factory, kCap);
    const FontId body = cache.id(sized(24));
    // A page that returns to its body font between runs in many other sizes.
    for (int size = 100; size < 200; ++size) {
        cache.id(sized(size));
        EXPECT_NE(cache.handle(body), nullptr);
    }
    EXPECT_EQ(factory.madeFor[24], 1) << "a font in use all along is never released";

    // Fonts that fit the cache switch among themselves without any being made again.
    std::vector<FontId> fits;
    for (int size = 300; size < 300 + int(kCap); ++size) fits.push_back(cache.id(sized(size)));
    const int madeBefore = factory.made;
    for (int round = 0; round < 5; ++round)
        for (FontId id : fits) cache.handle(id);
    EXPECT_EQ(factory.made, madeBefore);
}

TEST(FontCacheTest, UnknownIdsAndFontsThatCannotBeMadeGiveNoFont) {
    CountingFontFactory factory;
    FontCache cache(factory, kCap);
    for (FontId unknown : {0, -1, 1, 1000}) {
        EXPECT_EQ(cache.handle(unknown), nullptr) << unknown;
        EXPECT_EQ(cache.info(unknown), nullptr) << unknown;
    }
    FontRequest missing = sized(24);
    missing.face = u"missing";
    const FontId id = cache.id(missing);
    EXPECT_EQ(cache.id(missing), id);
    EXPECT_EQ(cache.handle(id), nullptr);
    ASSERT_NE(cache.info(id), nullptr);
    EXPECT_EQ(cache.info(id)->height(), 0);
}

}  // namespace
