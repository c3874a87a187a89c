/*
 * Holds the parts of the COM helpers that don't depend on a class, so the templates in the header
 * stay thin.
 */
#include "common/win/com_object.h"

#include <new>

namespace jov::win {

HRESULT answerQuery(IUnknown* object, void* found, void** out) {
    if (!out) return E_POINTER;
    *out = found;
    // *out is already null here, as COM requires on failure.
    if (!found) return E_NOINTERFACE;
    object->AddRef();
    return S_OK;
}

HRESULT runGuarded(HRESULT (*call)(void*), void* body) noexcept {
    try {
        return call(body);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace jov::win
