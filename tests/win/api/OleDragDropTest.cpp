// OLE drag and drop inside the process: movable global memory, clipboard
// format names, the registry of drop targets, and the DoDragDrop loop driven
// by scripted input: which target hears what, in what order, with which
// points and key states, and how the loop ends.
#include "support/UserTestSupport.h"

#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Each block goes through its whole life: allocate, lock twice, unlock twice, free, then use after
// the free. GHND combines GMEM_MOVEABLE with GMEM_ZEROINIT, so only the second case may expect
// zeroed bytes; the contents of the first are unspecified.
TEST(OleGlobalMemory, HandlesLockToTheirBytesUntilFreed) {
    const struct {
        UINT flags;
        SIZE_T size;
    } cases[] = {{GMEM_MOVEABLE, 16}, {GHND, 100}};
    for (const auto& c : cases) {
        HGLOBAL handle = GlobalAlloc(c.flags, c.size);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(GlobalSize(handle), c.size);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
        ASSERT_NE(bytes, nullptr);
        if (c.flags & GMEM_ZEROINIT) {
            for (SIZE_T i = 0; i < c.size; ++i) EXPECT_EQ(bytes[i], 0) << i;
        }
        // Writing the last byte shows that the block is usable to its full size, not just at its
        // start.
        bytes[c.size - 1] = 0x5A;
        EXPECT_EQ(GlobalLock(handle), bytes) << "locked twice: the same bytes";
        // Locks are counted. Two locks and one unlock leave a count of 1, hence TRUE; the second
        // unlock reaches 0 and returns FALSE. That is also the failure value, so only the last
        // error tells the two apart.
        EXPECT_TRUE(GlobalUnlock(handle)) << "still locked once";
        EXPECT_FALSE(GlobalUnlock(handle));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS}) << "unlocked: FALSE without an error";
        // GlobalFree returns null on success and the handle itself on failure, the reverse of what
        // a truth test would suggest.
        EXPECT_EQ(GlobalFree(handle), nullptr);
        EXPECT_EQ(GlobalLock(handle), nullptr) << "a freed handle";
        EXPECT_EQ(GlobalFree(handle), handle) << "freeing twice fails";
    }
}

TEST(OleGlobalMemory, FixedHandlesAreTheirBytesAndEmptyMoveableOnesLockToNothing) {
    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    ASSERT_NE(fixed, nullptr);
    // GPTR means fixed and zeroed: the handle is the address of the bytes. That is why the next
    // line may cast it without using a lock.
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_EQ(static_cast<unsigned char*>(fixed)[7], 0);
    EXPECT_EQ(GlobalSize(fixed), 8u);
    EXPECT_EQ(GlobalFree(fixed), nullptr);
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    // A movable block of size 0 still has a valid handle that must be freed, although there is no
    // memory behind it to lock.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalLock(empty), nullptr) << "no bytes: discarded";
    EXPECT_EQ(GlobalFree(empty), nullptr);
}

TEST(OleClipboardFormats, NamesShareTheRegisteredMessageNumbers) {
    const UINT first = RegisterClipboardFormatW(L"OleTestFormat");
    // Registered names get numbers from 0xC000 up, above the predefined formats and the message
    // ranges used by windows and applications. Formats and messages draw on one table, so the same
    // name gives the same number through either function.
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(L"OleTestFormat"), first);
    EXPECT_EQ(RegisterClipboardFormatW(L"oletestformat"), first) << "names are compared without case";
    EXPECT_EQ(RegisterWindowMessageW(L"OleTestFormat"), first);
    EXPECT_NE(RegisterClipboardFormatW(L"OleOtherFormat"), first);
}

// A source that would drop at once; a drag that fails never asks it.
class CImmediateDropSource : public IDropSource {
public:
    // These objects live on the stack or in the fixture, so the reference count is a constant and
    // Release never deletes anything.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        // The count lets a test tell a drag that was refused at the start (0 queries) from one
        // that entered the loop.
        ++m_queries;
        return DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    int m_queries = 0;
};

