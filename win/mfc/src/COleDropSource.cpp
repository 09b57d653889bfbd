// COleDropSource: when a drag starts, goes on, drops or is cancelled.
#include <afxole.h>

COleDropSource::COleDropSource() : m_rectStartDrag(0, 0, 0, 0) {}

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    if (bEscapePressed || (dwKeyState & m_dwButtonCancel) != 0) {
        m_bDragStarted = FALSE;
        return DRAGDROP_S_CANCEL;
    }
    if ((dwKeyState & m_dwButtonDrop) == 0) return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) {
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd) {
    m_bDragStarted = FALSE;
    // The button held drops; the other one cancels.
    m_dwButtonDrop = m_dwButtonCancel = 0;
    if (::GetKeyState(VK_LBUTTON) < 0) {
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
    } else if (::GetKeyState(VK_RBUTTON) < 0) {
        m_dwButtonDrop = MK_RBUTTON;
        m_dwButtonCancel = MK_LBUTTON;
    } else {
        return FALSE;
    }
    const HWND hwnd = pWnd->GetSafeHwnd();
    ::SetCapture(hwnd);
    while (!m_bDragStarted) {
        // Some code takes the capture away at any time: that ends the wait.
        if (::GetCapture() != hwnd) break;
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const UINT message = msg.message;
        if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_LBUTTONDOWN ||
            message == WM_RBUTTONDOWN || message == WM_CANCELMODE)
            break;
        if (message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if (message == WM_MOUSEMOVE) {
            m_bDragStarted = !m_rectStartDrag.PtInRect(msg.pt);
            continue;
        }
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) continue;
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (::GetCapture() == hwnd) ::ReleaseCapture();
    return m_bDragStarted;
}

HRESULT COleDropSource::XDropSource::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropSource)) return E_NOINTERFACE;
    *ppvObject = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
}

HRESULT COleDropSource::XDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) {
    return m_owner->QueryContinueDrag(fEscapePressed, grfKeyState);
}

HRESULT COleDropSource::XDropSource::GiveFeedback(DWORD dwEffect) {
    return m_owner->GiveFeedback(dwEffect);
}
