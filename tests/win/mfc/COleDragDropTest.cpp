// The MFC drag-and-drop classes: the drop source's verdicts, the data
// source's cache read through a data object, and a drag from a data source
// to a registered COleDropTarget, whose virtuals are called in MFC's order
// with client points.
#include <afxole.h>

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Covers the verdicts of QueryContinueDrag. The drag goes on while the drop button is held,
// whatever the Shift state. Releasing that button drops if the drag had started and cancels if it
// had not. Esc or the other button cancels even while the drop button is still down.
TEST(COleDropSourceTest, TheHeldButtonDropsAndTheOtherOneOrEscCancels) {
    const struct {
        BOOL started;
        BOOL escape;
        DWORD keys;
        SCODE expected;
    } cases[] = {
        {TRUE, FALSE, MK_LBUTTON, S_OK},
        {TRUE, FALSE, MK_LBUTTON | MK_SHIFT, S_OK},
        {TRUE, FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, FALSE, 0, DRAGDROP_S_CANCEL},
        {TRUE, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {TRUE, FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
    };
    for (const auto& c : cases) {
        COleDropSource source;
        // A real drag would fill in these members when it begins; here they are set by hand so
        // that each verdict can be tested without a window or a mouse.
        source.m_dwButtonDrop = MK_LBUTTON;
        source.m_dwButtonCancel = MK_RBUTTON;
        source.m_bDragStarted = c.started;
        EXPECT_EQ(source.QueryContinueDrag(c.escape, c.keys), c.expected)
            << "started " << c.started << " escape " << c.escape << " keys " << c.keys;
    }
    COleDropSource source;
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

// Copies the text with its terminating NUL into a movable block, the form in which OLE passes
// global data. Callers hand the block to CacheGlobalData, which takes it over, so they must not
// free it.
HGLOBAL GlobalText(const char* text) {
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(::GlobalLock(data), text, std::strlen(text) + 1);
    ::GlobalUnlock(data);
    return data;
}

std::string TextOf(HGLOBAL data) {
    if (!data) return "<none>";
    std::string text = static_cast<const char*>(::GlobalLock(data));
    ::GlobalUnlock(data);
    return text;
}

// Logs each virtual with its client point and answers a fixed effect.
class CLogDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint point) override {
        Log("OnDragEnter", point);
        // Reads the data on enter, while the button is still held, which shows that a target can
        // inspect the contents before any drop.
        m_text = TextOf(data->GetGlobalData(m_format));
        return m_answer;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override {
        Log("OnDragOver", point);
        return m_answer;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
        Log("OnDrop", point);
        m_dropEffect = effect;
        m_available = data->IsDataAvailable(m_format);
        // Asks for a format the source never cached; the answer must be no.
        m_wrongFormat = data->IsDataAvailable(CF_UNICODETEXT);
        return m_accept;
    }
    void OnDragLeave(CWnd*) override { m_log.push_back("OnDragLeave"); }
    // Logged without a point, so m_points holds entries for enter, over and drop only and does not
    // line up index by index with m_log. DROPEFFECT_NONE means no scrolling, which lets the normal
    // enter and over calls follow.
    DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint) override {
        m_log.push_back("OnDragScroll");
        return DROPEFFECT_NONE;
    }

    CLIPFORMAT m_format = 0;
    DROPEFFECT m_answer = DROPEFFECT_COPY;
    // The return value of OnDrop: FALSE refuses the data after the button was released.
    BOOL m_accept = TRUE;
    DROPEFFECT m_dropEffect = 0;
    // Both start at the opposite of what a successful drop records, so a drop that never happens
    // fails the checks instead of passing by default.
    bool m_available = false, m_wrongFormat = true;
    std::string m_text;
    std::vector<std::string> m_log;
    std::vector<CPoint> m_points;

private:
    void Log(const char* event, CPoint point) {
        m_log.push_back(event);
        m_points.push_back(point);
    }
};

// A source window at (0, 0) and a target window at (300, 200), both 100 x 100.
class COleDragDropTest : public winapi::harness::HeadlessTest {
protected:
    // The order matters: OLE must be initialised on this thread before a target can be registered,
    // and Register needs a window that already exists.
    void SetUp() override {
        ASSERT_EQ(::OleInitialize(nullptr), S_OK) << "drag and drop needs OLE on the thread";
        // The registered id is shared by the source, which caches under it, and the target, which
        // asks for it.
        m_format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(L"MfcOleTestText"));
        m_sourceWnd.CreateEx(0, AfxRegisterWndClass(0), L"source", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 100, 100), nullptr, 0, nullptr);
        m_targetWnd.CreateEx(0, AfxRegisterWndClass(0), L"target", WS_POPUP | WS_VISIBLE,
                             CRect(300, 200, 400, 300), nullptr, 0, nullptr);
        harness.PumpUntilIdle();
        ASSERT_TRUE(m_target.Register(&m_targetWnd));
        m_target.m_format = m_format;
    }
    // Undoes SetUp in reverse: the target is revoked while its window still exists, and OLE is
    // closed last.
    void TearDown() override {
        m_target.Revoke();
        m_targetWnd.DestroyWindow();
        m_sourceWnd.DestroyWindow();
        ::OleUninitialize();
    }

    // Presses in the source window and drags the data with the script
    // running inside the drag.
    DROPEFFECT Drag(COleDataSource& source, DWORD allowed) {
        // The button has to be down before DoDragDrop, which follows the held button. That call
        // returns only when the drag is over, so callers must queue every scripted move and
        // release beforehand.
        harness.Press(Button::Left, POINT{50, 50});
        m_sourceWnd.SetCapture();
        return source.DoDragDrop(allowed);
    }

    CLIPFORMAT m_format = 0;
    CWnd m_sourceWnd, m_targetWnd;
    CLogDropTarget m_target;
};

