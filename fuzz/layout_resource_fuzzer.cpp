// Any bytes given to the layout resource parser must give a tree or an error, never a crash, a
// hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/layout_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jov::forms::LayoutObject root;
    jov::forms::LayoutError error =
        jov::forms::parseLayout(std::string_view(reinterpret_cast<const char*>(data), size), root);
    if (error && (error.line < 1 || error.column < 1)) __builtin_trap();
    return 0;
}
