/*
 * Finds the named resource in the running executable and returns a view straight onto its mapped
 * bytes, so nothing is copied and nothing needs freeing.
 */
#include "forms/win/resource_text.h"

#include <windows.h>

namespace jov::forms {

std::string_view rcDataText(const wchar_t* name) {
    const HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return std::string_view(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

}  // namespace jov::forms
