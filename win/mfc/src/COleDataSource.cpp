// COleDataSource: cached global data offered through IDataObject, and the
// start of a drag.
#include <afxole.h>

#include <cstring>

namespace {

// A copy the receiver owns, as GetData hands out.
HGLOBAL CopyGlobal(HGLOBAL source) {
    const SIZE_T size = ::GlobalSize(source);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy) return nullptr;
    void* to = ::GlobalLock(copy);
    const void* from = ::GlobalLock(source);
    if (to && from && size) std::memcpy(to, from, size);
    ::GlobalUnlock(source);
    ::GlobalUnlock(copy);
    return copy;
}

}  // namespace

COleDataSource::~COleDataSource() {
    Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
    FORMATETC format = {};
    if (lpFormatEtc) {
        format = *lpFormatEtc;
    } else {
        format.dwAspect = DVASPECT_CONTENT;
        format.lindex = -1;
    }
    format.cfFormat = cfFormat;
    format.tymed = TYMED_HGLOBAL;
    for (CachedData& cached : m_cache) {
        if (cached.format.cfFormat != cfFormat) continue;
        ::GlobalFree(cached.data);
        cached = {format, hGlobal};
        return;
    }
    m_cache.push_back({format, hGlobal});
}

void COleDataSource::Empty() {
    for (CachedData& cached : m_cache) ::GlobalFree(cached.data);
    m_cache.clear();
}

const COleDataSource::CachedData* COleDataSource::Find(const FORMATETC* format) const {
    for (const CachedData& cached : m_cache) {
        if (cached.format.cfFormat == format->cfFormat && (format->tymed & TYMED_HGLOBAL)) return &cached;
    }
    return nullptr;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource) {
    COleDropSource defaultSource;
    COleDropSource* source = pDropSource ? pDropSource : &defaultSource;
    if (lpRectStartDrag) {
        source->m_rectStartDrag = *lpRectStartDrag;
    } else {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        source->m_rectStartDrag = CRect(cursor, cursor);
        source->m_rectStartDrag.InflateRect(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
    }
    HWND owner = ::GetCapture();
    if (!owner) owner = ::GetFocus();
    CWnd* wnd = owner ? CWnd::FromHandle(owner) : nullptr;
    if (!wnd || !source->OnBeginDrag(wnd)) return DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = ::DoDragDrop(&m_xDataObject, &source->m_xDropSource, dwEffects, &effect);
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

HRESULT COleDataSource::XDataObject::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDataObject)) return E_NOINTERFACE;
    *ppvObject = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
}

HRESULT COleDataSource::XDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
    if (!pformatetcIn || !pmedium) return E_INVALIDARG;
    const CachedData* cached = m_owner->Find(pformatetcIn);
    if (!cached) return DV_E_FORMATETC;
    HGLOBAL copy = CopyGlobal(cached->data);
    if (!copy) return E_OUTOFMEMORY;
    pmedium->tymed = TYMED_HGLOBAL;
    pmedium->hGlobal = copy;
    pmedium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT COleDataSource::XDataObject::QueryGetData(FORMATETC* pformatetc) {
    if (!pformatetc) return E_INVALIDARG;
    return m_owner->Find(pformatetc) ? S_OK : DV_E_FORMATETC;
}
