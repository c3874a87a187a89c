// The error that a handler raises for the user to read. It carries its message as UTF-16 text;
// whatever escapes an event handler ends in the application's error box, which shows this message.
#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace jov {

class UserError : public std::exception {
public:
    explicit UserError(std::u16string message) : message_(std::move(message)) {}
    const std::u16string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return "jov::UserError"; }

private:
    std::u16string message_;
};

// The message of the exception being handled (call it inside a catch block): a UserError's own,
// another standard exception's what() read as UTF-8, or `unknown` for anything else.
std::u16string currentErrorMessage(std::u16string_view unknown);

}  // namespace jov
