// COleDropTarget: a window's registered drop target, turning OLE's screen
// points and calls into the MFC virtuals with client points.
#include <afxole.h>

namespace {

// The effect the source allows that is nearest to what the target asked:
// copy and move stand in for each other, link has no stand-in.
DROPEFFECT FilterDropEffect(DROPEFFECT wanted, DWORD allowed) {
    if ((wanted & allowed) != 0) return wanted & (allowed | DROPEFFECT_SCROLL);
    switch (wanted & ~DROPEFFECT_SCROLL) {
        case DROPEFFECT_COPY:
            if (allowed & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
            if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK;
            break;
        case DROPEFFECT_MOVE:
            if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
            if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK;
            break;
        default:
            break;
    }
    return DROPEFFECT_NONE;
}

}  // namespace

COleDropTarget::~COleDropTarget() {
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
    if (!pWnd || !pWnd->GetSafeHwnd() || m_hWnd) return FALSE;
    if (::RegisterDragDrop(pWnd->GetSafeHwnd(), &m_xDropTarget) != S_OK) return FALSE;
    m_hWnd = pWnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke() {
    m_dragData.Release();
    if (!m_hWnd) return;
    ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) {
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) {
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) {
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
    return static_cast<DROPEFFECT>(-1);
}

void COleDropTarget::OnDragLeave(CWnd*) {}

// A plain window does not scroll under a drag.
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) {
    return DROPEFFECT_NONE;
}

CWnd* COleDropTarget::TargetWindow() const {
    return m_hWnd && ::IsWindow(m_hWnd) ? CWnd::FromHandle(m_hWnd) : nullptr;
}

CPoint COleDropTarget::ClientPoint(POINTL pt) const {
    POINT point = {pt.x, pt.y};
    if (m_hWnd) ::ScreenToClient(m_hWnd, &point);
    return CPoint(point.x, point.y);
}

DROPEFFECT COleDropTarget::EnterOrOver(bool enter, DWORD keyState, POINTL pt, DWORD allowed) {
    CWnd* wnd = TargetWindow();
    if (!wnd) return DROPEFFECT_NONE;
    const CPoint point = ClientPoint(pt);
    DROPEFFECT effect = OnDragScroll(wnd, keyState, point);
    if ((effect & DROPEFFECT_SCROLL) == 0) {
        effect = enter ? OnDragEnter(wnd, &m_dragData, keyState, point)
                       : OnDragOver(wnd, &m_dragData, keyState, point);
    }
    return FilterDropEffect(effect, allowed);
}

HRESULT COleDropTarget::XDropTarget::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget)) return E_NOINTERFACE;
    *ppvObject = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                               DWORD* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    if (pDataObj) pDataObj->AddRef();
    m_owner->m_dragData.Attach(pDataObj, TRUE);
    *pdwEffect = m_owner->EnterOrOver(true, grfKeyState, pt, *pdwEffect);
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    *pdwEffect = m_owner->EnterOrOver(false, grfKeyState, pt, *pdwEffect);
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragLeave() {
    if (CWnd* wnd = m_owner->TargetWindow()) m_owner->OnDragLeave(wnd);
    m_owner->m_dragData.Release();
    return S_OK;
}

// As MFC: the drop is checked once more with OnDragOver, offered to
// OnDropEx, and else done by OnDrop; an unwanted drop is a leave.
HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                          DWORD* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    COleDropTarget* owner = m_owner;
    CWnd* wnd = owner->TargetWindow();
    owner->m_dragData.Release();
    if (!wnd) {
        *pdwEffect = DROPEFFECT_NONE;
        return S_OK;
    }
    COleDataObject data;
    data.Attach(pDataObj, FALSE);
    const CPoint point = owner->ClientPoint(pt);
    const DWORD allowed = *pdwEffect;
    DROPEFFECT effect = FilterDropEffect(owner->OnDragOver(wnd, &data, grfKeyState, point), allowed);
    const DROPEFFECT extended = owner->OnDropEx(wnd, &data, effect, allowed, point);
    if (extended != static_cast<DROPEFFECT>(-1)) {
        effect = extended;
    } else if (effect != DROPEFFECT_NONE) {
        if (!owner->OnDrop(wnd, &data, effect, point)) effect = DROPEFFECT_NONE;
    } else {
        owner->OnDragLeave(wnd);
    }
    *pdwEffect = effect;
    return S_OK;
}
