// The keyboard focus order of a form: which control Tab, Shift+Tab and the arrow keys move the
// focus to. The order follows the controls' TabOrder values and wraps at both ends. The Win32 form
// turns a key message into a NavigationKey (navigationKeyOf) and asks FocusOrder::target for the
// control to focus; a control that keeps these keys for itself (the introduction view) simply does
// not pass them on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/layout_resource.h"

namespace jov::forms {

enum class NavigationKey : uint8_t { Tab, ShiftTab, Right, Down, Left, Up };

// Win32 virtual-key codes of the navigation keys, so the adapter needs no table of its own.
inline constexpr unsigned kVirtualKeyTab = 0x09;
inline constexpr unsigned kVirtualKeyLeft = 0x25;
inline constexpr unsigned kVirtualKeyUp = 0x26;
inline constexpr unsigned kVirtualKeyRight = 0x27;
inline constexpr unsigned kVirtualKeyDown = 0x28;

// The navigation key for a virtual-key code with the Shift state; nothing for other keys.
std::optional<NavigationKey> navigationKeyOf(unsigned virtualKey, bool shift);

// True for the keys that move forward: Tab, Right and Down.
bool movesForward(NavigationKey key);

class FocusOrder {
public:
    // tabOrders[i] is the TabOrder of control i; equal values keep the controls' own order.
    explicit FocusOrder(const std::vector<int>& tabOrders);

    // Control indexes in the order the focus visits them.
    const std::vector<size_t>& sequence() const { return sequence_; }

    // The control that takes the focus first; nothing when there is no control.
    std::optional<size_t> first() const;
    // The control after or before `current`, wrapping. From a control that is not in the order
    // (no focus yet, or a control that is not a tab stop) forward gives the first, back the last.
    std::optional<size_t> next(size_t current) const;
    std::optional<size_t> previous(size_t current) const;
    std::optional<size_t> target(size_t current, NavigationKey key) const;

private:
    std::vector<size_t> sequence_;
    std::vector<size_t> position_;  // control index -> place in sequence_
};

// The objects below `form` that are tab stops, in tab order: those with a TabOrder property and
// without TabStop = False. The launcher's focusable controls share one parent, so one order serves.
std::vector<const LayoutObject*> tabStopsOf(const LayoutObject& form);

}  // namespace jov::forms
