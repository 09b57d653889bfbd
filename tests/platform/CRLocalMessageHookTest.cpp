// CRLocalMessageHook: the thread's GetMessage, CallWndProc and
// CallWndProcRet hooks, their arguments and unregistering from callbacks.
#include "platform/CRLocalMessageHook.h"

#include "support/TesselTestWindows.h"

#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

using namespace tessel_test;

// Records kProbe as "<name>.get(<removed>,<wParam>)", "<name>.call(<sent>)"
// and "<name>.ret(<result>)", and runs the test's action at each.
class CProbeThreadHook : public CRLocalMessageHook {
public:
    explicit CProbeThreadHook(std::string name) : m_name(std::move(name)) {}
    std::function<void(MSG&, bool&)> onGet;
    std::function<void(bool&)> onCall;
    std::function<void()> onRet;

    void OnGetMsgProc(int code, UINT removed, MSG& msg, bool& callNext) override {
        EXPECT_EQ(code, HC_ACTION);
        if (msg.message != kProbe) return;
        Trace().push_back(m_name + ".get(" + std::to_string(removed) + "," + std::to_string(msg.wParam) +
                          ")");
        if (onGet) onGet(msg, callNext);
    }
    void OnCallWndProc(int, UINT sent, CWPSTRUCT& cwp, bool& callNext) override {
        if (cwp.message != kProbe) return;
        Trace().push_back(m_name + ".call(" + std::to_string(sent != 0) + ")");
        if (onCall) onCall(callNext);
    }
    void OnCallWndRetProc(int, UINT, CWPRETSTRUCT& ret) override {
        if (ret.message != kProbe) return;
        Trace().push_back(m_name + ".ret(" + std::to_string(ret.lResult) + ")");
        if (onRet) onRet();
    }

private:
    std::string m_name;
};

// Posts kProbe with wParam 7 and takes it with PeekMessage(PM_REMOVE).
WPARAM PostAndTake(HWND hWnd) {
    PostMessageW(hWnd, kProbe, 7, 0);
    MSG msg = {};
    EXPECT_TRUE(PeekMessageW(&msg, hWnd, kProbe, kProbe, PM_REMOVE));
    return msg.wParam;
}

TEST(TesselLocalHook, GetMessageSeesRemoveFlagAndMayChangeTheMessage) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a");
    ASSERT_TRUE(a.RegistGetMessage());
    EXPECT_TRUE(a.IsRegistGetMessage());
    EXPECT_FALSE(a.IsRegistCallWndProc());

    PostMessageW(hWnd, kProbe, 7, 0);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, hWnd, kProbe, kProbe, PM_NOREMOVE));
    a.onGet = [](MSG& m, bool&) { m.wParam = 99; };
    ASSERT_TRUE(PeekMessageW(&msg, hWnd, kProbe, kProbe, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 99u);
    EXPECT_EQ(Joined(Trace()), "a.get(0,7) a.get(1,7)");
}

TEST(TesselLocalHook, NewestFirstAndCallNextStopsTheRest) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a"), b("b"), c("c");
    a.RegistGetMessage();
    b.RegistGetMessage();
    c.RegistGetMessage();
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), "c.get(1,7) b.get(1,7) a.get(1,7)");

    Trace().clear();
    b.onGet = [](MSG&, bool& callNext) { callNext = false; };
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), "c.get(1,7) b.get(1,7)");
}

TEST(TesselLocalHook, RegisteringTwiceIsOnce) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a");
    EXPECT_TRUE(a.RegistGetMessage());
    EXPECT_TRUE(a.RegistGetMessage());
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), "a.get(1,7)");
    a.UnregistGetMessage();
    a.UnregistGetMessage();
    EXPECT_FALSE(a.IsRegistGetMessage());
    Trace().clear();
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), "");
}

