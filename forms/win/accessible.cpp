/*
 * Answers accessibility clients about a control through a COM object. answerGetObject makes the
 * object on the first request and passes it to oleacc; client calls then ask the control for its
 * facts anew, mostly through withFacts. Location and hit-testing come from the window's rectangle,
 * while parent and navigation are forwarded to the system's standard object. The control pointer
 * is the shared state: disconnectAccessible clears it, and calls that need the control fail with
 * RPC_E_DISCONNECTED from then on.
 */
#include "forms/win/accessible.h"

#include <oleacc.h>

#include <utility>

#include "common/win/com_object.h"
#include "common/win/system_library.h"
#include "forms/win/control.h"

namespace jov::forms {
namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}; spelt out, since mingw-w64 takes IID_IAccessible from
// oleacc's import library, which we do not link.
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// decltype takes the signatures from the header without referring to the functions, so no import
// arises. Either pointer may be null, and callers test it before use.
struct OleaccFunctions {
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
};

// Looked up once; oleacc.dll is no known DLL, so it comes from the system folder only.
const OleaccFunctions& oleacc() {
    static const OleaccFunctions functions{
        win::systemFunction<decltype(&LresultFromObject)>("oleacc.dll", "LresultFromObject"),
        win::systemFunction<decltype(&CreateStdAccessibleObject)>("oleacc.dll", "CreateStdAccessibleObject")};
    return functions;
}

// The controls expose no child elements, so a child id other than the control itself is refused by
// the callers. An empty VARIANT is accepted as the control too.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_EMPTY || (child.vt == VT_I4 && child.lVal == CHILDID_SELF);
}

