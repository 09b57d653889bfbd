/*
 * Exercises the thread object and its message loop, shared window classes and extension module
 * bookkeeping. The loop tests run on the test's own thread, so each first arranges what ends the
 * loop: a quit message, a timer that posts one, or a main window that destroys itself. The value
 * given to PostQuitMessage stays in m_msgCur and comes back from ExitInstance and Run. The
 * extension module test watches a global set to see which library objects are still alive.
 */
#include <afxdllx.h>
#include <afxwin.h>

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

class CWinThreadTest : public winapi::harness::HeadlessTest {};

TEST_F(CWinThreadTest, EachThreadHasItsOwnThreadObject) {
    CWinThread* mine = AfxGetThread();
    ASSERT_NE(nullptr, mine);
    EXPECT_EQ(mine, AfxGetThread());
    EXPECT_EQ(::GetCurrentThreadId(), mine->m_nThreadID);
    CWinThread* theirs = nullptr;
    DWORD theirId = 0;
    std::thread other([&] {
        theirs = AfxGetThread();
        theirId = ::GetCurrentThreadId();
        EXPECT_EQ(theirId, theirs->m_nThreadID);
    });
    // The join must come first: the other thread writes theirs and theirId through references.
    // Afterwards theirs is compared by address and not dereferenced.
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_NE(::GetCurrentThreadId(), theirId);
    EXPECT_EQ(::GetModuleHandleW(nullptr), AfxGetInstanceHandle());
    EXPECT_EQ(AfxGetInstanceHandle(), AfxGetResourceHandle());
    EXPECT_EQ(AfxGetInstanceHandle(), AfxFindResourceHandle(L"x", L"y"));
}

// A main window that counts its timer and closes itself on the third tick;
// destroying the main window ends the thread's message loop.
class CTickingMainWnd : public CWnd {
public:
    int ticks = 0;
    bool preTranslated = false;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_TIMER) preTranslated = true;
        // FALSE lets the pump go on to dispatch the message; TRUE would swallow the timer, so
        // OnTimer would not count and the loop would not end.
        return FALSE;
    }

protected:
    afx_msg void OnTimer(UINT_PTR) {
        if (++ticks == 3) DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickingMainWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class CCountingThread : public CWinThread {
public:
    int idleCalls = 0;
    BOOL OnIdle(LONG lCount) override {
        ++idleCalls;
        return CWinThread::OnIdle(lCount);
    }
};

TEST_F(CWinThreadTest, RunEndsWhenTheMainWindowIsDestroyed) {
    CWinThread* thread = AfxGetThread();
    CTickingMainWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // The loop ends with the window registered here, so this has to be set before Run.
    thread->m_pMainWnd = &main;
    EXPECT_EQ(&main, AfxGetMainWnd());
    main.SetTimer(1, 100, nullptr);
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(0, thread->Run());
    EXPECT_EQ(3, main.ticks);
    EXPECT_TRUE(main.preTranslated) << "the pump offered the message to PreTranslateMessage";
    EXPECT_EQ(nullptr, thread->m_pMainWnd);
    EXPECT_EQ(nullptr, main.m_hWnd);
    // Three ticks of 100 ms give at least 300. The subtraction is unsigned and stays right if the
    // tick count wraps.
    EXPECT_GE(::GetTickCount() - start, 300u) << "virtual time ran through the timers";
}

TEST_F(CWinThreadTest, RunIdlesWhenTheQueueIsEmpty) {
    CCountingThread thread;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    // Without captures the lambda converts to a plain timer callback. Its 4 becomes the result of
    // Run.
    wnd.SetTimer(1, 50, [](HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(4); });
    EXPECT_EQ(4, thread.Run());
    EXPECT_GT(thread.idleCalls, 0);
}

// PumpMessage returns FALSE for WM_QUIT and leaves it in m_msgCur, where ExitInstance finds the
// exit code 5.
TEST_F(CWinThreadTest, PumpMessageReportsQuit) {
    CWinThread* thread = AfxGetThread();
    ::PostQuitMessage(5);
    EXPECT_FALSE(thread->PumpMessage());
    EXPECT_EQ(WM_QUIT, thread->m_msgCur.message);
    EXPECT_EQ(5, thread->ExitInstance());
}

TEST_F(CWinThreadTest, IdleMessages) {
    CWinThread* thread = AfxGetThread();
    struct Case {
        UINT message;
        POINT pt;
        BOOL idle;
    };
    // The order of the rows matters, because the thread remembers the last mouse message and
    // position. A move to (5, 5) counts once, its repeat does not, and (6, 5) counts again; the
    // non-client move at the same (6, 5) counts because the message differs.
    const Case cases[] = {
        {WM_MOUSEMOVE, {5, 5}, TRUE},   {WM_MOUSEMOVE, {5, 5}, FALSE},   {WM_MOUSEMOVE, {6, 5}, TRUE},
        {WM_PAINT, {0, 0}, FALSE},      {0x0118, {0, 0}, FALSE},         {WM_KEYDOWN, {0, 0}, TRUE},
        {WM_NCMOUSEMOVE, {6, 5}, TRUE}, {WM_NCMOUSEMOVE, {6, 5}, FALSE},
    };
    for (const Case& c : cases) {
        MSG msg = {};
        msg.message = c.message;
        msg.pt = c.pt;
        EXPECT_EQ(c.idle, thread->IsIdleMessage(&msg)) << c.message << " at " << c.pt.x;
    }
}

TEST_F(CWinThreadTest, AfxWinMainRunsTheThreadObject) {
    struct CQuickThread : public CWinThread {
        bool initialised = false;
        BOOL InitInstance() override {
            initialised = true;
            ::PostQuitMessage(3);
            return TRUE;
        }
    };
    // Without an application object the calling thread's object runs; a
    // thread with a failing InitInstance returns ExitInstance at once.
    EXPECT_EQ(nullptr, AfxGetApp());
    CWinThread* thread = AfxGetThread();
    // A quit message left here by an earlier loop would otherwise supply the exit code where 0 is
    // expected.
    thread->m_msgCur = MSG{};
    EXPECT_EQ(0, AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW)) << "InitInstance of a plain thread fails";
    CQuickThread quick;
    // Called by hand, this queues the quit message before Run starts, so Run finds it and returns
    // 3.
    EXPECT_TRUE(quick.InitInstance());
    EXPECT_EQ(3, quick.Run());
}

