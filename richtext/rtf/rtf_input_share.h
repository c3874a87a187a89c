// How many of a costly structure a document may hold: one per so many bytes of input, and a fixed
// number more. Structures that take more memory than the few bytes of RTF that can make them (cells,
// list markers, notes, fonts...) are held to such a share, so that reading stays within a small
// multiple of the input; real documents spend far more bytes on each.
#pragma once
#include <cstddef>

namespace jov::richtext::rtf {

class InputShare {
public:
    constexpr InputShare(size_t inputBytesEach, size_t beyondInput)
        : inputBytesEach_(inputBytesEach), beyondInput_(beyondInput), left_(beyondInput) {}

    void allowFor(size_t inputSize) { left_ = inputSize / inputBytesEach_ + beyondInput_; }
    bool exhausted() const { return left_ == 0; }
    // Takes one from the share; false when none is left.
    bool take() {
        if (left_ == 0) return false;
        --left_;
        return true;
    }
    void giveBack() { ++left_; }

private:
    size_t inputBytesEach_, beyondInput_, left_;
};

}  // namespace jov::richtext::rtf
