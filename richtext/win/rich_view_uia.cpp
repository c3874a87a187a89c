/*
 * Answers UI Automation for the view with two kinds of COM object: one provider for the window,
 * and ranges that each hold a span of offsets into the view's accessible text. A WM_GETOBJECT
 * request reaches the provider through answerUiaRequest; its text pattern hands out ranges, and
 * these go back through the provider's withView to read the text and layout. Clients may keep the
 * objects longer than the view lives, so each range holds a reference on its provider, and
 * disconnectUia clears the provider's pointer to the view. From then on, calls that need the view
 * answer kNotAvailable.
 */
#include "richtext/win/rich_view_uia.h"

#include <oleauto.h>
#include <uiautomationcore.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/win/com_object.h"
#include "common/win/system_library.h"
#include "richtext/win/rich_view.h"

namespace jov::richtext {
namespace {

// Spelt out: mingw-w64 declares neither text interface, and its IIDs come from import libraries we
// do not link.
constexpr IID kIidElement = {0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
constexpr IID kIidTextProvider = {0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
constexpr IID kIidTextRange = {0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};
// Ours, never marshalled: tells a range that a client hands back for one of this program's.
constexpr IID kIidViewRange = {0x6f1c2a4e, 0x93b7, 0x4d0a, {0x8e, 0x51, 0x2c, 0x7a, 0x10, 0xd4, 0x3b, 0x95}};

// UI Automation's error codes for an element that is gone and for an operation the control does
// not allow. The identifiers that follow are likewise its fixed public values.
constexpr HRESULT kNotAvailable = HRESULT(0x80040201), kInvalidOperation = HRESULT(0x80131509);
constexpr PATTERNID kTextPattern = 10014;
constexpr PROPERTYID kControlType = 30003, kName = 30005, kHasKeyboardFocus = 30008, kIsKeyboardFocusable = 30009,
                     kIsTextPatternAvailable = 30040;
constexpr long kDocumentControl = 50030;
constexpr int kTextSelectionChanged = 20014;
constexpr LONG kRootObjectId = -25;  // UiaRootObjectId
constexpr int kSupportedTextSelectionSingle = 1;
constexpr int kEndpointStart = 0;

// Passed by value across the COM boundary in RangeFromPoint, so it must keep the layout of UI
// Automation's own point: two doubles, x first.
struct UiaPointValue {
    double x, y;
};

// The order of the methods is the order of the vtable that clients call through. None may be
// moved, inserted, left out or given other parameters, even those that the view answers with an
// error.
struct ITextRangeProviderUia : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProviderUia** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProviderUia* range, BOOL* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(int endpoint, ITextRangeProviderUia* target, int targetEndpoint,
                                                       int* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(int unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attribute, VARIANT value, BOOL backward,
                                                    ITextRangeProviderUia** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                               ITextRangeProviderUia** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(int unit, int count, int* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count, int* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int endpoint, ITextRangeProviderUia* target,
                                                          int targetEndpoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) = 0;
};

// Bound to the vtable order in the same way as the range interface.
struct ITextProviderUia : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child, ITextRangeProviderUia** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPointValue point, ITextRangeProviderUia** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProviderUia** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) = 0;
};

// Declared here: mingw-w64's uiautomationcoreapi.h does not compile as C++.
struct UiaFunctions {
    using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using RaiseEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int);
    using NotSupported = HRESULT(WINAPI*)(IUnknown**);
    using Disconnect = HRESULT(WINAPI*)(IRawElementProviderSimple*);
    // A pointer is null when the system does not offer the function, so callers test it before
    // use.
    ReturnProvider returnProvider;
    HostProvider hostProvider;
    RaiseEvent raiseEvent;
    NotSupported notSupported;
    Disconnect disconnect;  // Windows 8 and later
};

// Looked up on the first request; uiautomationcore.dll is no known DLL, so from the system folder only.
const UiaFunctions& uia() {
    constexpr const char* kDll = "uiautomationcore.dll";
    // Filled once, on the first call. The values go to the fields by position, so this list and
    // the fields of UiaFunctions must keep the same order.
    static const UiaFunctions functions{
        win::systemFunction<UiaFunctions::ReturnProvider>(kDll, "UiaReturnRawElementProvider"),
        win::systemFunction<UiaFunctions::HostProvider>(kDll, "UiaHostProviderFromHwnd"),
        win::systemFunction<UiaFunctions::RaiseEvent>(kDll, "UiaRaiseAutomationEvent"),
        win::systemFunction<UiaFunctions::NotSupported>(kDll, "UiaGetReservedNotSupportedValue"),
        win::systemFunction<UiaFunctions::Disconnect>(kDll, "UiaDisconnectProvider")};
    return functions;
}

}  // namespace

class ViewTextRange;

// Every method runs guarded (win::guarded): a client's call must not end the program, whatever it
// asks of a large document.
class ViewUiaProvider final : public win::ComObject<ViewUiaProvider, IRawElementProviderSimple, ITextProviderUia> {
public:
    // The view is pointed to, not owned; disconnectUia cuts the link before the view goes.
    explicit ViewUiaProvider(RichView& view) : view_(&view) {}
    void disconnect() { view_ = nullptr; }
    RichView* view() const { return view_; }
    // The new range carries one reference, which the caller hands on or releases. Null when memory
    // runs out.
    ITextRangeProviderUia* range(TextSpan span);