// A target that logs its calls and answers a fixed effect.
class CLogTarget : public IDropTarget {
public:
    // The log is borrowed and must outlive the target. Several targets can write to the same one,
    // which puts their calls into a single sequence and makes the order between windows testable.
    CLogTarget(std::string tag, std::vector<std::string>* log) : m_tag(std::move(tag)), m_log(log) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The count is kept so that tests can check who holds a reference, but reaching 0 does not
    // delete the object: its owner is the fixture or the test.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    // The answer overwrites the effect without being limited to what the source allows. A test can
    // therefore answer with a forbidden effect and see what the loop makes of it.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        m_data = data;
        Log("enter", keys, pt, *effect);
        *effect = m_answer;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
        Log("over", keys, pt, *effect);
        *effect = m_answer;
        // The hook runs inside the loop's call to the target, after the answer is set, so a test
        // can disturb the drag while it is in progress.
        if (m_onOver) m_onOver();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        // A leave carries no point or key state, so it adds to the log only. Indexes into m_points
        // and m_keys therefore do not line up with indexes into the log.
        m_log->push_back(m_tag + ":leave");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        m_data = data;
        Log("drop", keys, pt, *effect);
        *effect = m_answer;
        return S_OK;
    }

    DWORD m_answer = DROPEFFECT_COPY;
    // Kept without AddRef and only for comparing identity; it must not be used once the data
    // object is gone.
    IDataObject* m_data = nullptr;
    ULONG m_refs = 0;
    std::vector<POINTL> m_points;
    std::vector<DWORD> m_keys;
    std::function<void()> m_onOver;

private:
    void Log(const char* event, DWORD keys, POINTL pt, DWORD) {
        m_log->push_back(m_tag + ":" + event);
        m_points.push_back(pt);
        m_keys.push_back(keys);
    }
    std::string m_tag;
    std::vector<std::string>* m_log;
};

// The standard verdict: Esc or the right button cancels, releasing the left
// button drops.
class CLeftButtonSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        ++m_queries;
        // Cancelling is tested first, so it wins over a drop: if Esc arrives together with the
        // release of the left button, the result is DRAGDROP_S_CANCEL. Pressing the right button
        // cancels even while the left one is still held.
        if (escape || (keys & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        m_feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    int m_queries = 0;
    std::vector<DWORD> m_feedback;
};

// An empty data object: the loop only passes it on.
class CNoData : public IDataObject {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

using OleInitializationTest = UserTest;

TEST_F(OleInitializationTest, ADragNeedsOleOnTheThreadAndInitialisationsNest) {
    CImmediateDropSource source;
    CNoData data;
    // 0xFF is not a value the loop is expected to report, so finding DROPEFFECT_NONE later proves
    // that the effect was written.
    DWORD effect = 0xFF;
    HRESULT uninitialised = S_OK;
    // OLE is initialised per thread, so a new thread starts without it whatever this one has done.
    // Joining at once makes the result ready to read and keeps the captured locals alive.
    std::thread([&] { uninitialised = DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect); }).join();
    EXPECT_EQ(uninitialised, E_FAIL) << "a thread that never initialised OLE";
    EXPECT_EQ(source.m_queries, 0);
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // S_FALSE is a success too and adds a level of its own, which is why two calls to
    // OleUninitialize follow below.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE) << "already initialised";
    // The source decides that the drag ends as a drop, the target decides the effect. With no
    // target registered the result is still DRAGDROP_S_DROP, but the effect is none.
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP) << "no target: still a drop";
    EXPECT_EQ(source.m_queries, 1);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
    OleUninitialize();
    OleUninitialize();
}

// Two registered windows side by side at (100, 100) and (300, 100), each
// 150 x 150, and a child of the first without a target of its own.
class OleDragDropTest : public UserTest {
protected:
    void SetUp() override {
        // OLE has to be up before the targets can be registered. Expecting S_OK and not S_FALSE
        // also means that an earlier test which left the thread initialised would be noticed here.
        ASSERT_EQ(OleInitialize(nullptr), S_OK) << "drag and drop needs OLE on the thread";
        left = MakePopup(RECT{100, 100, 250, 250});
        right = MakePopup(RECT{300, 100, 450, 250});
        child = MakeChild(left, RECT{10, 10, 60, 60});
        harness.PumpUntilIdle();
        ASSERT_EQ(RegisterDragDrop(left, &leftTarget), S_OK);
        ASSERT_EQ(RegisterDragDrop(right, &rightTarget), S_OK);
    }
    // The targets are revoked while their windows and OLE still exist. Registration holds a
    // reference to fixture members, so it must end before those are destroyed.
    void TearDown() override {
        RevokeDragDrop(left);
        RevokeDragDrop(right);
        OleUninitialize();
    }

