#include "common/win/com_object.h"

namespace jov::win {

HRESULT answerQuery(IUnknown* object, void* found, void** out) {
    if (!out) return E_POINTER;
    *out = found;
    if (!found) return E_NOINTERFACE;
    object->AddRef();
    return S_OK;
}

BSTR newBstr(std::wstring_view text) { return SysAllocStringLen(text.data(), UINT(text.size())); }

void setLong(VARIANT& out, long value) {
    out.vt = VT_I4;
    out.lVal = value;
}

void setBool(VARIANT& out, bool value) {
    out.vt = VT_BOOL;
    out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void setString(VARIANT& out, std::wstring_view text) {
    out.bstrVal = newBstr(text);
    out.vt = out.bstrVal ? VT_BSTR : VT_EMPTY;
}

}  // namespace jov::win
