// The platform's code page converter: Windows' own on Windows, built-in tables plus iconv elsewhere.
// Each platform build defines this in its own folder: win/system_code_page_win.cpp,
// posix/system_code_page_posix.cpp.
#pragma once
#include "richtext/encoding/code_page.h"

namespace jov::richtext {

// A converter that lives as long as the program. Decoding is safe from one thread at a time.
const CodePageConverter& systemCodePageConverter();

}  // namespace jov::richtext
