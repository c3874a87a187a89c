// The accessibility probe: a small Windows program that reads the launcher's window as a screen
// reader does, from another process, and prints what it finds as tab-separated lines for the
// end-to-end tests.
//
//   accessibility_probe tree             the objects of every window of the launcher, then its caret
//   accessibility_probe press NAME       the default action of the object named NAME
//   accessibility_probe events SECONDS   focus, state, selection and caret events for SECONDS
//   accessibility_probe uia              the view through UI Automation: its node, properties and Text pattern
//
// Lines: "object DEPTH ROLE ROLE-TEXT NAME STATE STATE-NAMES DEFAULT-ACTION VALUE" (the value's
// first 200 characters, line ends written as \n), "caret LEFT TOP RIGHT BOTTOM ROLE", "event KIND
// ROLE NAME" (a state change adds the STATE-NAMES read when it was heard), "pressed NAME RESULT",
// "ready". Exit code 0 when the launcher's window was found.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// mingw-w64's IID_IAccessible resolves to a code thunk: spelt out here.
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr wchar_t kWindowName[] = L"Jovarel Setup";

void print(const std::wstring& line) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), bytes.data(), size, nullptr, nullptr);
    bytes += '\n';
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

// Tabs and line ends would break the line format.
std::wstring escaped(const std::wstring& text, size_t limit) {
    std::wstring out;
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') continue;
        if (c == L'\n') out += L"\\n";
        else if (c == L'\t') out += L"\\t";
        else out += c;
    }
    return out;
}

VARIANT self() {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

std::wstring takeString(HRESULT result, BSTR text) {
    std::wstring out = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    if (text) SysFreeString(text);
    return out;
}

struct Facts {
    long role = 0, state = 0;
    std::wstring roleText, name, defaultAction, value;
};

Facts factsOf(IAccessible* object, VARIANT child) {
    Facts facts;
    BSTR text = nullptr;
    HRESULT result = object->get_accName(child, &text);
    facts.name = takeString(result, text);
    text = nullptr;
    result = object->get_accDefaultAction(child, &text);
    facts.defaultAction = takeString(result, text);
    text = nullptr;
    result = object->get_accValue(child, &text);
    facts.value = takeString(result, text);
    VARIANT out;
    VariantInit(&out);
    if (SUCCEEDED(object->get_accRole(child, &out)) && out.vt == VT_I4) facts.role = out.lVal;
    VariantClear(&out);
    if (SUCCEEDED(object->get_accState(child, &out)) && out.vt == VT_I4) facts.state = out.lVal;
    VariantClear(&out);
    wchar_t roleText[128] = {};
    GetRoleTextW(DWORD(facts.role), roleText, 128);
    facts.roleText = roleText;
    return facts;
}

std::wstring stateNames(long state) {
    static const std::pair<long, const wchar_t*> kNames[] = {
        {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_FOCUSED, L"focused"},
        {STATE_SYSTEM_PRESSED, L"pressed"},         {STATE_SYSTEM_READONLY, L"readonly"},
        {STATE_SYSTEM_INVISIBLE, L"invisible"},     {STATE_SYSTEM_FOCUSABLE, L"focusable"},
        {STATE_SYSTEM_DEFAULT, L"default"},
    };
    std::wstring out;
    for (const auto& [flag, name] : kNames) {
        if (!(state & flag)) continue;
        if (!out.empty()) out += L'+';
        out += name;
    }
    return out.empty() ? L"-" : out;
}

IAccessible* clientObject(HWND window) {
    void* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), kIidAccessible, &object))) return nullptr;
    return static_cast<IAccessible*>(object);
}

