// The trace of one click and one paint: which item the click hits, why the
// item above it was passed over, where each message goes, the renewal
// rectangles of the paint and the items it draws.
#include "messaging/CItemsMsg.h"
#include "support/ItemTestSupport.h"
#include "support/TraceTestSupport.h"

#include <string>
#include <vector>

namespace {

class CItemsWndTraceTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_base.SetName(L"base");
        m_button.SetName(L"button");
        m_cover.SetName(L"cover");
        CreateChildren(m_base, {&m_button, &m_cover});
        m_button.SetRect(CRect(20, 20, 120, 80));
        m_cover.SetRect(CRect(0, 0, 200, 200));
        m_cover.SetAcceptMouse(CItem::ACCEPTMOUSE_THROUGH);
        m_wnd.ShowWindow(SW_SHOW);
        harness.PumpUntilIdle();
    }

    static std::string Name(const CItem& item) {
        return "CItem \"" + CRTrace::Text(item.GetName()) + "\" #" + std::to_string(item.GetSerial());
    }
    // Whether the line begins with the prefix and holds the text after it.
    static bool Says(const std::string& line, const std::string& prefix, const std::string& text) {
        return line.rfind(prefix, 0) == 0 && line.find(text, prefix.size()) != std::string::npos;
    }

    CItem m_button;
    CItem m_cover;  // above the button, letting the mouse through
};

TEST_F(CItemsWndTraceTest, OneClickSaysWhatItHitsAndWhere) {
    CTraceCapture trace(CRTrace::CATEGORY_ROUTING);
    harness.Click(winapi::harness::HeadlessHarness::Button::Left,
                  harness.ScreenPoint(m_wnd.GetSafeHwnd(), 30, 40));
    harness.PumpUntilIdle();
    const std::vector<std::string> hit = {
        "items routing: (30,40) hits " + Name(m_button),
        "items routing:   passed over " + Name(m_cover) +
            ": it lets the mouse through to what lies below (ACCEPTMOUSE_THROUGH)",
    };
    std::vector<std::string> expected;
    for (const char* message : {"WM_MOUSEMOVE", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}) {
        expected.insert(expected.end(), hit.begin(), hit.end());
        expected.push_back(std::string("items routing: ") + message + " goes to " + Name(m_button) +
                           " at (10,20)");
    }
    EXPECT_EQ(trace.m_lines, expected);
}

TEST_F(CItemsWndTraceTest, AClickOnNothingSaysSo) {
    m_base.SetAcceptMouse(CItem::ACCEPTMOUSE_REJECT);
    CTraceCapture trace(CRTrace::CATEGORY_ROUTING);
    harness.Click(winapi::harness::HeadlessHarness::Button::Left,
                  harness.ScreenPoint(m_wnd.GetSafeHwnd(), 300, 250));
    harness.PumpUntilIdle();
    ASSERT_FALSE(trace.m_lines.empty());
    EXPECT_EQ(trace.m_lines.back(), "items routing: WM_LBUTTONUP goes to no item: none takes the mouse here");
}

TEST_F(CItemsWndTraceTest, OnePaintSaysItsAreasAndWhatItDrew) {
    CTraceCapture trace(CRTrace::CATEGORY_PAINT);
    m_button.UpdateItem(false);
    harness.PumpUntilIdle();
    const std::vector<std::string> expected = {
        "items paint: paints 1 renewal rectangle: (20,20)-(120,80)",
        "items paint:   draws " + Name(m_base) + " at (0,0)-(400,300), clipped to (20,20)-(120,80)",
        "items paint:   draws " + Name(m_button) + " at (20,20)-(120,80), clipped to (20,20)-(120,80)",
        "items paint:   draws " + Name(m_cover) + " at (0,0)-(200,200), clipped to (20,20)-(120,80)",
    };
    EXPECT_EQ(trace.m_lines, expected);
}

TEST_F(CItemsWndTraceTest, IsSilentWhenOff) {
    CTraceCapture trace(0);
    harness.Click(winapi::harness::HeadlessHarness::Button::Left,
                  harness.ScreenPoint(m_wnd.GetSafeHwnd(), 30, 40));
    m_button.UpdateItem(false);
    harness.PumpUntilIdle();
    EXPECT_TRUE(trace.m_lines.empty());
}

TEST_F(CItemsWndTraceTest, AMessageIsTracedWhenPostedAndDelivered) {
    CTraceCapture trace(CRTrace::CATEGORY_MESSAGES);
    CItemsMsg msg;
    msg.nMsgID = 4711;
    m_button.PostMessageW(msg, 0);
    harness.PumpUntilIdle();
    ASSERT_EQ(trace.m_lines.size(), 2u);
    EXPECT_TRUE(Says(trace.m_lines[0], "items messages: posted message 4711 to item #",
                     std::to_string(m_button.GetSerial()) + " as entry "));
    EXPECT_TRUE(
        Says(trace.m_lines[1], "items messages: delivers message 4711 of entry ", " to " + Name(m_button)));
}

TEST_F(CItemsWndTraceTest, TheMessagesOfADestroyedItemAreTracedAsDropped) {
    CTraceCapture trace(CRTrace::CATEGORY_MESSAGES);
    CItemsMsg msg;
    msg.nMsgID = 4711;
    m_button.PostMessageW(msg, 0);
    const std::string name = Name(m_button);
    m_button.Destroy();
    harness.PumpUntilIdle();
    ASSERT_EQ(trace.m_lines.size(), 2u);
    EXPECT_EQ(trace.m_lines[1],
              "items messages: dropped the pending messages of " + name + ": it leaves the window");
}

TEST_F(CItemsWndTraceTest, ATimerIsTracedWhenSetFiredAndReleased) {
    CTraceCapture trace(CRTrace::CATEGORY_TIMERS);
    const int id = m_button.AddTimer(100);
    harness.Advance(100);
    m_button.ReleaseTimer(id);
    const std::string timer = "items timers: timer " + std::to_string(id);
    EXPECT_EQ(trace.m_lines, (std::vector<std::string>{timer + " set on " + Name(m_button) + ", every 100 ms",
                                                       timer + " fires on " + Name(m_button),
                                                       timer + " released on " + Name(m_button)}));
}

TEST_F(CItemsWndTraceTest, FocusMovesAndKeysAreTraced) {
    m_button.SetFocusRight(true);
    ShowAndFocusWindow();
    CTraceCapture trace(CRTrace::CATEGORY_FOCUS);
    m_button.SetFocus();
    ::SendMessageW(m_wnd.GetSafeHwnd(), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(trace.m_lines,
              (std::vector<std::string>{
                  "items focus: focus moves from no item to " + Name(m_button),
                  "items focus: key 0x41 to " + Name(m_button) + ": used neither by it nor by its parents",
              }));
}

TEST_F(CItemsWndTraceTest, TheTreeDumpShowsClassesRectanglesFlagsAndModules) {
    m_button.SetEnable(false);
    const std::string dump = m_base.GetTreeDump();
    EXPECT_EQ(dump, Name(m_base) + " (0,0)-(400,300) [CIIFont]\n" +               //
                        "  " + Name(m_button) + " (20,20)-(120,80) disabled\n" +  //
                        "  " + Name(m_cover) + " (0,0)-(200,200) mouse-through\n");
}

}  // namespace
