/*
 * Checks how the program's folder is cut from its full path. The result runs up to and including
 * the last backslash or colon, so a file name can be appended directly, and it is empty when there
 * is neither. programFolder applies this to a path it asks of a ModulePath at every call.
 */
#include "launch/program_folder.h"

#include <gtest/gtest.h>

namespace jov::launch {
namespace {

struct Case {
    const char* note;
    std::u16string path;
    std::u16string folder;
};

TEST(ProgramFolder, CutsAfterTheLastDelimiter) {
    // Lengths chosen around the 260-unit cut. "C:\" and 255 letters make 258 units, so the next
    // backslash is unit 259 and survives. With two more letters it is unit 261 and is lost, which
    // leaves the one at unit 3 and the folder "C:\".
    const std::u16string a100(100, u'a'), a255(255, u'a'), b200(200, u'b'), c40(40, u'c');
    const Case cases[] = {
        {"folder", u"C:\\Program Files\\JOV\\JOV10S.exe", u"C:\\Program Files\\JOV\\"},
        {"medium root keeps its backslash", u"E:\\JOV10S.exe", u"E:\\"},
        {"UNC path", u"\\\\server\\share\\dir\\x.exe", u"\\\\server\\share\\dir\\"},
        {"long-path prefix", u"\\\\?\\C:\\very\\x.exe", u"\\\\?\\C:\\very\\"},
        {"drive-relative: the colon is the delimiter", u"C:JOV10S.exe", u"C:"},
        {"full stops and blanks in folder names", u"D:\\v1.0 setup\\JOV10S.exe", u"D:\\v1.0 setup\\"},
        {"'/' is not a delimiter", u"C:/dir/x.exe", u"C:"},
        {"no delimiter", u"JOV10S.exe", u""},
        {"empty path", u"", u""},
        {"ends in a delimiter", u"C:\\dir\\", u"C:\\dir\\"},
        // A path longer than 260 units comes back cut to 260, and the delimiter search only sees those.
        {"delimiter at unit 259 survives the cut", u"C:\\" + a255 + u"\\" + c40 + u".exe", u"C:\\" + a255 + u"\\"},
        {"last delimiter beyond the cut", u"C:\\" + a100 + u"\\" + b200 + u"\\x.exe", u"C:\\" + a100 + u"\\"},
        {"delimiter just beyond the cut", u"C:\\" + a255 + u"aa\\x.exe", u"C:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(programFolderOf(c.path), c.folder);
    }
}

// Returns whatever path it currently holds; the member is public so that a test can change it
// between two calls.
class FixedModulePath : public ModulePath {
public:
    explicit FixedModulePath(std::u16string path) : path(std::move(path)) {}
    std::u16string executablePath() const override { return path; }
    std::u16string path;
};

TEST(ProgramFolder, ReadsTheModulePathAfreshEachTime) {
    FixedModulePath module(u"E:\\JOV10S.exe");
    EXPECT_EQ(programFolder(module), u"E:\\");
    // The same object now reports another path, so a cached first result would fail the next
    // check.
    module.path = u"F:\\copy\\JOV10S.exe";
    EXPECT_EQ(programFolder(module), u"F:\\copy\\");
}

}  // namespace
}  // namespace jov::launch
