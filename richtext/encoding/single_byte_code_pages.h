// Built-in tables of the single-byte Windows code pages (874, 1250-1258, 437, 10000) as Windows
// decodes them, for platforms without Windows' converter. Generated tables; see
// scripts/gen_code_page_tables.py.
#pragma once

namespace jov::richtext {

// The UTF-16 values of bytes 0x80-0xFF in `codePage` (128 entries; every byte is defined, as in
// Windows), or nullptr when the page is not a built-in single-byte page.
const char16_t* singleByteUpperHalf(int codePage);

}  // namespace jov::richtext