    // Presses in the left window: the drag runs while the button is down.
    HRESULT Drag(DWORD allowed, DWORD* effect) {
        // The button must be down before the loop starts, otherwise the source would see no
        // MK_LBUTTON and drop at its first query. (240, 240) lies in the left window but outside
        // the child, which covers 110 to 160 in both directions.
        harness.Press(Button::Left, POINT{240, 240});
        return DoDragDrop(&data, &source, allowed, effect);
    }

    std::vector<std::string> log;
    CLogTarget leftTarget{"left", &log}, rightTarget{"right", &log};
    CLeftButtonSource source;
    CNoData data;
    HWND left = nullptr, right = nullptr, child = nullptr;
};

TEST_F(OleDragDropTest, RegistrationRefusesBadArguments) {
    CLogTarget extra("extra", &log);
    // The calls run while the array is being built, in the order listed; the loop below only
    // compares their results.
    const struct {
        const char* name;
        HRESULT result;
        HRESULT expected;
    } cases[] = {
        {"twice", RegisterDragDrop(left, &extra), DRAGDROP_E_ALREADYREGISTERED},
        {"no target", RegisterDragDrop(child, nullptr), E_INVALIDARG},
        {"no window", RegisterDragDrop(reinterpret_cast<HWND>(0x7777), &extra), DRAGDROP_E_INVALIDHWND},
        {"revoke unregistered", RevokeDragDrop(child), DRAGDROP_E_NOTREGISTERED},
        {"missing arguments", DoDragDrop(nullptr, nullptr, DROPEFFECT_COPY, nullptr), E_INVALIDARG},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
    // SetUp's registration accounts for the one reference. The refused calls must leave neither an
    // extra reference on the old target nor any on the new one.
    EXPECT_EQ(leftTarget.m_refs, 1u) << "registration holds one reference";
    EXPECT_EQ(extra.m_refs, 0u);
}

TEST_F(OleDragDropTest, TargetsHearEnterOverLeaveAndDropInOrder) {
    // The whole script is queued before Drag, because DoDragDrop does not return until the drag
    // has ended. Each delay follows on from the step before it.
    harness.ScriptMoveTo(POINT{120, 120}, 10);  // over the child: its parent's target
    harness.ScriptMoveTo(POINT{130, 120}, 10);
    harness.ScriptMoveTo(POINT{320, 130}, 10);
    harness.ScriptRelease(Button::Left, POINT{320, 130}, 10);
    DWORD effect = 0xFF;
    EXPECT_EQ(Drag(DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
    // Overs repeat while the pointer rests: compared once each.
    std::vector<std::string> distinct = log;
    // std::unique drops only neighbouring duplicates, so a target entered a second time later on
    // would still show up in the comparison.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, (std::vector<std::string>{"left:enter", "left:over", "left:leave", "right:enter",
                                                  "right:over", "right:drop"}))
        << "the entering step is no over; the move and the wait before the release are";
    EXPECT_EQ(rightTarget.m_data, &data);
    ASSERT_FALSE(rightTarget.m_points.empty());
    EXPECT_EQ(rightTarget.m_points.back().x, 320) << "points are screen points";
    EXPECT_EQ(rightTarget.m_points.back().y, 130);
    // The first key state was recorded on entering, so the button pressed before the loop is
    // already visible to the target then.
    EXPECT_TRUE(leftTarget.m_keys[0] & MK_LBUTTON);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(source.m_feedback.empty());
}

