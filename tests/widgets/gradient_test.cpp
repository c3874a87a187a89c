#include "widgets/gradient.h"

#include <gtest/gtest.h>

namespace jov::widgets {
namespace {

TEST(BlendColor, EndsAreExactAndChannelsRoundToNearest) {
    EXPECT_EQ(blendColor(0xC4CAF7, 0xA3ADF3, 0, 10), 0xC4CAF7u);
    EXPECT_EQ(blendColor(0xC4CAF7, 0xA3ADF3, 9, 10), 0xA3ADF3u);
    // Half way is a change of 127.5, rounded away from zero in either direction.
    EXPECT_EQ(blendColor(0x000000, 0xFFFFFF, 1, 3), 0x808080u);
    EXPECT_EQ(blendColor(0xFFFFFF, 0x000000, 1, 3), 0x7F7F7Fu);
    // Channels move independently, each in its own direction.
    EXPECT_EQ(blendColor(0xFF0010, 0x00FF30, 1, 3), 0x7F8020u);
}

TEST(BlendColor, DegenerateSpansGiveTheStart) {
    EXPECT_EQ(blendColor(0x123456, 0xABCDEF, 0, 1), 0x123456u);
    EXPECT_EQ(blendColor(0x123456, 0xABCDEF, 5, 0), 0x123456u);
    EXPECT_EQ(blendColor(0x123456, 0xABCDEF, -3, 10), 0x123456u);
    EXPECT_EQ(blendColor(0x123456, 0xABCDEF, 42, 10), 0xABCDEFu);
}

TEST(MirroredGradient, PanelRowsFollowBothHalves) {
    const MirroredGradient panel{0xC4CAF7, 0xA3ADF3, 0xA3ADF3, 0xC1C8F7};
    const int height = 449;  // the upper half has 224 rows, the lower 225
    EXPECT_EQ(mirroredGradientRow(panel, 0, height), 0xC4CAF7u);
    EXPECT_EQ(mirroredGradientRow(panel, 223, height), 0xA3ADF3u);
    EXPECT_EQ(mirroredGradientRow(panel, 224, height), 0xA3ADF3u);
    EXPECT_EQ(mirroredGradientRow(panel, 448, height), 0xC1C8F7u);
    // Darker towards the middle from both ends.
    const uint32_t quarter = mirroredGradientRow(panel, 112, height);
    EXPECT_LT(quarter & 0xFF, 0xF7u);
    EXPECT_GT(quarter & 0xFF, 0xF3u);
}

}  // namespace
}  // namespace jov::widgets
