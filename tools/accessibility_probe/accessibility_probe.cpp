// The accessibility probe: a small Windows program that reads the launcher's window as a screen
// reader does, from another process, and prints what it finds as tab-separated lines for the
// end-to-end tests.
//
//   accessibility_probe tree             the objects of every window of the launcher, then its caret
//   accessibility_probe press NAME       the default action of the object named NAME
//   accessibility_probe events SECONDS   focus, state, selection and caret events for SECONDS
//
// Lines: "object DEPTH ROLE ROLE-TEXT NAME STATE STATE-NAMES DEFAULT-ACTION VALUE" (the value's
// first 200 characters, line ends written as \n), "caret LEFT TOP RIGHT BOTTOM ROLE", "event KIND
// ROLE NAME", "pressed NAME RESULT", "ready". Exit code 0 when the launcher's window was found.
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
};
std::vector<HeardEvent> heard;

// Only noted here: reading the object calls the launcher, and while that call waits, the next
// event's callback may run, which would print the events out of their order.
void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
    const wchar_t* kind = eventName(event, objectId);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (kind && process == launcherProcess) heard.push_back({kind, window, objectId, childId});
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
    print(L"event\t" + std::wstring(event.kind) + L"\t" + std::to_wstring(facts.role) + L"\t" + facts.name);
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        print(L"usage: accessibility_probe tree | press NAME | events SECONDS");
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
    else result = 2;
    CoUninitialize();
    return result;
}