// The launcher's window and every window inside it, parents before children.
std::vector<HWND> launcherWindows(HWND top) {
    std::vector<HWND> windows{top};
    EnumChildWindows(
        top,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int depthOf(HWND window, HWND top) {
    int depth = 0;
    for (HWND at = window; at && at != top; at = GetParent(at)) ++depth;
    return depth;
}

int printTree(HWND top) {
    for (HWND window : launcherWindows(top)) {
        IAccessible* object = clientObject(window);
        if (!object) {
            print(L"object\t" + std::to_wstring(depthOf(window, top)) + L"\tnone");
            continue;
        }
        const Facts facts = factsOf(object, self());
        object->Release();
        wchar_t state[16];
        swprintf(state, 16, L"%08lX", static_cast<unsigned long>(facts.state));
        print(L"object\t" + std::to_wstring(depthOf(window, top)) + L"\t" + std::to_wstring(facts.role) + L"\t" +
              facts.roleText + L"\t" + facts.name + L"\t" + state + L"\t" + stateNames(facts.state) + L"\t" +
              facts.defaultAction + L"\t" + escaped(facts.value, 200));
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) && info.hwndCaret) {
        IAccessible* owner = clientObject(info.hwndCaret);
        const Facts facts = owner ? factsOf(owner, self()) : Facts{};
        if (owner) owner->Release();
        const RECT& r = info.rcCaret;
        print(L"caret\t" + std::to_wstring(r.left) + L"\t" + std::to_wstring(r.top) + L"\t" + std::to_wstring(r.right) +
              L"\t" + std::to_wstring(r.bottom) + L"\t" + std::to_wstring(facts.role));
    } else {
        print(L"caret\tnone");
    }
    return 0;
}

int press(HWND top, const std::wstring& name) {
    for (HWND window : launcherWindows(top)) {
        IAccessible* object = clientObject(window);
        if (!object) continue;
        if (factsOf(object, self()).name == name) {
            const HRESULT result = object->accDoDefaultAction(self());
            object->Release();
            wchar_t code[16];
            swprintf(code, 16, L"%08lX", static_cast<unsigned long>(result));
            print(L"pressed\t" + name + L"\t" + code);
            return SUCCEEDED(result) ? 0 : 1;
        }
        object->Release();
    }
    print(L"pressed\t" + name + L"\tnot found");
    return 1;
}

DWORD launcherProcess = 0;

const wchar_t* eventName(DWORD event, LONG object) {
    switch (event) {
    case EVENT_OBJECT_FOCUS: return L"focus";
    case EVENT_OBJECT_STATECHANGE: return L"state";
    case 0x8013: return L"invoked";
    case 0x8014: return L"textselection";
    case EVENT_OBJECT_SELECTION: return L"selection";
    case EVENT_OBJECT_LOCATIONCHANGE: return object == OBJID_CARET ? L"caret" : nullptr;
    default: return nullptr;
    }
}

struct HeardEvent {
    const wchar_t* kind;
    HWND window;
    LONG objectId, childId;
    long state;  // of a state change, read when heard; -1 for other events
};
std::vector<HeardEvent> heard;

// Only noted here, but for a state change's new state, which must be read before it changes again:
// reading the object calls the launcher, and while that call waits, the next event's callback may
// run, so the event takes its place in the list first.
void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
    const wchar_t* kind = eventName(event, objectId);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!kind || process != launcherProcess) return;
    const size_t index = heard.size();
    heard.push_back({kind, window, objectId, childId, -1});
    if (event != EVENT_OBJECT_STATECHANGE) return;
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (SUCCEEDED(AccessibleObjectFromEvent(window, DWORD(objectId), DWORD(childId), &object, &child)) && object) {
        heard[index].state = factsOf(object, child).state;
        object->Release();
    }
    VariantClear(&child);
}

void printEvent(const HeardEvent& event) {
    Facts facts;
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (event.objectId != OBJID_CARET &&
        SUCCEEDED(AccessibleObjectFromEvent(event.window, DWORD(event.objectId), DWORD(event.childId), &object,
                                            &child)) &&
        object) {
        facts = factsOf(object, child);
        object->Release();
    }
    VariantClear(&child);
    print(L"event\t" + std::wstring(event.kind) + L"\t" + std::to_wstring(facts.role) + L"\t" + facts.name +
          (event.state >= 0 ? L"\t" + stateNames(event.state) : L""));
}

int listen(HWND top, int seconds) {
    // All processes, filtered in onEvent: under Wine a hook for one process id hears nothing.
    GetWindowThreadProcessId(top, &launcherProcess);
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, 0x8014, nullptr, onEvent, 0, 0,
                                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) {
        print(L"no hook");
        return 1;
    }
    print(L"ready");
    const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds) * 1000;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    for (const HeardEvent& event : heard) printEvent(event);
    return 0;
}

// UI Automation's flat client functions, looked up at run time: the system may lack some.
struct UiaClient {
    HMODULE dll = LoadLibraryExW(L"uiautomationcore.dll", nullptr, 0x00000800);  // System32 only
    template <class F>
    F get(const char* name) const {
        return dll ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name))) : nullptr;
    }
};

std::wstring hex(HRESULT result) {
    wchar_t code[16];
    swprintf(code, 16, L"%08lX", static_cast<unsigned long>(result));
    return code;
}