TEST(TesselLocalHook, SentMessagesBeforeAndAfterTheWindowProcedure) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a"), b("b");
    ASSERT_TRUE(a.RegistCallWndProc());
    ASSERT_TRUE(a.RegistCallWndProcRet());
    ASSERT_TRUE(b.RegistCallWndProc());
    EXPECT_EQ(SendMessageW(hWnd, kProbe, 0, 0), kProbeResult);
    EXPECT_EQ(Joined(Trace()), "b.call(1) a.call(1) wnd a.ret(1234)");

    Trace().clear();
    b.onCall = [](bool& callNext) { callNext = false; };
    SendMessageW(hWnd, kProbe, 0, 0);
    EXPECT_EQ(Joined(Trace()), "b.call(1) wnd a.ret(1234)");
}

// Whom b unregisters from inside its GetMessage callback, in the chain
// c (newest), b, a.
struct CUnregistCase {
    const char* what;
    const char* victims;
    const char* during;  // trace of the message during which b acts
    const char* after;   // trace of the next message
};

const CUnregistCase kUnregist[] = {
    {"itself", "b", "c.get(1,7) b.get(1,7) a.get(1,7)", "c.get(1,7) a.get(1,7)"},
    {"an older one not called yet", "a", "c.get(1,7) b.get(1,7)", "c.get(1,7) b.get(1,7)"},
    {"a newer one already called", "c", "c.get(1,7) b.get(1,7) a.get(1,7)", "b.get(1,7) a.get(1,7)"},
    {"everyone", "cba", "c.get(1,7) b.get(1,7)", ""},
};

class TesselLocalHookUnregist : public testing::TestWithParam<CUnregistCase> {};

TEST_P(TesselLocalHookUnregist, FromInsideACallback) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a"), b("b"), c("c");
    a.RegistGetMessage();
    b.RegistGetMessage();
    c.RegistGetMessage();
    b.onGet = [&](MSG&, bool&) {
        for (const char* v = GetParam().victims; *v; ++v) {
            (*v == 'a' ? a : *v == 'b' ? b : c).UnregistGetMessage();
        }
    };
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), GetParam().during);
    b.onGet = nullptr;
    Trace().clear();
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselLocalHookUnregist, testing::ValuesIn(kUnregist), TESSEL_CASE_NAMES);

TEST(TesselLocalHook, DeletingItselfInsideACallback) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a");
    a.RegistGetMessage();
    a.RegistCallWndProcRet();
    auto* doomed = new CProbeThreadHook("doomed");
    doomed->RegistGetMessage();
    doomed->RegistCallWndProc();
    doomed->RegistCallWndProcRet();
    doomed->onGet = [doomed](MSG&, bool&) { delete doomed; };
    PostAndTake(hWnd);
    EXPECT_EQ(Joined(Trace()), "doomed.get(1,7) a.get(1,7)");
    Trace().clear();
    SendMessageW(hWnd, kProbe, 0, 0);
    EXPECT_EQ(Joined(Trace()), "wnd a.ret(1234)");
}

TEST(TesselLocalHook, DestructorUnregistersEveryKind) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    {
        CProbeThreadHook a("a");
        a.RegistGetMessage();
        a.RegistCallWndProc();
        a.RegistCallWndProcRet();
    }
    PostAndTake(hWnd);
    SendMessageW(hWnd, kProbe, 0, 0);
    EXPECT_EQ(Joined(Trace()), "wnd");
}

TEST(TesselLocalHook, SeesOnlyItsOwnThread) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeThreadHook a("a");
    a.RegistCallWndProc();
    a.RegistGetMessage();
    std::thread other([] {
        CWindows theirs;
        const HWND theirWindow = theirs.TopLevel();
        SendMessageW(theirWindow, kProbe, 0, 0);
        PostAndTake(theirWindow);
    });
    other.join();
    EXPECT_EQ(Joined(Trace()), "wnd");
    Trace().clear();
    SendMessageW(hWnd, kProbe, 0, 0);
    EXPECT_EQ(Joined(Trace()), "a.call(1) wnd");
}

}  // namespace
