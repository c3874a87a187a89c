// Fuzzes the RTF reader alone, as the introduction is read: bad input must never crash, hang or
// leak. Reading only keeps it fast; rtf_writers_fuzzer covers what the writers make of the
// documents read.
#include <cstddef>
#include <cstdint>

#include "fuzz/rtf_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jov::richtext::StyleSheet sheet = jov::fuzz::startingSheet();
    jov::richtext::Document document;
    jov::fuzz::readAsIntroduction(std::string_view(reinterpret_cast<const char*>(data), size), document, sheet);
    return 0;
}
