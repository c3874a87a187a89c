#include "common/win/com_object.h"

namespace jov::win {

HRESULT answerQuery(IUnknown* object, void* found, void** out) {
    if (!out) return E_POINTER;
    *out = found;
    if (!found) return E_NOINTERFACE;
    object->AddRef();
    return S_OK;
}

}  // namespace jov::win