    // IRawElementProviderSimple: the window's host provider gives the rest (bounds, process, ...).
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
        if (!out) return E_POINTER;
        *out = ProviderOptions_ServerSideProvider;  // called on the view's thread
        return S_OK;
    }
    // A pattern the view does not offer is no error: the answer is S_OK with null. The text
    // pattern is this same object, with a reference added for the client.
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!view_) return kNotAvailable;
        if (pattern == kTextPattern) {
            *out = static_cast<ITextProviderUia*>(this);
            AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override {
        if (!out) return E_POINTER;
        // A property not handled below stays VT_EMPTY, which leaves UI Automation to take it from
        // elsewhere, such as the window's host provider.
        VariantInit(out);
        return withView([&](RichView& view) {
            switch (property) {
            case kControlType:
                win::setLong(*out, kDocumentControl);
                break;
            case kName:
                win::setString(*out, view.accessibleName());
                break;
            case kHasKeyboardFocus:
            case kIsKeyboardFocusable:
            case kIsTextPatternAvailable:
                // Two of the three hold at all times and give true without asking for the focus;
                // kHasKeyboardFocus alone depends on GetFocus.
                win::setBool(*out, property != kHasKeyboardFocus || GetFocus() == view.hwnd());
                break;
            default:
                break;
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return withView([&](RichView& view) { return uia().hostProvider ? uia().hostProvider(view.hwnd(), out) : S_OK; });
    }

    // ITextProvider
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override {
        // The array has one element whatever is selected, in keeping with the single selection
        // announced below.
        return rangesOut(out, [](RichView& view) { return view.selectedSpan(); });
    }
    // The lines the client area shows.
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) override {
        return rangesOut(out, [](RichView& view) { return view.textRanges().visible(shownBand(view)); });
    }
    HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple*, ITextRangeProviderUia** out) override {
        if (out) *out = nullptr;
        return E_INVALIDARG;  // the view has no children
    }
    HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPointValue point, ITextRangeProviderUia** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Checked ahead of the casts, because converting a double that a LONG cannot hold is
        // undefined.
        if (!isScreenPoint(point.x, point.y)) return E_INVALIDARG;
        return withView([&](RichView& view) {
            POINT client{LONG(point.x), LONG(point.y)};
            ScreenToClient(view.hwnd(), &client);
            // The answer is an empty range, start equal to end, at the offset under the point; a
            // client widens it with ExpandToEnclosingUnit.
            const size_t at = view.textOffsetAt({client.x, client.y});
            return rangeOut(TextSpan{at, at}, out);
        });
    }
    HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProviderUia** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return withView([&](RichView& view) { return rangeOut(view.textRanges().document(), out); });
    }
    HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) override {
        if (!out) return E_POINTER;
        *out = kSupportedTextSelectionSingle;
        return S_OK;
    }

    // A new range of this view into *out.
    HRESULT rangeOut(TextSpan span, ITextRangeProviderUia** out) {
        *out = range(span);
        // range() returns null for no other reason than a failed allocation.
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // `act(view)`, guarded, while the view is there.
    template <class Act>
    HRESULT withView(Act&& act) {
        // The view is looked for at each call, inside the guard, since it may have gone since the
        // client got the object. `act` must return an HRESULT.
        return win::guarded([&] { return view_ ? act(*view_) : kNotAvailable; });
    }
    // The part of the document the client area shows, in document coordinates.
    static Band shownBand(RichView& view) {
        RECT client{};
        GetClientRect(view.hwnd(), &client);
        // The origin is negative once the view is scrolled: scrolled down by 500 it is -500, so a
        // client area 300 high shows 500 to 800. The value is widened before its sign is turned.
        const int64_t top = -int64_t(view.documentOrigin().y);
        return {top + client.top, top + client.bottom};
    }

private:
    // The base class needs the private destructor and interfaceFor. With the destructor private,
    // outside code cannot delete the object and has to go through Release.
    friend ComObject;
    ~ViewUiaProvider() = default;

    // Each interface is a base of its own with its own vtable, so the cast must pick the right one
    // before the pointer loses its type as void*. An IID not listed here gives null.
    void* interfaceFor(REFIID iid) {
        if (IsEqualIID(iid, kIidElement)) return static_cast<IRawElementProviderSimple*>(this);
        return IsEqualIID(iid, kIidTextProvider) ? static_cast<ITextProviderUia*>(this) : nullptr;
    }

    template <class SpanOf>
    HRESULT rangesOut(SAFEARRAY** out, SpanOf spanOf) {
        if (!out) return E_POINTER;
        *out = nullptr;
        return withView([&](RichView& view) {
            // Holds one reference of ours. SafeArrayPutElement adds another for the array, so ours
            // is released below whether or not the array could be made.
            ITextRangeProviderUia* one = range(spanOf(view));
            if (!one) return E_OUTOFMEMORY;
            *out = win::vectorOf(VT_UNKNOWN, 1, [one](SAFEARRAY* array, LONG i) { SafeArrayPutElement(array, &i, one); });
            one->Release();
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }

    RichView* view_;
};

// A span of the view's accessible text, read against the text and layout as they are when asked.
class ViewTextRange final : public win::ComObject<ViewTextRange, ITextRangeProviderUia> {
public:
    // The reference taken here keeps owner_ valid for as long as the range exists; the destructor
    // gives it back.
    ViewTextRange(ViewUiaProvider& owner, TextSpan span) : owner_(owner), span_(span) { owner_.AddRef(); }

    HRESULT STDMETHODCALLTYPE Clone(ITextRangeProviderUia** out) override {
        if (!out) return E_POINTER;
        // Needs neither view nor text, so a range can be cloned after the view has gone.
        return owner_.rangeOut(span_, out);
    }
    HRESULT STDMETHODCALLTYPE Compare(ITextRangeProviderUia* range, BOOL* out) override {
        if (!out) return E_POINTER;
        *out = FALSE;
        const ViewTextRange* other = ours(range);
        // A range from elsewhere, or from another view, counts in a different text, so its offsets
        // cannot be compared with these.
        if (!other) return E_INVALIDARG;
        *out = other->span_ == span_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CompareEndpoints(int endpoint, ITextRangeProviderUia* target, int targetEndpoint,
                                               int* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        const ViewTextRange* other = ours(target);
        if (!other || !isEndpoint(endpoint) || !isEndpoint(targetEndpoint)) return E_INVALIDARG;
        // The offsets are unsigned and are therefore compared, not subtracted: 3 against 10 gives
        // -1, where 3 - 10 would wrap to a huge number.
        const size_t mine = pointOf(span_, endpoint), theirs = pointOf(other->span_, targetEndpoint);
        *out = mine < theirs ? -1 : mine > theirs ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(int unit) override {
        // Checked before the number is cast to TextUnit, so that the layout code is not given a
        // unit it does not know.
        if (!isTextUnit(unit)) return E_INVALIDARG;
        return withRanges([&](const TextRanges& ranges) {
            // The start alone decides: a span from 5 to 40 expanded to a line becomes the line
            // that holds 5, even if 40 lies on another.
            span_ = ranges.enclosing(span_.start, TextUnit(unit));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE FindAttribute(int, VARIANT, BOOL, ITextRangeProviderUia** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;  // the text carries no attributes
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                       ITextRangeProviderUia** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // A null BSTR stands for an empty string by convention, so both are refused alike, the
        // null first so that it is not read through.
        if (!text || !*text) return E_INVALIDARG;
        return withRanges([&](const TextRanges& ranges) {
            // BSTR text is UTF-16, as is the view's, so it is searched in place without a copy.
            // The length comes from the BSTR and not from a terminating zero.
            const std::u16string_view needle(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
            // Lower-casing is a Windows matter, so it is handed to the search as a function; a
            // null one leaves the search without folding.
            const std::optional<TextSpan> found = ranges.find(span_, needle, backward, ignoreCase ? lowerCase : nullptr);
            // Text that is not found is no error: S_OK with a null range.
            return found ? owner_.rangeOut(*found, out) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetAttributeValue(int, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        // UI Automation has a reserved object that means "not supported". The type is set only
        // after that object was obtained; otherwise the VARIANT stays empty and its pointer is not
        // looked at.
        if (uia().notSupported && SUCCEEDED(uia().notSupported(&out->punkVal))) out->vt = VT_UNKNOWN;
        return S_OK;
    }
    // Screen rectangles of the lines shown in the client area, as left, top, width, height.
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return owner_.withView([&](RichView& view) {
            const DocPoint origin = view.documentOrigin();
            RECT client{};
            GetClientRect(view.hwnd(), &client);
            std::vector<double> values;
            // The band limits the search to what is on show, so a range over a long document does
            // not yield a rectangle for each of its lines.
            for (const DocRect& line : view.textRanges().boundsOf(span_, ViewUiaProvider::shownBand(view))) {
                const Rect at = toCanvas(line, origin, {client.left, client.top, client.right, client.bottom});
                RECT shown{}, bounds{at.left, at.top, at.right, at.bottom};
                // Cuts the line to the client area and skips it when nothing is left. If this
                // happens to all lines, the client gets an empty array, not null.
                if (!IntersectRect(&shown, &bounds, &client)) continue;
                // A null target means the screen; the count of 2 converts both corners of the
                // rectangle together.
                MapWindowPoints(view.hwnd(), nullptr, reinterpret_cast<POINT*>(&shown), 2);
                // Four doubles per line in one flat array. A part from (10, 20) to (110, 36), in a
                // client area whose corner is at (300, 200) on the screen, gives 310, 220, 100,
                // 16.
                values.insert(values.end(), {double(shown.left), double(shown.top), double(shown.right - shown.left),
                                             double(shown.bottom - shown.top)});
            }
            *out = win::vectorOf(VT_R8, LONG(values.size()), [&values](SAFEARRAY* array, LONG i) {
                SafeArrayPutElement(array, &i, &values[size_t(i)]);
            });
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = &owner_;
        // The element around any range is the provider itself, as the view has no children; the
        // client gets a reference of its own.
        owner_.AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!isMaxLength(maxLength)) return E_INVALIDARG;
        return withRanges([&](const TextRanges& ranges) {
            std::u16string_view text = ranges.textOf(span_);
            // A negative length means no limit. Otherwise it counts UTF-16 units and is an upper
            // bound: 100 asked of a text of 12 gives 12.
            if (maxLength >= 0) text = text.substr(0, size_t(maxLength));
            *out = win::newBstr(text);
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE Move(int unit, int count, int* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        // *out is zero by now, so a call that is refused here, or finds the view gone, reports no
        // movement.
        if (!isTextUnit(unit)) return E_INVALIDARG;
        return withRanges([&](const TextRanges& ranges) {
            *out = ranges.move(span_, TextUnit(unit), count);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count, int* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        if (!isEndpoint(endpoint) || !isTextUnit(unit)) return E_INVALIDARG;
        // The flag names the endpoint to move: true for the end, false for the start.
        return withRanges([&](const TextRanges& ranges) {
            *out = ranges.moveEndpoint(span_, endpoint != kEndpointStart, TextUnit(unit), count);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int endpoint, ITextRangeProviderUia* target,
                                                  int targetEndpoint) override {
        const ViewTextRange* other = ours(target);
        if (!other || !isEndpoint(endpoint) || !isEndpoint(targetEndpoint)) return E_INVALIDARG;
        // Works on the two spans alone, so neither the view nor the layout is asked.
        const size_t point = pointOf(other->span_, targetEndpoint);
        // An endpoint moved past the other takes it along, so the start does not end up behind the
        // end. From 10 to 20, moving the start to 30 gives 30 to 30, and moving the end to 5 gives
        // 5 to 5.
        if (endpoint == kEndpointStart) {
            span_ = {point, std::max(point, span_.end)};
        } else {
            span_ = {std::min(point, span_.start), point};
        }
        return S_OK;
    }
    // The view's selection is the user's: clients read it and do not set it.
    HRESULT STDMETHODCALLTYPE Select() override { return kInvalidOperation; }
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return kInvalidOperation; }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return kInvalidOperation; }
    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL) override { return kInvalidOperation; }
    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) override {
        // The text holds no embedded elements. That is told by an empty array, since a null one
        // stands for memory running out.
        if (!out) return E_POINTER;
        *out = win::vectorOf(VT_UNKNOWN, 0, [](SAFEARRAY*, LONG) {});
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    friend ComObject;
    // When the view has already let its provider go, the last range to be released may end the
    // provider too.
    ~ViewTextRange() { owner_.Release(); }

    // Both IIDs lead to the same pointer; the second exists for ours(), which recognizes the
    // program's own ranges by it.
    void* interfaceFor(REFIID iid) {
        return IsEqualIID(iid, kIidTextRange) || IsEqualIID(iid, kIidViewRange) ? static_cast<ITextRangeProviderUia*>(this)
                                                                                : nullptr;
    }

    // The ranges are fetched anew for each call, as the layout may have changed since the last
    // one. `act` must not keep the reference it is given.
    template <class Act>
    HRESULT withRanges(Act&& act) {
        return owner_.withView([&](RichView& view) { return act(view.textRanges()); });
    }

    // Whatever is not the start counts as the end, so callers check the number with isEndpoint
    // first.
    static size_t pointOf(TextSpan span, int endpoint) { return endpoint == kEndpointStart ? span.start : span.end; }
    // Converts in place and keeps the length, so an offset found in the lowered text is also right
    // in the original.
    static void lowerCase(char16_t* text, size_t length) {
        CharLowerBuffW(reinterpret_cast<wchar_t*>(text), DWORD(length));
    }

    // A range of the same view, or null.
    const ViewTextRange* ours(ITextRangeProviderUia* range) const {
        void* found = nullptr;
        // An object that is not one of our ranges does not know this private IID and fails here,
        // before anything is cast.
        if (!range || FAILED(range->QueryInterface(kIidViewRange, &found))) return nullptr;
        // The cast retraces interfaceFor, which gave out the interface pointer as void*. Going
        // straight from void* to the class would skip any adjustment between the two addresses.
        auto* other = static_cast<ViewTextRange*>(static_cast<ITextRangeProviderUia*>(found));
        other->Release();  // the caller's reference keeps it
        // A range of another view of this program passes the query above but has a different
        // owner.
        return &other->owner_ == &owner_ ? other : nullptr;
    }

    ViewUiaProvider& owner_;
    TextSpan span_;
};

// Defined here, where ViewTextRange is a complete type.
ITextRangeProviderUia* ViewUiaProvider::range(TextSpan span) { return new (std::nothrow) ViewTextRange(*this, span); }

bool answerUiaRequest(RichView& view, ViewUiaProvider*& provider, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The object id is compared as 32 bits, because in a 64-bit program it may arrive with or
    // without its sign extended: 0x00000000FFFFFFE7 and 0xFFFFFFFFFFFFFFE7 both become -25.
    if (LONG(lParam) != kRootObjectId || !uia().returnProvider) return false;
    // Made once per view and used again for later requests. The view keeps the first reference
    // until disconnectUia.
    if (!provider) provider = new ViewUiaProvider(view);
    result = uia().returnProvider(view.hwnd(), wParam, lParam, provider);
    return true;
}

void disconnectUia(HWND window, ViewUiaProvider*& provider) {
    // Nothing to do if no client ever asked, or on a second call. A provider exists only once
    // returnProvider was found, so that pointer is not tested again below.
    if (!provider) return;
    // Handed back as UI Automation asks of a window that goes, so that it lets its references go.
    if (window) uia().returnProvider(window, 0, 0, nullptr);
    if (uia().disconnect) uia().disconnect(provider);
    // Comes before our Release, because a client's reference may keep the provider alive; from
    // here on it no longer reaches the view.
    provider->disconnect();
    provider->Release();
    // Lets WM_DESTROY and the view's destructor both call this function, the later one finding
    // nothing left to do.
    provider = nullptr;
}

void notifyUiaSelectionChanged(ViewUiaProvider* provider) {
    // Without a provider no client has asked about this view, so there is nobody to tell.
    if (provider && uia().raiseEvent) uia().raiseEvent(provider, kTextSelectionChanged);
}

}  // namespace jov::richtext
