// Typed reading of parsed layout properties, for the code that builds controls and styles from a
// layout resource. Each getter looks a property up by its dotted name on an object or a collection
// item and falls back to the given default when the property is missing or of another kind, so a
// builder can read every setting in one line and let the resource leave out what it does not change.
#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/color.h"
#include "forms/layout_resource.h"

namespace jov::forms {

// Readers of one value; a null value (a missing property) gives nothing.
std::optional<int64_t> integerOf(const LayoutValue* value);
std::optional<Color> colorOf(const LayoutValue& value);  // a #RRGGBB colour or a colour name
int integerOr(const LayoutValue* value, int fallback);   // also the fallback outside int's range
std::u16string stringOr(const LayoutValue* value, std::u16string_view fallback);
std::string identifierOr(const LayoutValue* value, Name fallback);
bool booleanOr(const LayoutValue* value, bool fallback);  // the identifiers True and False
Color colorOr(const LayoutValue* value, Color fallback);
bool hasSetMember(const LayoutValue* value, Name member);
const std::vector<LayoutItem>* itemsOf(const LayoutValue* value);  // null unless a collection
const std::vector<uint8_t>* bytesOf(const LayoutValue* value);     // null unless binary data

// The same by property name, on a LayoutObject or a LayoutItem.
template <class Node>
concept LayoutNode = requires(const Node& node, Name name) {
    { node.find(name) } -> std::same_as<const LayoutProperty*>;
};

template <LayoutNode Node>
const LayoutValue* valueOf(const Node& node, Name name) {
    const LayoutProperty* property = node.find(name);
    return property ? &property->value : nullptr;
}
template <LayoutNode Node>
int integerOr(const Node& node, Name name, int fallback) {
    return integerOr(valueOf(node, name), fallback);
}
template <LayoutNode Node>
std::u16string stringOr(const Node& node, Name name, std::u16string_view fallback = {}) {
    return stringOr(valueOf(node, name), fallback);
}
template <LayoutNode Node>
std::string identifierOr(const Node& node, Name name, Name fallback = {}) {
    return identifierOr(valueOf(node, name), fallback);
}
template <LayoutNode Node>
bool booleanOr(const Node& node, Name name, bool fallback) {
    return booleanOr(valueOf(node, name), fallback);
}
template <LayoutNode Node>
Color colorOr(const Node& node, Name name, Color fallback = Color::none()) {
    return colorOr(valueOf(node, name), fallback);
}
template <LayoutNode Node>
bool hasSetMember(const Node& node, Name name, Name member) {
    return hasSetMember(valueOf(node, name), member);
}
template <LayoutNode Node>
const std::vector<LayoutItem>* itemsOf(const Node& node, Name name) {
    return itemsOf(valueOf(node, name));
}
template <LayoutNode Node>
const std::vector<uint8_t>* bytesOf(const Node& node, Name name) {
    return bytesOf(valueOf(node, name));
}

}  // namespace jov::forms