TEST_F(OleDragDropTest, ResultsFollowHowTheDragEnds) {
    // The source's verdict sets the result, while the effect is the target's answer limited to
    // what the source allows. Link (4) against copy or move (1 | 2) leaves 0, so that release
    // counts as refused: the target hears a leave instead of a drop, yet the result is still
    // DRAGDROP_S_DROP.
    const struct {
        const char* name;
        // The scripts are stored as functions and not run while the table is built, since each one
        // must be queued after the shared move to (320, 130) in its own round.
        std::function<void()> script;
        DWORD answer;
        HRESULT result;
        DWORD effect;
        const char* lastEvent;
    } cases[] = {
        {"released over an accepting target",
         [&] {
             harness.ScriptRelease(Button::Left, POINT{320, 130}, 10);
         },
         DROPEFFECT_MOVE, DRAGDROP_S_DROP, DROPEFFECT_MOVE, "right:drop"},
        {"released over a refusing target",
         [&] {
             harness.ScriptRelease(Button::Left, POINT{320, 130}, 10);
         },
         DROPEFFECT_NONE, DRAGDROP_S_DROP, DROPEFFECT_NONE, "right:leave"},
        {"an effect the source does not allow",
         [&] {
             harness.ScriptRelease(Button::Left, POINT{320, 130}, 10);
         },
         DROPEFFECT_LINK, DRAGDROP_S_DROP, DROPEFFECT_NONE, "right:leave"},
        {"released over no target",
         [&] {
             // (280, 300) lies between the two windows and below them. The right target hears its
             // leave on this move, before the button is released.
             harness.ScriptMoveTo(POINT{280, 300}, 10);
             harness.ScriptRelease(Button::Left, POINT{280, 300}, 10);
         },
         DROPEFFECT_MOVE, DRAGDROP_S_DROP, DROPEFFECT_NONE, "right:leave"},
        {"Esc", [&] { harness.ScriptKey(VK_ESCAPE, 0, 10); }, DROPEFFECT_MOVE, DRAGDROP_S_CANCEL,
         DROPEFFECT_NONE, "right:leave"},
        {"the other button",
         [&] {
             harness.ScriptPress(Button::Right, POINT{320, 130}, 10);
         },
         DROPEFFECT_MOVE, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, "right:leave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        rightTarget.m_answer = c.answer;
        harness.Advance(1000);
        harness.ScriptMoveTo(POINT{320, 130}, 10);
        c.script();
        DWORD effect = 0xFF;
        EXPECT_EQ(Drag(DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), c.result);
        EXPECT_EQ(effect, c.effect);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.lastEvent);
        // Esc and the right button end the drag with buttons still held. Releasing both here lets
        // the next round start with a fresh press of the left one.
        harness.Release(Button::Left, POINT{320, 130});
        harness.Release(Button::Right, POINT{320, 130});
        // An event left in the script would be played into the next round's drag.
        EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    }
}

TEST_F(OleDragDropTest, ARestingPointerIsReportedOverAndOver) {
    harness.ScriptMoveTo(POINT{320, 130}, 10);
    harness.ScriptRelease(Button::Left, POINT{320, 130}, 500);
    DWORD effect = 0;
    EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    const auto overs = std::count(log.begin(), log.end(), "right:over");
    // The release comes 500 ms after the move into the window, and 500 / 50 gives about 10 overs.
    // The range of 8 to 11 leaves room for where the first and last interval fall.
    EXPECT_GE(overs, 8) << "about every 50 ms for half a second";
    EXPECT_LE(overs, 11);
}

TEST_F(OleDragDropTest, CancelModeAndALostCaptureEndTheDrag) {
    const struct {
        const char* name;
        std::function<void()> interrupt;
    } cases[] = {
        {"WM_CANCELMODE", [] { SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0); }},
        {"another window takes the capture", [&] { SetCapture(child); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        bool interrupted = false;
        rightTarget.m_onOver = [&] {
            // Only the first over interrupts, so a single WM_CANCELMODE or loss of capture has to
            // be enough to end the drag.
            if (interrupted) return;
            interrupted = true;
            c.interrupt();
        };
        harness.Advance(1000);
        harness.ScriptMoveTo(POINT{320, 130}, 10);
        // The first move only enters the target; this second one, a pixel further, brings the over
        // that triggers the interruption. No release is scripted, so the drag cannot end as a
        // drop.
        harness.ScriptMoveTo(POINT{321, 130}, 10);
        DWORD effect = 0xFF;
        EXPECT_EQ(Drag(DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
        EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
        EXPECT_EQ(log.back(), "right:leave");
        // The hook refers to locals of this round and must be cleared before they go out of scope.
        rightTarget.m_onOver = nullptr;
        // In the second case the child took the capture and may still hold it, which would affect
        // what follows. The left button is also still down and is released next.
        ReleaseCapture();
        harness.Release(Button::Left, POINT{321, 130});
    }
}

}  // namespace
}  // namespace usertest