TEST(AfxRegisterWndClassTest, SameArgumentsSameClass) {
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    LPCTSTR a = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    LPCTSTR b = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    LPCTSTR c = AfxRegisterWndClass(CS_DBLCLKS);
    LPCTSTR d = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, b);
    EXPECT_STRNE(a, c);
    EXPECT_STRNE(c, d);
    EXPECT_EQ(0, wcsncmp(a, L"Afx:", 4));
    WNDCLASSW wc = {};
    ASSERT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), a, &wc));
    EXPECT_TRUE(wc.lpfnWndProc == AfxGetAfxWndProc());
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
    EXPECT_EQ(arrow, wc.hCursor);

    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own slot and nothing reallocates under
    // them.
    std::vector<LPCTSTR> names(6);
    for (size_t i = 0; i < names.size(); ++i)
        threads.emplace_back([&names, i] { names[i] = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW); });
    for (std::thread& thread : threads) thread.join();
    for (LPCTSTR name : names) EXPECT_EQ(names[0], name);
}

// ---------------------------------------------------------------------------
// Extension modules

std::set<std::string>* g_liveLibraries = nullptr;

class CProbeLibrary : public CDynLinkLibrary {
public:
    // Passing the state to the base ties the object to that module. g_liveLibraries must already
    // point at a set, since it is used unchecked.
    CProbeLibrary(AFX_EXTENSION_MODULE& state, const char* name) : CDynLinkLibrary(state), m_name(name) {
        g_liveLibraries->insert(m_name);
    }
    ~CProbeLibrary() override { g_liveLibraries->erase(m_name); }

private:
    std::string m_name;
};

// Both states hold the same module handle, yet ending the first leaves the second's library alive,
// so the handle alone does not decide ownership. The objects made with new are deleted by
// AfxTermExtensionModule, not by the test.
TEST(ExtensionModuleTest, TermDeletesOnlyTheModulesOwnLibraries) {
    std::set<std::string> live;
    g_liveLibraries = &live;
    AFX_EXTENSION_MODULE first = {FALSE, nullptr, nullptr, nullptr, nullptr};
    AFX_EXTENSION_MODULE second = {FALSE, nullptr, nullptr, nullptr, nullptr};
    HMODULE module = ::GetModuleHandleW(nullptr);
    EXPECT_TRUE(AfxInitExtensionModule(first, module));
    EXPECT_TRUE(first.bInitialized);
    EXPECT_EQ(module, first.hModule);
    EXPECT_TRUE(AfxInitExtensionModule(first, module)) << "initialising twice is harmless";
    EXPECT_TRUE(AfxInitExtensionModule(second, module));
    new CProbeLibrary(first, "first");
    new CProbeLibrary(second, "second");
    EXPECT_EQ((std::set<std::string>{"first", "second"}), live);
    AfxTermExtensionModule(first);
    EXPECT_EQ((std::set<std::string>{"second"}), live);
    EXPECT_FALSE(first.bInitialized);
    AfxTermExtensionModule(first);  // again: nothing left
    AfxTermExtensionModule(second);
    EXPECT_TRUE(live.empty());
    g_liveLibraries = nullptr;
}

}  // namespace
