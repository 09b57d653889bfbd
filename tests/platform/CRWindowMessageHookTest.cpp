// CRWindowMessageHook: chains of subclass hooks on one window, consuming,
// results, and releasing from inside callbacks and after the window is gone.
#include "platform/CRWindowMessageHook.h"

#include "support/TesselTestWindows.h"

#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace tessel_test;

// A hook that writes "<name>.pre" and "<name>.post=<result>" into the trace
// for kProbe and runs the test's actions at those points.
class CProbeHook : public CRWindowMessageHook {
public:
    explicit CProbeHook(std::string name) : m_name(std::move(name)) {}

    std::function<bool()> onPre;  // returns whether to consume
    std::function<void(LRESULT&)> onPost;

    bool OnSubProc(UINT message, WPARAM, LPARAM) override {
        if (message != kProbe) return false;
        Trace().push_back(m_name + ".pre");
        return onPre ? onPre() : false;
    }
    void OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message != kProbe) return;
        Trace().push_back(m_name + ".post=" + std::to_string(result));
        if (onPost) onPost(result);
    }

private:
    std::string m_name;
};

LRESULT Probe(HWND hWnd) {
    return SendMessageW(hWnd, kProbe, 0, 0);
}

TEST(TesselWindowHook, ChainRunsNewestFirstAroundTheWindowProcedure) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeHook a("a"), b("b");
    ASSERT_TRUE(a.SetHookWindow(hWnd));
    ASSERT_TRUE(b.SetHookWindow(hWnd));
    EXPECT_EQ(a.GetHookWindow(), hWnd);
    EXPECT_EQ(Probe(hWnd), kProbeResult);
    EXPECT_EQ(Joined(Trace()), "b.pre a.pre wnd a.post=1234 b.post=1234");
}

TEST(TesselWindowHook, ConsumingStopsOlderHooksAndTheWindowWithResultZero) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeHook a("a"), b("b"), c("c");
    a.SetHookWindow(hWnd);
    b.SetHookWindow(hWnd);
    c.SetHookWindow(hWnd);
    b.onPre = [] { return true; };
    EXPECT_EQ(Probe(hWnd), 0);
    EXPECT_EQ(Joined(Trace()), "c.pre b.pre c.post=0");
}

TEST(TesselWindowHook, AfterProcessedMayChangeTheResult) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeHook a("a"), b("b");
    a.SetHookWindow(hWnd);
    b.SetHookWindow(hWnd);
    a.onPost = [](LRESULT& result) { result = 4; };  // as DLGC_WANTALLKEYS after WM_GETDLGCODE
    EXPECT_EQ(Probe(hWnd), 4);
    EXPECT_EQ(Joined(Trace()), "b.pre a.pre wnd a.post=1234 b.post=4");
}

TEST(TesselWindowHook, ReleasingGivesTheWindowItsProcedureBack) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    const LONG_PTR original = GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    {
        CProbeHook a("a"), b("b");
        a.SetHookWindow(hWnd);
        b.SetHookWindow(hWnd);
        EXPECT_NE(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), original);
        a.ReleaseHookWindow();
        EXPECT_EQ(a.GetHookWindow(), nullptr);
        Probe(hWnd);
        EXPECT_EQ(Joined(Trace()), "b.pre wnd b.post=1234");
    }
    EXPECT_EQ(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), original);
    Trace().clear();
    EXPECT_EQ(Probe(hWnd), kProbeResult);
    EXPECT_EQ(Joined(Trace()), "wnd");
}

TEST(TesselWindowHook, HookingAgainOrElsewhere) {
    CWindows windows;
    const HWND first = windows.TopLevel(), second = windows.TopLevel();
    CProbeHook a("a");
    EXPECT_TRUE(a.SetHookWindow(first));
    EXPECT_TRUE(a.SetHookWindow(first));
    Probe(first);
    EXPECT_EQ(Joined(Trace()), "a.pre wnd a.post=1234");
    EXPECT_TRUE(a.SetHookWindow(second));
    Trace().clear();
    Probe(first);
    Probe(second);
    EXPECT_EQ(Joined(Trace()), "wnd a.pre wnd a.post=1234");
    EXPECT_FALSE(a.SetHookWindow(NULL));
    EXPECT_EQ(a.GetHookWindow(), nullptr);
    EXPECT_FALSE(a.SetHookWindow(reinterpret_cast<HWND>(0x5EED)));
    EXPECT_EQ(a.GetHookWindow(), nullptr);
}

// Who releases whom, and when, in a chain c (newest), b, a (oldest); b acts.
struct CReleaseCase {
    const char* what;
    bool inPost;          // b acts in its after-processing rather than before
    const char* victims;  // hooks b releases, in order
    const char* trace;
};

const CReleaseCase kRelease[] = {
    {"itself before", false, "b", "c.pre b.pre a.pre wnd a.post=1234 c.post=1234"},
    {"an older hook before it runs", false, "a", "c.pre b.pre wnd b.post=1234 c.post=1234"},
    {"a newer hook that already ran", false, "c", "c.pre b.pre a.pre wnd a.post=1234 b.post=1234"},
    {"everyone before", false, "abc", "c.pre b.pre wnd"},
    {"itself after", true, "b", "c.pre b.pre a.pre wnd a.post=1234 b.post=1234 c.post=1234"},
    {"a newer hook after", true, "c", "c.pre b.pre a.pre wnd a.post=1234 b.post=1234"},
    {"everyone after", true, "cba", "c.pre b.pre a.pre wnd a.post=1234 b.post=1234"},
};

