// One reference to a COM object, released when its owner goes: what a function that hands out an
// interface returns, so that no caller has to remember the Release.
#pragma once
#include <unknwn.h>

#include <utility>

namespace jov::win {

template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over the reference that `adopted` came with.
    explicit ComPtr(Interface* adopted) : object_(adopted) {}
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.object_, nullptr));
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For an out-parameter that hands over a reference: the one held is released first.
    Interface** put() {
        reset();
        return &object_;
    }
    void reset(Interface* adopted = nullptr) {
        if (object_) object_->Release();
        object_ = adopted;
    }

private:
    Interface* object_ = nullptr;
};

}  // namespace jov::win
