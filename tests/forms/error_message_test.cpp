/*
 * Checks the two texts of the error box: the message, to which errorBoxText may add a full stop,
 * and the title, which applicationTitle makes from the program's path. Both tests run a table of
 * the same row type.
 */
#include "forms/error_message.h"

#include <gtest/gtest.h>

namespace jov::forms {
namespace {

// The input is a message in the first test and a path in the second.
struct Case {
    const char* note;
    std::u16string_view input;
    std::u16string_view expected;
};

TEST(ErrorMessage, TextEndsWithAFullStop) {
    // The last character decides, by its place in the character order: one above '.' (0x2E) gets a
    // full stop, '.' itself and those below do not. So '/' (0x2F) and '?' (0x3F) are followed by
    // one, while '!' (0x21) and a line end are left alone.
    const Case cases[] = {
        {"plain message", u"Cannot open clipboard", u"Cannot open clipboard."},
        {"already a full stop", u"Access denied.", u"Access denied."},
        {"ends before '.': '!'", u"Out of memory!", u"Out of memory!"},
        {"ends before '.': '-'", u"Failed -", u"Failed -"},
        {"ends before '.': blank", u"Failed ", u"Failed "},
        {"ends before '.': line end", u"Failed\r\n", u"Failed\r\n"},
        {"ends after '.': '/'", u"a/", u"a/."},
        {"ends after '.': ':'", u"Error:", u"Error:."},
        {"ends after '.': '?'", u"Why?", u"Why?."},
        {"ends in a letter outside ASCII", u"L\u1ED7i", u"L\u1ED7i."},
        {"empty message stays empty", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(errorBoxText(c.input), c.expected);
    }
}

TEST(ErrorMessage, TitleFromTheExecutableName) {
    // The name starts after the last backslash or drive colon and ends at the first full stop
    // behind it, so full stops in folders do not count. Its first character is kept and the rest
    // are put in lower case: SETUP.x86.exe gives Setup, jOV.exe gives jov.
    const Case cases[] = {
        {"the shipped program", u"E:\\JOV10S.exe", u"Jov10s"},
        {"deep folder with full stops", u"C:\\Program Files\\v1.2\\JOV10S.exe", u"Jov10s"},
        {"up to the first full stop", u"C:\\a\\SETUP.x86.exe", u"Setup"},
        {"first character stays lower", u"C:\\jOV.exe", u"jov"},
        {"first character stays a digit", u"C:\\10JOV.exe", u"10jov"},
        {"drive-relative", u"C:JOV10S.exe", u"Jov10s"},
        {"UNC path", u"\\\\server\\share\\JOV10S.EXE", u"Jov10s"},
        {"no folder", u"JOV10S.exe", u"Jov10s"},
        {"no extension", u"C:\\JOV10S", u"Jov10s"},
        {"Vietnamese capitals", u"C:\\\u0110\u1EA0I\u01AF\u01A0NG.exe", u"\u0110\u1EA1i\u01B0\u01A1ng"},
        {"Latin-1 and Cyrillic", u"C:\\\u00C9T\u00C9\u0416\u0401.exe", u"\u00C9t\u00E9\u0436\u0451"},
        {"name starting with a full stop", u"C:\\.exe", u""},
        {"empty path", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(applicationTitle(c.input), c.expected);
    }
}

}  // namespace
}  // namespace jov::forms
