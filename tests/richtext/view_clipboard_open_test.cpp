// Opening the clipboard for a copy against a clipboard that another program holds for a while:
// the attempts, the pauses between them, and the error's text.
#include <gtest/gtest.h>

#include <vector>

#include "richtext/view/clipboard_open.h"

namespace jov::richtext {
namespace {

TEST(ClipboardOpen, RetriesFiveTimesWithGrowingPauses) {
    const struct {
        int failures;  // how many attempts fail before the clipboard is free
        bool opened;
        std::vector<int> pauses;
        int attempts;
    } cases[] = {
        {0, true, {}, 1},
        {1, true, {250}, 2},
        {4, true, {250, 500, 750, 1000}, 5},
        {5, false, {250, 500, 750, 1000}, 5},  // no pause after the last attempt
        {100, false, {250, 500, 750, 1000}, 5},
    };
    for (const auto& c : cases) {
        int attempts = 0;
        std::vector<int> pauses;
        const bool opened = openClipboardWithRetries([&] { return ++attempts > c.failures; },
                                                     [&](int ms) { pauses.push_back(ms); });
        EXPECT_EQ(opened, c.opened) << c.failures;
        EXPECT_EQ(pauses, c.pauses) << c.failures;
        EXPECT_EQ(attempts, c.attempts) << c.failures;
    }
    EXPECT_EQ(cannotOpenClipboardMessage(u"Access is denied."), u"Cannot open clipboard: Access is denied.");
}

}  // namespace
}  // namespace jov::richtext
