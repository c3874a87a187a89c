// Text compiled into the program as an RCDATA resource (the layout resources).
#pragma once
#include <string_view>

namespace jov::forms {

// The resource's bytes; empty when the program has no such resource. They live as long as the program.
std::string_view rcDataText(const wchar_t* name);

}  // namespace jov::forms
