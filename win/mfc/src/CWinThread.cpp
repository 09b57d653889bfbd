#include <afxwin.h>

#include "ThreadState.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = nullptr;

// Windows' internal timer message, which (like WM_PAINT) does not end an
// idle period.
constexpr UINT kSystemTimerMessage = 0x0118;

}  // namespace

CWinThread::CWinThread() : m_nThreadID(::GetCurrentThreadId()) {}

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            // The count rises with each idle call, 0, 1, 2, until OnIdle returns FALSE; the loop
            // then blocks in GetMessageW instead of spinning.
            if (!OnIdle(idleCount++)) idle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    // Zero means WM_QUIT and a negative value an error; both end the loop.
    if (::GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

// After the message's own chain, a message of another top-level window gets
// a last look from the main window, as MFC gives it.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    CWnd* pMainWnd = GetMainWnd();
    HWND hWndMain = pMainWnd ? pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) return TRUE;
    if (!pMainWnd || !pMsg->hwnd) return FALSE;
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    // The walk above already reached the main window for its own descendants and owned windows are
    // excluded here too, so it is not asked twice.
    if (pWnd->GetTopLevelParent() == pMainWnd || pMsg->hwnd == hWndMain) return FALSE;
    return pMainWnd->PreTranslateMessage(pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount < 0) return FALSE;
    afximpl::ThreadState& state = afximpl::GetThreadState();
    // A nonzero lock means a window procedure is still running further up the stack and may hold
    // temporary objects, for example when a handler runs a modal loop.
    if (state.tempMapLock == 0) state.DeleteAllTemporaries();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Windows can repeat a mouse move without any motion; counting such repeats would restart
        // idle work again and again.
        const bool same =
            pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y && pMsg->message == m_nMsgLast;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return !same;
    }
    return pMsg->message != WM_PAINT && pMsg->message != kSystemTimerMessage;
}

int CWinThread::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (lpszAppName) m_appName = lpszAppName;
    m_pszAppName = lpszAppName ? m_appName.GetString() : nullptr;
    m_hInstance = AfxGetInstanceHandle();
    g_pApp = this;
    afximpl::GetThreadState().pThread = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
    afximpl::ThreadState* state = afximpl::TryGetThreadState();
    if (state && state->pThread == this) state->pThread = nullptr;
}

int CWinApp::Run() {
    // Without a main window nothing would post WM_QUIT on its destruction, so the loop is told to
    // end at once.
    if (!m_pMainWnd) AfxPostQuitMessage(0);
    return CWinThread::Run();
}

int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}

CWinThread* AFXAPI AfxGetThread() {
    afximpl::ThreadState& state = afximpl::GetThreadState();
    // A thread without a registered object gets a plain CWinThread, owned by the thread state.
    if (!state.pThread) {
        state.ownedThread = std::make_unique<CWinThread>();
        state.pThread = state.ownedThread.get();
    }
    return state.pThread;
}

CWinApp* AFXAPI AfxGetApp() {
    return g_pApp;
}

CWnd* AFXAPI AfxGetMainWnd() {
    return AfxGetThread()->GetMainWnd();
}

void AFXAPI AfxPostQuitMessage(int nExitCode) {
    ::PostQuitMessage(nExitCode);
}

int AFXAPI AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (pApp) {
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        if (!pApp->InitApplication()) return -1;
    }
    if (!pThread->InitInstance()) {
        // A window made before InitInstance failed is destroyed here, as no loop will run for it.
        if (pThread->m_pMainWnd) pThread->m_pMainWnd->DestroyWindow();
        return pThread->ExitInstance();
    }
    return pThread->Run();
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    return ::GetModuleHandleW(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
    return ::GetModuleHandleW(nullptr);
}
