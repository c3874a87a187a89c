// The starting content of the introduction view's style sheet, RVStyle1: its text, paragraph and
// list styles and sheet-wide settings, taken from the object of that name in the main window's
// layout resource. Loading the introduction later appends the styles the document lacks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout_resource.h"
#include "richtext/style/style_sheet.h"

namespace jov::intro {

// Appends the styles of `rvStyle` (an object of class TRVStyle) to `sheet` and takes over its
// sheet-wide settings. Returns what it could not use ("TextStyles[3].Foo: unknown property",
// "InvalidPicture.Data: not an uncompressed BMP"); those settings keep their defaults.
std::vector<std::string> fillStyleSheet(const forms::LayoutObject& rvStyle, richtext::StyleSheet& sheet);

// Parses a whole layout resource and fills `sheet` from its object RVStyle1. Returns the problems
// as above, or the parser's message when the resource cannot be parsed or has no RVStyle1.
std::vector<std::string> loadStyleSheetContent(std::string_view layoutUtf8, richtext::StyleSheet& sheet);

// A font character set named as the layout writes it ("DEFAULT_CHARSET", "VIETNAMESE_CHARSET"),
// or -1 for an unknown name.
int charsetFromName(std::string_view name);

}  // namespace jov::intro
