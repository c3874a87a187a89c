// The code page converter outside Windows: built-in tables plus iconv.
#include "richtext/encoding/posix/iconv_code_page.h"
#include "richtext/encoding/system_code_page.h"

namespace jov::richtext {

const CodePageConverter& systemCodePageConverter() {
    static const IconvCodePageConverter converter;
    return converter;
}

}  // namespace jov::richtext