HRESULT giveString(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // S_FALSE with a null string tells the client that there is no such text. Otherwise the client
    // owns the new BSTR and must free it.
    if (text.empty()) return S_FALSE;
    *out = win::newBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Points to the control without owning it, so the control must disconnect the object before it is
// destroyed. The window handle is copied at construction, so the window must exist by then.
class ControlAccessible final : public win::ComObject<ControlAccessible, IAccessible> {
public:
    explicit ControlAccessible(Control& control) : control_(&control), window_(control.hwnd()) {}

    // May run twice, first from disconnectAccessible and again from the destructor; clearing
    // standard_ after its release keeps the second run from releasing it again.
    void disconnect() {
        control_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
    }

    // IDispatch: clients of IAccessible call it directly; there is no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return count ? S_OK : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        return win::guarded([&] {
            IAccessible* standard = standardObject();
            // Without a standard object, a connected control reports that it has no parent, and a
            // disconnected one reports the disconnection.
            return standard ? standard->get_accParent(parent) : connectedOr(S_FALSE);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return connectedOr(S_OK);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        return connectedOr(E_INVALIDARG);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return withFacts(child, [&](const AccessibleFacts& facts) { return giveString(facts.name, name); });
    }
    // A whole document's text, perhaps: out of memory is an answer, not the end of the program.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        // withFacts has already checked control_ when this runs. The facts go unused, but the
        // control must still be able to describe itself for the value to be given.
        return withFacts(child, [&](const AccessibleFacts&) { return giveString(control_->accessibleValue(), value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return noString(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        // Only the type is set, without VariantClear: an output VARIANT may arrive uninitialised,
        // and clearing it could free a garbage pointer.
        role->vt = VT_EMPTY;
        return withFacts(child, [&](const AccessibleFacts& facts) {
            win::setLong(*role, facts.role);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        state->vt = VT_EMPTY;
        return withFacts(child, [&](const AccessibleFacts& facts) {
            // These flags are read at the time of the call, so the control need not track them. A
            // focused tab stop whose own state is 0 reports 0x100004, focusable and focused.
            // GetFocus knows only the calling thread's focus, so the call has to run on the
            // window's thread.
            long flags = facts.state;
            if (control_->isTabStop()) flags |= STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == window_) flags |= STATE_SYSTEM_FOCUSED;
            if (!IsWindowEnabled(window_)) flags |= STATE_SYSTEM_UNAVAILABLE;
            if (!IsWindowVisible(window_)) flags |= STATE_SYSTEM_INVISIBLE;
            win::setLong(*state, flags);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return noString(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        if (topic) *topic = 0;
        return noString(child, file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return noString(child, shortcut);  // no accelerator keys
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        focus->vt = VT_EMPTY;
        // Checked before the focus is compared, so a client can tell a lost control from one that
        // merely lacks the focus, which gives S_FALSE.
        if (!control_) return RPC_E_DISCONNECTED;
        if (GetFocus() != window_) return S_FALSE;
        win::setLong(*focus, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        selection->vt = VT_EMPTY;
        return connectedOr(S_FALSE);  // no selectable children
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return withFacts(child, [&](const AccessibleFacts& facts) { return giveString(facts.defaultAction, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        if (!isSelf(child)) return E_INVALIDARG;
        return win::guarded([&] {
            if (!control_) return RPC_E_DISCONNECTED;
            // Taking the focus is the one selection supported. Other flags are ignored, and a
            // control that is not a tab stop refuses with S_FALSE.
            if (!(flags & SELFLAG_TAKEFOCUS) || !control_->isTabStop()) return S_FALSE;
            SetFocus(window_);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!isSelf(child)) return E_INVALIDARG;
        if (!control_) return RPC_E_DISCONNECTED;
        RECT bounds{};
        if (!GetWindowRect(window_, &bounds)) return E_FAIL;
        *left = bounds.left;
        *top = bounds.top;
        *width = bounds.right - bounds.left;
        *height = bounds.bottom - bounds.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        end->vt = VT_EMPTY;
        return win::guarded([&] {
            IAccessible* standard = standardObject();
            return standard ? standard->accNavigate(direction, start, end) : connectedOr(S_FALSE);
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        hit->vt = VT_EMPTY;
        if (!control_) return RPC_E_DISCONNECTED;
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        // Right and bottom edges lie outside: with bounds from 100 to 200, x = 200 misses. If the
        // rectangle could not be read it stays empty, and no point hits.
        if (!PtInRect(&bounds, POINT{x, y})) return S_FALSE;
        win::setLong(*hit, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return withFacts(child, [&](const AccessibleFacts& facts) {
            if (facts.defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
            // S_OK means only that the message was queued; the action itself has not run yet.
            return PostMessageW(window_, kAccessibleDefaultAction, 0, 0) ? S_OK : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Lets the base class reach interfaceFor and the private destructor, while other code must go
    // through the reference count.
    friend ComObject;
    ~ControlAccessible() { disconnect(); }

    void* interfaceFor(REFIID iid) {
        // IAccessible derives from IDispatch, so one pointer serves both. The cast matters because
        // a void* must hold the address of the interface, not of the whole object.
        return IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kIidAccessible) ? static_cast<IAccessible*>(this)
                                                                                : nullptr;
    }

    HRESULT connectedOr(HRESULT result) const { return control_ ? result : RPC_E_DISCONNECTED; }

    // `act(facts)` with the control's facts, guarded: what the control tells may be large.
    template <class Act>
    HRESULT withFacts(const VARIANT& child, Act&& act) const {
        // The child is checked before the connection, so a wrong child id gives E_INVALIDARG even
        // after the control is gone.
        if (!isSelf(child)) return E_INVALIDARG;
        return win::guarded([&] {
            AccessibleFacts facts;
            if (!control_) return RPC_E_DISCONNECTED;
            return control_->describeAccessible(facts) ? act(std::as_const(facts)) : E_FAIL;
        });
    }

    HRESULT noString(const VARIANT& child, BSTR* out) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!isSelf(child)) return E_INVALIDARG;
        return connectedOr(S_FALSE);
    }

    // The system's object for the same window: it knows the window's place among its siblings.
    IAccessible* standardObject() {
        if (!control_) return nullptr;
        // Made on first need and kept until disconnect. If creation fails the pointer stays null
        // and the next call tries again. The result is borrowed: callers must not release it.
        if (!standard_ && oleacc().createStdAccessibleObject) {
            void* made = nullptr;
            if (SUCCEEDED(oleacc().createStdAccessibleObject(window_, OBJID_CLIENT, kIidAccessible, &made)))
                standard_ = static_cast<IAccessible*>(made);
        }
        return standard_;
    }

    Control* control_;
    HWND window_;
    IAccessible* standard_ = nullptr;
};

LRESULT answerGetObject(Control& control, ControlAccessible*& object, WPARAM wParam, LPARAM lParam) {
    AccessibleFacts facts;
    // Only the low 32 bits count: OBJID_CLIENT is negative, and a 64-bit lParam may carry it with
    // or without sign extension.
    const bool client = DWORD(lParam) == DWORD(OBJID_CLIENT);
    // The facts are discarded; the call only finds out whether the control describes itself. If it
    // does not, or oleacc is unavailable, the default window procedure answers.
    if (client && oleacc().lresultFromObject && control.describeAccessible(facts)) {
        // The reference from `new` belongs to the control's slot and is given back in
        // disconnectAccessible.
        if (!object) object = new ControlAccessible(control);
        return oleacc().lresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object));
    }
    return DefWindowProcW(control.hwnd(), WM_GETOBJECT, wParam, lParam);
}

void disconnectAccessible(ControlAccessible*& object) {
    if (!object) return;
    // Disconnecting must come before the release, since a client's reference may keep the object
    // alive and the release would then leave it pointing at the control. The cleared slot makes a
    // second call harmless.
    object->disconnect();
    object->Release();
    object = nullptr;
}

void notifyAccessible(HWND window, DWORD event) {
    if (window) NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace jov::forms