// Each step prints "uia STEP RESULT DETAIL": RESULT is an HRESULT, "missing" when the system has no
// such function, or "stub" when it has one that must not be called; later steps run only when the
// ones they need worked.
int probeUia(HWND top) {
    HWND view = nullptr;
    for (HWND window : launcherWindows(top)) {
        IAccessible* object = clientObject(window);
        if (object && factsOf(object, self()).role == ROLE_SYSTEM_DOCUMENT) view = window;
        if (object) object->Release();
    }
    if (!view) {
        print(L"uia\tview\tnot found");
        return 1;
    }
    // What a provider gives: zero when the view left the request to the default answer.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(view, WM_GETOBJECT, 0, LPARAM(LONG(-25)), SMTO_ABORTIFHUNG, 5000, &answer);
    print(L"uia\traw\t" + std::wstring(answer ? L"answered" : L"none"));

    const UiaClient uia;
    const auto step = [](const wchar_t* name, bool present, HRESULT result, const std::wstring& detail) {
        print(L"uia\t" + std::wstring(name) + L"\t" + (present ? hex(result) : L"missing") + L"\t" + detail);
        return present && SUCCEEDED(result);
    };
    using Node = void*;
    const auto nodeFromHandle = uia.get<HRESULT(WINAPI*)(HWND, Node*)>("UiaNodeFromHandle");
    const auto propertyValue = uia.get<HRESULT(WINAPI*)(Node, int, VARIANT*)>("UiaGetPropertyValue");
    const auto patternProvider = uia.get<HRESULT(WINAPI*)(Node, int, Node*)>("UiaGetPatternProvider");
    const auto documentRange = uia.get<HRESULT(WINAPI*)(Node, Node*)>("UiaTextPatternGetDocumentRange");
    const auto rangeText = uia.get<HRESULT(WINAPI*)(Node, int, BSTR*)>("UiaTextRangeGetText");
    const auto rangeMove = uia.get<HRESULT(WINAPI*)(Node, int, int, int*)>("UiaTextRangeMove");
    const auto rangeBounds = uia.get<HRESULT(WINAPI*)(Node, SAFEARRAY**)>("UiaTextRangeGetBoundingRectangles");

    Node node = nullptr;
    HRESULT result = nodeFromHandle ? nodeFromHandle(view, &node) : E_NOTIMPL;
    if (!step(L"node", nodeFromHandle != nullptr, result, L"") || !node) return 0;
    const std::pair<int, const wchar_t*> properties[] = {{30003, L"controltype"}, {30005, L"name"}, {30040, L"textpattern"}};
    for (const auto& [id, name] : properties) {
        VARIANT value;
        VariantInit(&value);
        result = propertyValue ? propertyValue(node, id, &value) : E_NOTIMPL;
        std::wstring detail = value.vt == VT_I4    ? std::to_wstring(value.lVal)
                              : value.vt == VT_BSTR ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal))
                              : value.vt == VT_BOOL ? std::wstring(value.boolVal ? L"true" : L"false")
                                                    : L"vt " + std::to_wstring(value.vt);
        step(name, propertyValue != nullptr, result, detail);
        VariantClear(&value);
    }
    // Wine 8.0 exports the client's pattern functions as stubs that end the calling process.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        print(L"uia\tpattern\tstub\tWine's UiaGetPatternProvider and the text range functions are stubs");
        return 0;
    }
    Node pattern = nullptr, range = nullptr;
    result = patternProvider ? patternProvider(node, 10014, &pattern) : E_NOTIMPL;
    if (!step(L"pattern", patternProvider != nullptr, result, L"") || !pattern) return 0;
    result = documentRange ? documentRange(pattern, &range) : E_NOTIMPL;
    if (!step(L"documentrange", documentRange != nullptr, result, L"") || !range) return 0;
    BSTR text = nullptr;
    result = rangeText ? rangeText(range, 200, &text) : E_NOTIMPL;
    step(L"text", rangeText != nullptr, result, escaped(takeString(result, text), 200));
    int moved = 0;
    result = rangeMove ? rangeMove(range, 2, 1, &moved) : E_NOTIMPL;  // the document's second word
    text = nullptr;
    if (step(L"moveword", rangeMove != nullptr, result, std::to_wstring(moved)) && rangeText) {
        result = rangeText(range, 200, &text);
        step(L"word", rangeText != nullptr, result, escaped(takeString(result, text), 200));
    }
    SAFEARRAY* bounds = nullptr;
    result = rangeBounds ? rangeBounds(range, &bounds) : E_NOTIMPL;
    LONG last = -1;
    if (bounds) SafeArrayGetUBound(bounds, 1, &last);
    std::wstring detail;
    for (LONG i = 0; i <= last && i < 4; ++i) {
        double value = 0;
        SafeArrayGetElement(bounds, &i, &value);
        detail += (i ? L" " : L"") + std::to_wstring(long(value));
    }
    if (bounds) SafeArrayDestroy(bounds);
    step(L"bounds", rangeBounds != nullptr, result, detail);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        print(L"usage: accessibility_probe tree | press NAME | events SECONDS | uia");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND top = nullptr;
    for (int attempt = 0; attempt < 100 && !top; ++attempt) {
        top = FindWindowW(nullptr, kWindowName);
        if (!top) Sleep(100);
    }
    int result = 1;
    const std::wstring command = argv[1];
    if (!top) print(L"no window");
    else if (command == L"tree") result = printTree(top);
    else if (command == L"press" && argc > 2) result = press(top, argv[2]);
    else if (command == L"events" && argc > 2) result = listen(top, _wtoi(argv[2]));
    else if (command == L"uia") result = probeUia(top);
    else result = 2;
    CoUninitialize();
    return result;
}