class TesselWindowHookRelease : public testing::TestWithParam<CReleaseCase> {};

TEST_P(TesselWindowHookRelease, DuringACallback) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    const LONG_PTR original = GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    CProbeHook a("a"), b("b"), c("c");
    a.SetHookWindow(hWnd);
    b.SetHookWindow(hWnd);
    c.SetHookWindow(hWnd);
    auto release = [&] {
        for (const char* v = GetParam().victims; *v; ++v) {
            (*v == 'a' ? a : *v == 'b' ? b : c).ReleaseHookWindow();
        }
    };
    if (GetParam().inPost) {
        b.onPost = [&](LRESULT&) { release(); };
    } else {
        b.onPre = [&] {
            release();
            return false;
        };
    }
    EXPECT_EQ(Probe(hWnd), kProbeResult);
    EXPECT_EQ(Joined(Trace()), GetParam().trace);

    // The chain that is left works on; with every hook gone the window has
    // its procedure back.
    b.onPre = nullptr;
    b.onPost = nullptr;
    std::string pre, post;
    for (auto [hook, name] : {std::pair{&c, "c"}, std::pair{&b, "b"}, std::pair{&a, "a"}}) {
        if (!hook->GetHookWindow()) continue;
        pre += std::string(name) + ".pre ";
        post = " " + std::string(name) + ".post=1234" + post;
    }
    Trace().clear();
    Probe(hWnd);
    EXPECT_EQ(Joined(Trace()), pre + "wnd" + post);
    if (pre.empty()) {
        EXPECT_EQ(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), original);
    }
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselWindowHookRelease, testing::ValuesIn(kRelease), TESSEL_CASE_NAMES);

TEST(TesselWindowHook, DeletingItselfInsideItsCallback) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeHook a("a");
    a.SetHookWindow(hWnd);
    auto* doomed = new CProbeHook("doomed");
    doomed->SetHookWindow(hWnd);
    doomed->onPre = [doomed] {
        delete doomed;
        return false;
    };
    EXPECT_EQ(Probe(hWnd), kProbeResult);
    EXPECT_EQ(Joined(Trace()), "doomed.pre a.pre wnd a.post=1234");
}

TEST(TesselWindowHook, HookingDuringACallbackStartsWithTheNextMessage) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeHook a("a"), late("late");
    a.SetHookWindow(hWnd);
    a.onPre = [&] {
        late.SetHookWindow(hWnd);
        return false;
    };
    Probe(hWnd);
    EXPECT_EQ(Joined(Trace()), "a.pre wnd a.post=1234");
    a.onPre = nullptr;
    Trace().clear();
    Probe(hWnd);
    EXPECT_EQ(Joined(Trace()), "late.pre a.pre wnd a.post=1234 late.post=1234");
}

// Notes WM_NCDESTROY and what it finds afterwards.
class CDestroyWatcher : public CRWindowMessageHook {
public:
    bool sawNcDestroy = false;
    void OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT&) override {
        if (message == WM_NCDESTROY) sawNcDestroy = true;
    }
};

TEST(TesselWindowHook, OutlivingTheWindowDetachesCleanly) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    auto first = std::make_unique<CDestroyWatcher>();
    auto second = std::make_unique<CDestroyWatcher>();
    first->SetHookWindow(hWnd);
    second->SetHookWindow(hWnd);
    DestroyWindow(hWnd);
    EXPECT_TRUE(first->sawNcDestroy);
    EXPECT_TRUE(second->sawNcDestroy);
    EXPECT_EQ(first->GetHookWindow(), nullptr);
    EXPECT_EQ(second->GetHookWindow(), nullptr);
    first->ReleaseHookWindow();
    first.reset();
    second.reset();

    // A new window, perhaps with the same handle, starts with no hooks.
    const HWND next = windows.TopLevel();
    EXPECT_EQ(Probe(next), kProbeResult);
    EXPECT_EQ(Joined(Trace()), "wnd");
}

// Someone else subclasses the window on top of ours.
LONG_PTR g_underneath = 0;
LRESULT CALLBACK ForeignProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) Trace().push_back("foreign");
    return CallWindowProcW(reinterpret_cast<WNDPROC>(g_underneath), hWnd, message, wParam, lParam);
}

TEST(TesselWindowHook, StaysInBetweenWhenSubclassedOver) {
    CWindows windows;
    const HWND hWnd = windows.TopLevel();
    CProbeHook a("a");
    a.SetHookWindow(hWnd);
    g_underneath = SetWindowLongPtrW(hWnd, GWLP_WNDPROC, LONG_PTR(&ForeignProc));
    a.ReleaseHookWindow();
    EXPECT_EQ(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), LONG_PTR(&ForeignProc));
    EXPECT_EQ(Probe(hWnd), kProbeResult);
    EXPECT_EQ(Joined(Trace()), "foreign wnd");

    CProbeHook b("b");
    b.SetHookWindow(hWnd);
    Trace().clear();
    Probe(hWnd);
    EXPECT_EQ(Joined(Trace()), "foreign b.pre wnd b.post=1234");
}

}  // namespace
