/*
 * Checks the kind tag of a parsed layout value before reading the field that belongs to it, and
 * otherwise answers with the caller's fallback, an empty optional, false or null. The templates in
 * the header that read by property name end in these functions, so a missing property and one of
 * the wrong kind look the same to a builder.
 */
#include "forms/layout_values.h"

#include <algorithm>
#include <limits>

namespace jov::forms {

namespace {

// Folds only A to Z, whatever the locale; other bytes must match exactly. The size test comes
// first because std::equal takes its length from `a` alone.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

}  // namespace

std::optional<int64_t> integerOf(const LayoutValue* value) {
    if (!value || value->kind != LayoutValue::Kind::Integer) return std::nullopt;
    return value->integer;
}

std::optional<Color> colorOf(const LayoutValue& value) {
    if (value.kind == LayoutValue::Kind::Color) return Color::fromRgb(uint32_t(value.integer));
    if (value.kind == LayoutValue::Kind::Identifier) return parseColorName(value.identifier);
    return std::nullopt;
}

int integerOr(const LayoutValue* value, int fallback) {
    std::optional<int64_t> integer = integerOf(value);
    // Compared in 64 bits before narrowing: 4294967295 gives the fallback, where a bare cast would
    // give -1.
    if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
        return fallback;
    return int(*integer);
}

std::u16string stringOr(const LayoutValue* value, std::u16string_view fallback) {
    if (!value || value->kind != LayoutValue::Kind::String) return std::u16string(fallback);
    return value->text;
}

std::string identifierOr(const LayoutValue* value, Name fallback) {
    if (!value || value->kind != LayoutValue::Kind::Identifier) return std::string(std::string_view{fallback});
    return value->identifier;
}

bool booleanOr(const LayoutValue* value, bool fallback) {
    if (!value || value->kind != LayoutValue::Kind::Identifier) return fallback;
    if (equalsIgnoringCase(value->identifier, "True")) return true;
    if (equalsIgnoringCase(value->identifier, "False")) return false;
    // Another identifier, such as clNavy, is not taken as false.
    return fallback;
}

Color colorOr(const LayoutValue* value, Color fallback) {
    if (!value) return fallback;
    return colorOf(*value).value_or(fallback);
}

bool hasSetMember(const LayoutValue* value, Name name) {
    const std::string_view member = name;
    if (!value || value->kind != LayoutValue::Kind::Set) return false;
    // Case matters here, unlike in booleanOr: 'fsbold' does not find fsBold.
    return std::find(value->set.begin(), value->set.end(), member) != value->set.end();
}

// The pointer leads into the value itself and is good only while that value lives unchanged. An
// empty collection gives an empty vector, not null.
const std::vector<LayoutItem>* itemsOf(const LayoutValue* value) {
    return value && value->kind == LayoutValue::Kind::Collection ? &value->items : nullptr;
}

const std::vector<uint8_t>* bytesOf(const LayoutValue* value) {
    return value && value->kind == LayoutValue::Kind::Binary ? &value->bytes : nullptr;
}

}  // namespace jov::forms
