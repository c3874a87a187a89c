// Two hooks of the C++ runtime, replaced to keep about 100 KB of it out of the program, which is
// read from a disc. Should the runtime need another object of the ones these keep out, the link
// fails with a duplicate definition rather than growing in silence.
#include <cstdlib>
#include <exception>
#include <new>

// The default terminate handler prints the uncaught exception's demangled type to stderr, which a
// GUI program does not have, and brings the demangler and printf with it. End the same way, silently.
namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx

// The containers' and strings' own checks throw through these. The library's versions throw
// std::length_error and its kin, whose constructors bring a second string implementation, its
// instantiations and the random device with them. Nothing here catches those types by name: the
// error box shows any std::exception's text, so the same text is thrown in a plain std::exception.
namespace {

class LibraryCheckFailed final : public std::exception {
public:
    explicit LibraryCheckFailed(const char* what) : what_(what) {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;  // a literal of the library
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* what) { throw LibraryCheckFailed(what); }
void __throw_logic_error(const char* what) { throw LibraryCheckFailed(what); }
void __throw_out_of_range(const char* what) { throw LibraryCheckFailed(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryCheckFailed(format); }
void __throw_invalid_argument(const char* what) { throw LibraryCheckFailed(what); }

}  // namespace std
