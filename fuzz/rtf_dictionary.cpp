// Prints a libFuzzer dictionary of the RTF reader's control words, taken from its own table so
// that it follows every word added there. scripts/fuzz.sh writes it before fuzzing.
#include <cstdio>

#include "richtext/rtf/rtf_control_words.h"

int main() {
    // Syntax and parameters that reach the reader's limits.
    for (const char* token : {"{\\\\rtf1 ", "{\\\\*", "\\\\'", "\\\\bin", "\\\\u", "\\\\\\\\", "\\\\{", "\\\\}", ";",
                              "-1", "0", "32767", "65535", "2147483647", "-2147483648", "99999999999"})
        std::printf("\"%s\"\n", token);
    // Each word ends in a blank, so that what the fuzzer puts after it is not read as more letters.
    for (const jov::richtext::rtf::ControlWord& word : jov::richtext::rtf::allControlWords())
        std::printf("\"\\\\%.*s \"\n", int(word.name.size()), word.name.data());
    return 0;
}
