// No exception may leave a window procedure: it would unwind through the system's frames, which
// ends the process. The window procedures run their handling through guardedCall.
#pragma once

namespace jov::forms {

namespace detail {
inline bool reportingError = false;  // one GUI thread
}

// Runs `handle()` and returns its result. When an exception escapes it, `report()` is called inside
// the catch block (it may rethrow to look at the exception) and `recover()` gives the result instead;
// the program goes on. An exception while another is being reported is not reported again: the
// error box's own message loop runs the window procedures, and a paint that fails every time must
// not stack box upon box until the stack is gone. Nothing escapes from report or recover either.
template <class Handle, class Report, class Recover>
auto guardedCall(Handle&& handle, Report&& report, Recover&& recover) noexcept -> decltype(handle()) {
    try {
        return handle();
    } catch (...) {
        if (!detail::reportingError) {
            detail::reportingError = true;
            try {
                report();
            } catch (...) {
            }
            detail::reportingError = false;
        }
    }
    try {
        return recover();
    } catch (...) {
        return {};
    }
}

}  // namespace jov::forms
