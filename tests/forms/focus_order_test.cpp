/*
 * Checks how keyboard focus travels between controls. FocusOrder sorts control indexes by their
 * TabOrder values, and target() takes the current index and a key and gives the next index,
 * wrapping at both ends. navigationKeyOf turns a virtual key and the Shift state into that key,
 * and tabStopsOf picks the controls that take part from a parsed layout.
 */
#include "forms/focus_order.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/forms/layout_files.h"

namespace jov::forms {
namespace {

// The launcher's focusable controls in layout order, with their TabOrder values.
enum Control : size_t { UserGuide, ProductInstaller, ReaderInstaller, Exit, View };
// The position is the control's index and the number its TabOrder: Exit is at index 3 with the
// value 1, so it is visited second.
const std::vector<int> kLauncherTabOrders = {0, 2, 3, 1, 4};

TEST(FocusOrder, VisitsTheLauncherControlsByTabOrder) {
    FocusOrder order(kLauncherTabOrders);
    // The sequence holds control indexes, not TabOrder values; here it is 0, 3, 1, 2, 4.
    EXPECT_EQ(order.sequence(), (std::vector<size_t>{UserGuide, Exit, ProductInstaller, ReaderInstaller, View}));
    EXPECT_EQ(order.first(), UserGuide);
}

TEST(FocusOrder, KeysMoveAndWrap) {
    struct Case {
        size_t from;
        NavigationKey key;
        size_t to;
    };
    using enum NavigationKey;
    // Right and Down act as Tab, Left and Up as Shift+Tab, and the arrows wrap too.
    const Case cases[] = {
        {UserGuide, Tab, Exit},          // the exit button comes second, not in its place on screen
        {Exit, Tab, ProductInstaller},
        {View, Tab, UserGuide},          // wraps forward
        {UserGuide, ShiftTab, View},     // wraps back
        {ProductInstaller, ShiftTab, Exit},
        {Exit, Right, ProductInstaller},
        {ReaderInstaller, Down, View},
        {View, Down, UserGuide},
        {ProductInstaller, Left, Exit},
        {UserGuide, Up, View},
        {Exit, Up, UserGuide},
    };
    // The current control is passed in with each call, so one order serves all the rows.
    FocusOrder order(kLauncherTabOrders);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << int(c.key));
        EXPECT_EQ(order.target(c.from, c.key), c.to);
    }
}

TEST(FocusOrder, EdgeCases) {
    FocusOrder ties({1, 0, 1});  // equal values keep the controls' own order
    EXPECT_EQ(ties.sequence(), (std::vector<size_t>{1, 0, 2}));

    // Not in the order (no focus yet): forward starts at the first, back at the last.
    EXPECT_EQ(ties.target(99, NavigationKey::Tab), 1u);
    EXPECT_EQ(ties.target(99, NavigationKey::ShiftTab), 2u);

    // TabOrder values need not start at 0. With one control, both neighbours are the control
    // itself.
    FocusOrder single({5});
    EXPECT_EQ(single.next(0), 0u);
    EXPECT_EQ(single.previous(0), 0u);

    // Without controls there is no index to return, so the answer is an empty optional rather than
    // 0, which would name a control.
    FocusOrder none({});
    EXPECT_EQ(none.first(), std::nullopt);
    EXPECT_EQ(none.target(0, NavigationKey::Tab), std::nullopt);
}

TEST(FocusOrder, MapsVirtualKeys) {
    EXPECT_EQ(navigationKeyOf(kVirtualKeyTab, false), NavigationKey::Tab);
    EXPECT_EQ(navigationKeyOf(kVirtualKeyTab, true), NavigationKey::ShiftTab);
    EXPECT_EQ(navigationKeyOf(kVirtualKeyRight, true), NavigationKey::Right) << "Shift does not change arrows";
    EXPECT_EQ(navigationKeyOf(kVirtualKeyLeft, false), NavigationKey::Left);
    EXPECT_EQ(navigationKeyOf(kVirtualKeyUp, false), NavigationKey::Up);
    EXPECT_EQ(navigationKeyOf(kVirtualKeyDown, false), NavigationKey::Down);
    EXPECT_EQ(navigationKeyOf(0x0D, false), std::nullopt);  // Enter
    EXPECT_EQ(navigationKeyOf(0x1B, false), std::nullopt);  // Esc
}

// The pointers lead into the parsed form, so the form must still exist when this runs; the names
// themselves are copied.
std::vector<std::string> namesOf(const std::vector<const LayoutObject*>& objects) {
    std::vector<std::string> names;
    for (const LayoutObject* object : objects) names.push_back(object->name);
    return names;
}

TEST(FocusOrder, TabStopsOfTheMainWindow) {
    LayoutObject form;
    // The returned error is true when parsing failed, hence the assertion that it is false.
    ASSERT_FALSE(parseLayout(mainWindowLayout(), form));
    EXPECT_EQ(namesOf(tabStopsOf(form)), (std::vector<std::string>{"AdvGlassButton1", "AdvGlassButton2",
                                                                    "AdvGlassButton3", "AdvGlassButton6",
                                                                    "RichViewEdit1"}));
}

TEST(FocusOrder, TabStopFalseLeavesAControlOut) {
    LayoutObject form;
    ASSERT_FALSE(parseLayout(R"(object F: TF
  TabOrder = 0
  object A: T
    TabOrder = 1
  end
  object B: T
    TabOrder = 0
    TabStop = False
  end
  object C: T
    object D: T
      TabOrder = 0
    end
  end
end)",
                             form));
    // D (0) comes before A (1) although it lies inside C, so controls of different parents share
    // one order. B is left out by TabStop, C for want of a TabOrder, and the root F in spite of
    // having one.
    EXPECT_EQ(namesOf(tabStopsOf(form)), (std::vector<std::string>{"D", "A"}));
}

}  // namespace
}  // namespace jov::forms
