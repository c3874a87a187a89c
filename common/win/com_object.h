// What our COM objects share: IUnknown, once for all of a class's interfaces, and the BSTR, VARIANT
// and SAFEARRAY values they hand to clients. The objects live in the GUI thread's apartment; clients
// of other processes reach them through COM's proxies, which call in on that thread.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <string_view>
#include <type_traits>

namespace jov::win {

// Runs the body of a COM method and returns its result. No exception may leave a COM method: it
// would unwind into the caller's frames (RPC's, for a client in another process), which ends the
// process. Out of memory gives E_OUTOFMEMORY, any other exception E_FAIL.
HRESULT runGuarded(HRESULT (*call)(void*), void* body) noexcept;
template <class Body>
HRESULT guarded(Body&& body) noexcept {
    using Type = std::remove_reference_t<Body>;
    return runGuarded([](void* self) -> HRESULT { return (*static_cast<Type*>(self))(); }, &body);
}

// OLE for the scope, on top of the thread's COM apartment: OleUninitialize at its end when
// OleInitialize succeeded.
class OleScope {
public:
    OleScope() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleScope() {
        if (initialized_) OleUninitialize();
    }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    explicit operator bool() const { return initialized_; }

private:
    bool initialized_;
};

// QueryInterface's answer: `found` (the object as the interface asked for, or null) into *out,
// with a reference for the caller.
HRESULT answerQuery(IUnknown* object, void* found, void** out);

// IUnknown for `Derived`, a final class implementing `First` (which stands for its IUnknown) and
// `Others`. It is made with one reference and deleted with its last; Derived gives the interfaces
// other than IUnknown it answers QueryInterface for in `void* interfaceFor(REFIID)`, and befriends
// ComObject when its destructor is private.
template <class Derived, class First, class... Others>
class ComObject : public First, public Others... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        First* self = this;
        return answerQuery(self, IsEqualIID(iid, IID_IUnknown) ? self : static_cast<Derived*>(this)->interfaceFor(iid),
                           out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete static_cast<Derived*>(this);
        return ULONG(left);
    }

protected:
    ComObject() = default;
    ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    LONG references_ = 1;  // the maker's
};

// A BSTR copy of `text`; null when out of memory.
inline BSTR newBstr(std::wstring_view text) { return SysAllocStringLen(text.data(), UINT(text.size())); }
inline BSTR newBstr(std::u16string_view text) {
    return newBstr(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

// VARIANTs of a long (VT_I4), a boolean (VT_BOOL) and a string (VT_BSTR; VT_EMPTY when out of memory).
inline void setLong(VARIANT& out, long value) {
    out.vt = VT_I4;
    out.lVal = value;
}
inline void setBool(VARIANT& out, bool value) {
    out.vt = VT_BOOL;
    out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}
inline void setString(VARIANT& out, std::wstring_view text) {
    out.bstrVal = newBstr(text);
    out.vt = out.bstrVal ? VT_BSTR : VT_EMPTY;
}

// A vector of `count` elements of `type` filled by `put(array, index)`; null when out of memory.
template <class Put>
SAFEARRAY* vectorOf(VARTYPE type, LONG count, Put put) {
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, ULONG(count));
    for (LONG i = 0; array && i < count; ++i) put(array, i);
    return array;
}

}  // namespace jov::win
