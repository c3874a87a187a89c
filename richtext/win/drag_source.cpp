/*
 * Offers the selection to other programs as an OLE drag. dragSelectionOut builds a data object
 * from the clipboard's formats and a drop source, then stays in DoDragDrop until the drag ends.
 * Meanwhile OLE asks the drop source whether to go on, and the target asks the data object which
 * formats it has and fetches them. The formats are fixed when the drag starts, so each request is
 * answered from the same list.
 */
#include "richtext/win/drag_source.h"

#include <ole2.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "common/win/com_object.h"
#include "richtext/win/clipboard.h"

namespace jov::richtext {
namespace {

// The selection's formats as an IDataObject; every format is global memory (TYMED_HGLOBAL).
class SelectionData final : public win::ComObject<SelectionData, IDataObject> {
public:
    // A selection of exactly one metafile picture is therefore offered as our block and RTF alone.
    explicit SelectionData(std::vector<ClipboardItem> items) {
        for (ClipboardItem& item : items)
            if (!item.metafile) items_.push_back(std::move(item));  // metafiles do not travel in global memory
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        const ClipboardItem* item = find(*format);
        if (!item) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        // Each call makes a new copy, so a target may ask repeatedly. With pUnkForRelease null,
        // the receiver owns the memory and frees it through ReleaseStgMedium.
        medium->hGlobal = globalCopy(item->bytes);
        medium->pUnkForRelease = nullptr;
        return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format && find(*format) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        // Growing the list can throw, and a C++ exception must not cross a COM call. The
        // enumerator takes its own copy of the array, so the local list may go.
        return win::guarded([&] {
            std::vector<FORMATETC> list;
            for (const ClipboardItem& item : items_)
                list.push_back(FORMATETC{CLIPFORMAT(item.format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
            return SHCreateStdEnumFmtEtc(UINT(list.size()), list.data(), formats);
        });
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // Lets the base class reach the private destructor and interfaceFor. With the destructor
    // private, outside code has to use Release instead of delete.
    friend ComObject;
    ~SelectionData() = default;

    void* interfaceFor(REFIID iid) { return IsEqualIID(iid, IID_IDataObject) ? static_cast<IDataObject*>(this) : nullptr; }

    const ClipboardItem* find(const FORMATETC& format) const {
        // tymed is a set of bits: a request for HGLOBAL or ISTREAM (1 | 4 = 5) matches, one for
        // ISTREAM alone (4) does not.
        if (!(format.tymed & TYMED_HGLOBAL) || format.dwAspect != DVASPECT_CONTENT) return nullptr;
        for (const ClipboardItem& item : items_)
            if (item.format == format.cfFormat) return &item;
        return nullptr;
    }

    std::vector<ClipboardItem> items_;
};

class SelectionDropSource final : public win::ComObject<SelectionDropSource, IDropSource> {
public:
    // OLE calls this whenever the keys or buttons change. Esc is tested first, so it cancels even
    // if the button is released at the same moment.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        if (escapePressed) return DRAGDROP_S_CANCEL;
        if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    friend ComObject;
    ~SelectionDropSource() = default;

    void* interfaceFor(REFIID iid) { return IsEqualIID(iid, IID_IDropSource) ? static_cast<IDropSource*>(this) : nullptr; }
};

// The object made with its one reference, released at the end of the scope.
template <class Object>
using Made = std::unique_ptr<Object, decltype([](Object* object) { object->Release(); })>;

}  // namespace

void dragSelectionOut(const Document& document, const DocRange& range, const StyleSheet& sheet,
                      const ColorResolver& colors) {
    // Drag and drop needs OLE on top of the thread's COM apartment; the count is ours to give back,
    // also when making the formats throws.
    const win::OleScope ole;
    if (!ole) return;
    const Made<SelectionData> data(new SelectionData(selectionFormats(document, range, sheet, colors)));
    const Made<SelectionDropSource> source(new SelectionDropSource);
    // DoDragDrop must have somewhere to write the outcome; it is not read, since a copy leaves
    // nothing to do in the document.
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY, &effect);
}

}  // namespace jov::richtext
