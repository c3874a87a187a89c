/*
 * Throws one exception of each kind and compares the UTF-16 message that currentErrorMessage finds
 * for it with the expected one.
 */
#include "common/user_error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace jov {
namespace {

TEST(CurrentErrorMessage, ReadsTheMessageOfEachKindOfError) {
    const struct {
        const char* note;
        // Each row's lambda captures nothing, so it converts to this plain function pointer and
        // one table can throw unrelated types.
        void (*thrower)();
        std::u16string_view message;
    } cases[] = {
        {"a user error: its own UTF-16 text", [] { throw UserError(u"Kh\u00F4ng m\u1EDF \u0111\u01B0\u1EE3c"); },
         u"Kh\u00F4ng m\u1EDF \u0111\u01B0\u1EE3c"},
        {"a standard error: what() as UTF-8", [] { throw std::runtime_error("L\xE1\xBB\x97i v\xE1\xBA\xBD"); },
         u"L\u1ED7i v\u1EBD"},
        {"out of memory", [] { throw std::bad_alloc(); }, u"std::bad_alloc"},
        {"anything else", [] { throw 42; }, u"unknown"},
    };
    for (const auto& c : cases) {
        try {
            c.thrower();
        } catch (...) {
            // The call belongs inside the handler, since the exception reaches it only as the one
            // being handled. The argument is the fallback, used for the thrown int.
            EXPECT_EQ(currentErrorMessage(u"unknown"), c.message) << c.note;
        }
    }
}

}  // namespace
}  // namespace jov
