// The error that a handler raises for the user to read. It carries its message as UTF-16 text;
// whatever escapes an event handler ends in the application's error box, which shows this message.
#pragma once
#include <exception>
#include <string>
#include <utility>

namespace jov::forms {

class UserError : public std::exception {
public:
    explicit UserError(std::u16string message) : message_(std::move(message)) {}
    const std::u16string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return "jov::forms::UserError"; }

private:
    std::u16string message_;
};

}  // namespace jov::forms
