// Reads fuzzed RTF, then writes what it read as plain text, as RTF and in our clipboard format and
// reads both back: whatever the reader builds, the writers must handle, and what they write must
// read again.
#include <cstddef>
#include <cstdint>

#include "fuzz/rtf_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jov::richtext::StyleSheet sheet = jov::fuzz::startingSheet();
    jov::richtext::Document document;
    jov::fuzz::readAsIntroduction(std::string_view(reinterpret_cast<const char*>(data), size), document, sheet);
    if (!jov::fuzz::writesAndReadsBack(document, sheet)) __builtin_trap();
    return 0;
}
