/*
 * Sorts controls by tab order once, then answers each focus move by looking up the current
 * control's place and stepping one place round the ring. tabStopsOf collects the controls and
 * their orders from a layout tree and uses the same sort. An index here is a position in the
 * caller's list, not a TabOrder value.
 */
#include "forms/focus_order.h"

#include <algorithm>
#include <numeric>

#include "forms/layout_values.h"

namespace jov::forms {

std::optional<NavigationKey> navigationKeyOf(unsigned virtualKey, bool shift) {
    switch (virtualKey) {
    case kVirtualKeyTab: return shift ? NavigationKey::ShiftTab : NavigationKey::Tab;
    case kVirtualKeyLeft: return NavigationKey::Left;
    case kVirtualKeyUp: return NavigationKey::Up;
    case kVirtualKeyRight: return NavigationKey::Right;
    case kVirtualKeyDown: return NavigationKey::Down;
    default: return std::nullopt;
    }
}

bool movesForward(NavigationKey key) {
    return key == NavigationKey::Tab || key == NavigationKey::Right || key == NavigationKey::Down;
}

FocusOrder::FocusOrder(const std::vector<int>& tabOrders)
    : sequence_(tabOrders.size()), position_(tabOrders.size()) {
    std::iota(sequence_.begin(), sequence_.end(), size_t{0});
    // Equal orders keep the layout's order. std::sort with the index as a tie-break gives that
    // without stable_sort's merge machinery in the program.
    std::sort(sequence_.begin(), sequence_.end(), [&](size_t a, size_t b) {
        return tabOrders[a] != tabOrders[b] ? tabOrders[a] < tabOrders[b] : a < b;
    });
    // The inverse of sequence_: tab orders {2, 0, 1} give sequence_ {1, 2, 0} and position_ {2, 0,
    // 1}.
    for (size_t place = 0; place < sequence_.size(); ++place) position_[sequence_[place]] = place;
}

std::optional<size_t> FocusOrder::first() const {
    if (sequence_.empty()) return std::nullopt;
    return sequence_.front();
}

std::optional<size_t> FocusOrder::next(size_t current) const {
    if (sequence_.empty()) return std::nullopt;
    if (current >= position_.size()) return sequence_.front();
    return sequence_[(position_[current] + 1) % sequence_.size()];
}

std::optional<size_t> FocusOrder::previous(size_t current) const {
    if (sequence_.empty()) return std::nullopt;
    if (current >= position_.size()) return sequence_.back();
    // The size is added before 1 is taken off because size_t cannot go below zero: from place 0 of
    // 3, (0 + 3 - 1) % 3 is 2, the last.
    return sequence_[(position_[current] + sequence_.size() - 1) % sequence_.size()];
}

std::optional<size_t> FocusOrder::target(size_t current, NavigationKey key) const {
    return movesForward(key) ? next(current) : previous(current);
}

std::vector<const LayoutObject*> tabStopsOf(const LayoutObject& form) {
    // stops and tabOrders grow together, so an index from the sort fits both. The pointers lead
    // into `form`, which must outlive the result unchanged.
    std::vector<const LayoutObject*> stops;
    std::vector<int> tabOrders;
    std::vector<const LayoutObject*> pending{&form};
    while (!pending.empty()) {
        const LayoutObject* object = pending.back();
        pending.pop_back();
        const LayoutValue* tabOrder = valueOf(*object, "TabOrder");
        if (object != &form && integerOf(tabOrder) && booleanOr(*object, "TabStop", true)) {
            stops.push_back(object);
            tabOrders.push_back(integerOr(tabOrder, 0));
        }
        // Pushed last to first, so children are popped in layout order, which then settles equal
        // tab orders.
        for (auto it = object->children.rbegin(); it != object->children.rend(); ++it) pending.push_back(&*it);
    }
    std::vector<const LayoutObject*> ordered;
    FocusOrder order(tabOrders);
    for (size_t index : order.sequence()) ordered.push_back(stops[index]);
    return ordered;
}

}  // namespace jov::forms
