/*
 * Rethrows the current exception to sort it by type; UserError has to come before std::exception,
 * its base.
 */
#include "common/user_error.h"

#include "common/utf8.h"

namespace jov {

std::u16string currentErrorMessage(std::u16string_view unknown) {
    try {
        // With no exception being handled, this calls std::terminate.
        throw;
    } catch (const UserError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return utf8ToUtf16(error.what());
    } catch (...) {
        return std::u16string(unknown);
    }
}

}  // namespace jov