TEST_F(COleDragDropTest, TheCachedDataReachesTheTargetWithClientPointsInMfcOrder) {
    COleDataSource source;
    source.CacheGlobalData(m_format, GlobalText("first"));
    source.CacheGlobalData(m_format, GlobalText("dragged"));  // replaces the first
    // (80, 80) is far enough from the press at (50, 50) to start the drag but still outside the
    // target, so the target's first call comes with the next move.
    harness.ScriptMoveTo(POINT{80, 80}, 10);
    harness.ScriptMoveTo(POINT{320, 230}, 10);
    harness.ScriptMoveTo(POINT{330, 240}, 10);
    harness.ScriptRelease(Button::Left, POINT{330, 240}, 10);
    EXPECT_EQ(Drag(source, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
    EXPECT_EQ(m_target.m_text, "dragged");
    EXPECT_TRUE(m_target.m_available);
    EXPECT_FALSE(m_target.m_wrongFormat);
    EXPECT_EQ(m_target.m_dropEffect, DROPEFFECT(DROPEFFECT_COPY));
    std::vector<std::string> distinct = m_target.m_log;
    // The number of repeated calls is not fixed, so neighbouring duplicates are collapsed; the
    // order of different calls is kept.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Scrolling is asked before enter and before each over; a drop is
    // checked with one more over first.
    const std::vector<std::string> prefix = {"OnDragScroll", "OnDragEnter", "OnDragScroll", "OnDragOver"};
    // Four prefix entries plus at least the drop; this also keeps the iterator range on the next
    // line valid.
    ASSERT_GE(distinct.size(), prefix.size() + 1);
    EXPECT_EQ(std::vector<std::string>(distinct.begin(), distinct.begin() + 4), prefix);
    EXPECT_EQ(m_target.m_log.back(), "OnDrop");
    EXPECT_EQ(m_target.m_log[m_target.m_log.size() - 2], "OnDragOver");
    // Screen (320, 230) less the target's origin (300, 200) gives (20, 30); the release at (330,
    // 240) gives (30, 40).
    EXPECT_EQ(m_target.m_points.front(), CPoint(20, 30)) << "client points";
    EXPECT_EQ(m_target.m_points.back(), CPoint(30, 40));
}

TEST_F(COleDragDropTest, EffectsAreFilteredByWhatTheSourceAllows) {
    // Copy and move stand in for each other when the source allows only one of them, but link is
    // not replaced. An effect of none turns the release into a leave, with no OnDrop. If OnDrop
    // itself refuses, the result is also none, yet OnDrop is still the last call.
    const struct {
        DROPEFFECT answer;
        DWORD allowed;
        BOOL accept;
        DROPEFFECT expected;
        const char* last;
    } cases[] = {
        {DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, TRUE, DROPEFFECT_COPY, "OnDrop"},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, TRUE, DROPEFFECT_MOVE, "OnDrop"},  // copy stands in for move
        {DROPEFFECT_MOVE, DROPEFFECT_COPY, TRUE, DROPEFFECT_COPY, "OnDrop"},
        {DROPEFFECT_LINK, DROPEFFECT_COPY, TRUE, DROPEFFECT_NONE, "OnDragLeave"},
        {DROPEFFECT_MOVE, DROPEFFECT_MOVE, FALSE, DROPEFFECT_NONE, "OnDrop"},  // refused by OnDrop
        {DROPEFFECT_NONE, DROPEFFECT_MOVE, TRUE, DROPEFFECT_NONE, "OnDragLeave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " allowed " << c.allowed);
        COleDataSource source;
        source.CacheGlobalData(m_format, GlobalText("x"));
        // The fixture's one target serves all rows, so its answers and log are reset before each
        // drag.
        m_target.m_answer = c.answer;
        m_target.m_accept = c.accept;
        m_target.m_log.clear();
        harness.Advance(1000);
        harness.ScriptMoveTo(POINT{80, 80}, 10);
        harness.ScriptMoveTo(POINT{320, 230}, 10);
        harness.ScriptRelease(Button::Left, POINT{320, 230}, 10);
        EXPECT_EQ(Drag(source, c.allowed), c.expected);
        // Guards the call to back(), which is undefined on an empty vector.
        ASSERT_FALSE(m_target.m_log.empty());
        EXPECT_EQ(m_target.m_log.back(), c.last);
        // An event left in the script would play into the next row's drag.
        EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    }
}

TEST_F(COleDragDropTest, NoDragStartsBeforeThePointerLeavesTheStartRectangle) {
    // Each row ends the drag in its own way while the pointer is only two pixels from the press.
    // The Esc row never releases the button in its script, so its after step does so, and the next
    // press starts from a clean state.
    const struct {
        const char* name;
        std::function<void()> script;
        std::function<void()> after;
    } cases[] = {
        {"released inside",
         [&] {
             harness.ScriptRelease(Button::Left, POINT{52, 52}, 10);
         },
         [] {}},
        {"Esc", [&] { harness.ScriptKey(VK_ESCAPE, 0, 10); },
         [&] {
             harness.Release(Button::Left, POINT{52, 52});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COleDataSource source;
        source.CacheGlobalData(m_format, GlobalText("x"));
        m_target.m_log.clear();
        harness.Advance(1000);
        harness.ScriptMoveTo(POINT{52, 52}, 10);
        c.script();
        EXPECT_EQ(Drag(source, DROPEFFECT_COPY), DROPEFFECT(DROPEFFECT_NONE));
        c.after();
        // The drag never began, so the target must not have been called at all, and the capture
        // taken in Drag must have been given up.
        EXPECT_TRUE(m_target.m_log.empty());
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

}  // namespace
