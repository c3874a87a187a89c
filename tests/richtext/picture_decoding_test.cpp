// What the view spends on pictures: the pixels a file's bytes pay for, the size decoded for the size
// drawn, and the decoded pictures held to a byte budget, the least recently drawn released first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richtext/picture/decode_policy.h"
#include "richtext/picture/pixel_budget_cache.h"

using jov::Size;
using namespace jov::richtext;

namespace {

TEST(PictureDecoding, DecompressionBombsAreNotDecoded) {
    struct Case {
        const char* note;
        Size size;
        size_t fileBytes;
        bool refused;
    };
    const Case cases[] = {
        {"one colour, 8192 x 8192 in 200 KB: 335 pixels a byte", {8192, 8192}, 200'000, true},
        {"the same at 2048 x 2048: always decoded, however small", {2048, 2048}, 300, false},
        {"just past the free pixels from a tiny file", {2048, 2049}, 300, true},
        {"a 12-megapixel photograph of 1.5 MB", {4000, 3000}, 1'500'000, false},
        {"a screenshot of 3840 x 2160 in 200 KB: 41 a byte", {3840, 2160}, 200'000, false},
        {"exactly 64 pixels a byte", {8192, 8192}, 1 << 20, false},
        {"one pixel more than 64 a byte", {8192, 8192}, (1 << 20) - 1, true},
        {"the largest sides from an empty file", {32768, 32768}, 0, true},
        {"a size the header does not give: judged after decoding", {0, 9000}, 10, false},
        {"a file too large to multiply", {32768, 32768}, size_t(1) << 60, false},
    };
    for (const Case& c : cases) EXPECT_EQ(inflatesTooFar(c.size, c.fileBytes), c.refused) << c.note;
}

TEST(PictureDecoding, DecodedNoLargerThanDrawnNorThanItself) {
    struct Case {
        const char* note;
        Size intrinsic, drawn;
        int64_t maxPixels;
        Size expected;
    };
    const Case cases[] = {
        {"a large picture drawn small: decoded small", {8192, 8192}, {10, 10}, 1 << 20, {10, 10}},
        {"a small picture drawn large: decoded at its own size", {40, 30}, {400, 300}, 1 << 20, {40, 30}},
        {"stretched one way, squeezed the other", {100, 1000}, {300, 50}, 1 << 20, {100, 50}},
        {"drawn larger than the budget: scaled down keeping its shape", {4000, 2000}, {4000, 2000}, 2'000'000, {2000, 1000}},
        {"a thin picture under a tiny budget stays within it", {30000, 2}, {30000, 2}, 100, {100, 1}},
        {"a budget under one pixel still gives one", {10, 10}, {10, 10}, 0, {1, 1}},
        {"nothing drawn", {100, 100}, {0, 10}, 1 << 20, {0, 0}},
        {"a picture of no size", {0, 100}, {10, 10}, 1 << 20, {0, 0}},
    };
    for (const Case& c : cases) {
        const Size got = decodeSize(c.intrinsic, c.drawn, c.maxPixels);
        EXPECT_EQ(got, c.expected) << c.note << ": got " << got.width << " x " << got.height;
        EXPECT_LE(got.area(), std::max<int64_t>(c.maxPixels, 1)) << c.note;
    }
    // Twelve 8192 x 8192 pictures drawn at 10 x 10 keep 4.8 KB in all, not 3 GB.
    EXPECT_EQ(12 * decodeSize({8192, 8192}, {10, 10}).area() * kDecodedBytesPerPixel, 4800);
}

// Values that count how many of them are alive, so that a release shows.
struct Counted {
    explicit Counted(std::shared_ptr<int> alive) : alive(std::move(alive)) { ++*this->alive; }
    Counted(Counted&& other) noexcept : alive(std::move(other.alive)) {}
    Counted& operator=(Counted&& other) noexcept {
        if (alive) --*alive;
        alive = std::move(other.alive);
        return *this;
    }
    ~Counted() {
        if (alive) --*alive;
    }
    std::shared_ptr<int> alive;
};

TEST(PixelBudgetCache, ReleasesTheLeastRecentlyDrawnToStayWithinItsBytes) {
    auto alive = std::make_shared<int>(0);
    PixelBudgetCache<std::string, Counted> cache(100, 32);
    cache.put("a", Counted(alive), 40);
    cache.put("b", Counted(alive), 40);
    ASSERT_NE(cache.find("a"), nullptr);  // drawn again: "b" is now the least recent
    cache.put("c", Counted(alive), 40);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.find("a"), nullptr);
    EXPECT_NE(cache.find("c"), nullptr);
    EXPECT_EQ(cache.bytes(), 80u);
    EXPECT_EQ(*alive, 2);

    // Drawn at a new size: the entry is replaced and its bytes with it.
    cache.put("a", Counted(alive), 10);
    EXPECT_EQ(cache.bytes(), 50u);
    EXPECT_EQ(*alive, 2);

    // One over the whole budget is held alone, and goes with the next.
    cache.put("huge", Counted(alive), 500);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*alive, 1);
    cache.put("d", Counted(alive), 1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 1u);

    cache.clear();
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(PixelBudgetCache, HoldsAtMostItsNumberOfEntries) {
    // Pictures that cost nothing (undecodable, or metafiles) are still bounded in number.
    PixelBudgetCache<int, int> cache(1000, 3);
    for (int key = 0; key < 10; ++key) cache.put(key, key, 0);
    EXPECT_EQ(cache.size(), 3u);
    for (int key = 7; key < 10; ++key) EXPECT_NE(cache.find(key), nullptr) << key;
    cache.erase(8);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(8), nullptr);
}

}  // namespace
