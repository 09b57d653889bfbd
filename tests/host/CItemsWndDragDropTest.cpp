// Drag and drop between items, driven by injected input: a press on the
// source item starts an OLE drag of its text, the pointer moves to a drop
// target item in the same window or in another one, and the release drops;
// Esc, the other button and a refusing target cancel, and a moving source
// deletes its text only when the drop really happened.
#include "support/DragTestSupport.h"

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Drags its text when pressed; a move deletes it.
class CSourceItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    // The drag runs to its end inside this handler, so the data source can live on the stack and
    // the effect is known on the next line.
    void OnLButtonDown(UINT flags, CPoint point) override {
        CRecordingItem::OnLButtonDown(flags, point);
        COleDataSource source;
        CacheDragText(source, m_text);
        m_effect = OnDragDrop(0, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr);
        // Only a move clears the text. A cancelled or refused drag gives DROPEFFECT_NONE and a
        // copy gives DROPEFFECT_COPY, and both must leave the text alone.
        if (m_effect == DROPEFFECT_MOVE) m_text.clear();
    }
    std::string m_text = "payload";
    // The start value differs from DROPEFFECT_NONE, which is 0, so a drag that ended without
    // effect can be told from one that never returned.
    DWORD m_effect = 0xFFFF;
};

// Accepts (or refuses) drops and keeps the text that arrived.
class CTargetItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint&) override {
        Record("OnDragEnter");
        return m_answer;
    }
    DWORD OnDragOver(COleDataObject* data, DWORD, const CPoint& point) override {
        Record("OnDragOver");
        // The format is asked for while the pointer is still hovering, so the test can see that a
        // target may inspect the data before any drop.
        m_available = data && data->IsDataAvailable(DragTextFormat());
        m_lastPoint = point;
        return m_answer;
    }
    void OnDragLeave() override { Record("OnDragLeave"); }
    int OnDrop(COleDataObject* data, DWORD, const CPoint& point) override {
        Record("OnDrop");
        m_dropPoint = point;
        // With m_accept off the text is not even read, so m_received stays empty; the result 0
        // reports the refusal, 1 the accepted drop.
        return m_accept && ReadDragText(data, m_received) ? 1 : 0;
    }
    DWORD m_answer = DROPEFFECT_MOVE;
    bool m_accept = true;
    bool m_available = false;
    std::string m_received;
    CPoint m_lastPoint, m_dropPoint;
};

// window 1 at (30, 40): base ── source (10,10)-(60,60)
//                           └─ holder (receives children's drags) ── target (100,10)-(160,60)
// window 2 at (500, 40): base ── far target (10,10)-(60,60)
class ItemDragDropTest : public TwoWindowDragTest {
protected:
    void SetUp() override {
        TwoWindowDragTest::SetUp();
        CreateChildren(m_base, {&source, &holder});
        CreateChildren(holder, {&target});
        CreateChildren(m_otherBase, {&farTarget});
        source.SetRect(CRect(10, 10, 60, 60));
        holder.SetRect(CRect(90, 0, 390, 290));
        // The rectangle is relative to holder, whose origin is (90, 0), so in the window the
        // target spans 90 + 10 = 100 to 90 + 70 = 160.
        target.SetRect(CRect(10, 10, 70, 60));
        farTarget.SetRect(CRect(10, 10, 60, 60));
        holder.SetReceiveChildDragDropEvent(true);
        target.SetDropTarget(true);
        farTarget.SetDropTarget(true);
        m_wnd.SetFocus();
        harness.PumpUntilIdle();
        // Setting up the focus may log events of its own; clearing the log last leaves only what
        // the test causes.
        log.clear();
    }

    CEventLog DragEvents(const std::string& tag) const {
        CEventLog kept;
        for (const std::string& entry : log) {
            // A find from the back limited to position 0 is a prefix test. For the tag "target"
            // the entry "target:OnDragEnter" passes and is kept as "OnDragEnter", the extra 1
            // skipping the colon.
            if (entry.rfind(tag + ":OnDrag", 0) == 0 || entry.rfind(tag + ":OnDrop", 0) == 0)
                kept.push_back(entry.substr(tag.size() + 1));
        }
        return kept;
    }

    // The log must be declared before the items: they take its address when constructed, and,
    // members being destroyed in reverse order, it outlives them.
    CEventLog log;
    CSourceItem source{"source", &log};
    CRecordingItem holder{"holder", &log};
    CTargetItem target{"target", &log}, farTarget{"far", &log};
};

TEST_F(ItemDragDropTest, ADragFromOneItemToAnotherCarriesTheData) {
    // The pointer's path and the release are scripted before the press, because the press handler
    // runs the whole drag and Press returns only when it is over.
    DragTo(At(m_wnd, 130, 30));
    harness.ScriptRelease(Button::Left, At(m_wnd, 130, 30));
    harness.Press(Button::Left, At(m_wnd, 30, 30));
    EXPECT_EQ(target.m_received, "payload");
    EXPECT_EQ(source.m_effect, DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(source.m_text, "") << "a move deletes the source's data";
    EXPECT_TRUE(target.m_available);
    // The pointer at (130, 30) less the target's origin (100, 10) gives (30, 20).
    EXPECT_EQ(target.m_dropPoint, CPoint(30, 20)) << "relative to the target";
    const CEventLog events = DragEvents("target");
    // At least an enter, an over and the drop are expected; the number of overs is left open.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "OnDragEnter");
    EXPECT_EQ(events.back(), "OnDrop");
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnDragLeave"), 0) << "a drop is no leave";
    // No trace of the drag may stay in the window, neither a hovered item, nor a dragging one, nor
    // the mouse capture, or the next drag would start from stale state.
    EXPECT_EQ(m_wnd.GetOnDragOver(), nullptr);
    EXPECT_EQ(m_wnd.GetDraggingItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ItemDragDropTest, ADragReachesAnItemOfAnotherHostWindow) {
    DragTo(At(m_other, 20, 20));
    harness.ScriptRelease(Button::Left, At(m_other, 20, 20));
    harness.Press(Button::Left, At(m_wnd, 30, 30));
    EXPECT_EQ(farTarget.m_received, "payload");
    EXPECT_EQ(farTarget.m_dropPoint, CPoint(10, 10));
    EXPECT_TRUE(target.m_received.empty());
    EXPECT_EQ(source.m_text, "");
}

TEST_F(ItemDragDropTest, PassingOverATargetSendsItEnterThenLeave) {
    DragTo(At(m_wnd, 130, 30));
    // These steps follow DragTo in the script: the pointer has reached the target and goes on to
    // the second window before the button is released.
    harness.ScriptMoveTo(At(m_other, 20, 20), 10);
    harness.ScriptRelease(Button::Left, At(m_other, 20, 20), 10);
    harness.Press(Button::Left, At(m_wnd, 30, 30));
    const CEventLog events = DragEvents("target");
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "OnDragEnter");
    EXPECT_NE(std::find(events.begin(), events.end(), "OnDragOver"), events.end());
    // Leave as the last event also shows that no drop came to this target afterwards.
    EXPECT_EQ(events.back(), "OnDragLeave");
    EXPECT_EQ(farTarget.m_received, "payload");
}

TEST_F(ItemDragDropTest, CancelledOrRefusedDropsLeaveTheSourcesDataInPlace) {
    const POINT over = At(m_wnd, 130, 30);
    // What happens inside the drag loop (scripted), and the input that
    // follows once it has ended (injected).
    const struct {
        const char* name;
        std::function<void()> inside, after;
        DWORD answer;
        bool accept;
    } cases[] = {
        {"Esc cancels", [&] { harness.ScriptKey(VK_ESCAPE, 0, 10); },
         [&] { harness.Release(Button::Left, over); }, DROPEFFECT_MOVE, true},
        {"the other button cancels", [&] { harness.ScriptPress(Button::Right, over, 10); },
         [&] {
             // The right press ended the drag with both buttons still down; releasing them here
             // keeps the next case from starting with a held button.
             harness.Release(Button::Left, over);
             harness.Release(Button::Right, over);
         },
         DROPEFFECT_MOVE, true},
        {"the target refuses on drop (its ancestor keeps the default answer)",
         [&] { harness.ScriptRelease(Button::Left, over, 10); }, [] {}, DROPEFFECT_MOVE, false},
        {"the target answers no effect", [&] { harness.ScriptRelease(Button::Left, over, 10); }, [] {},
         DROPEFFECT_NONE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.m_text = "payload";
        target.m_received.clear();
        target.m_answer = c.answer;
        target.m_accept = c.accept;
        log.clear();
        harness.Advance(1000);  // the press is no double click
        DragTo(over);
        // The case's own event has to be scripted after the path to the target and before the
        // press that plays the script.
        c.inside();
        harness.Press(Button::Left, At(m_wnd, 30, 30));
        // An event left over would be played into the next case's drag, and would show that this
        // drag ended too early.
        EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
        c.after();
        // Every case must end with no effect, which is what keeps the source from clearing its
        // text.
        EXPECT_EQ(source.m_effect, DWORD{DROPEFFECT_NONE});
        EXPECT_EQ(source.m_text, "payload");
        EXPECT_TRUE(target.m_received.empty());
        EXPECT_EQ(m_wnd.GetOnDragOver(), nullptr);
        EXPECT_EQ(m_wnd.GetDraggingItem(), nullptr);
        const CEventLog events = DragEvents("target");
        ASSERT_FALSE(events.empty());
        // The target is entered even when it answers no effect, so each case did reach it before
        // failing.
        EXPECT_EQ(events.front(), "OnDragEnter");
    }
}

TEST_F(ItemDragDropTest, ReleasingInsideTheStartRectangleDragsNothing) {
    // One pixel each way from the press at (30, 30) is too little to count as a drag, so the
    // release ends it before any target hears of it.
    harness.ScriptMoveTo(At(m_wnd, 31, 31));
    harness.ScriptRelease(Button::Left, At(m_wnd, 31, 31));
    harness.Press(Button::Left, At(m_wnd, 30, 30));
    // DROPEFFECT_NONE instead of the start value shows that OnDragDrop was called and came back.
    EXPECT_EQ(source.m_effect, DWORD{DROPEFFECT_NONE});
    EXPECT_EQ(source.m_text, "payload");
    EXPECT_TRUE(DragEvents("target").empty());
}

TEST_F(ItemDragDropTest, DropPointsOfAScaledWindowAreInBaseCoordinates) {
    CItemsTestPeer::SetScaleRates(m_wnd, true, 2.0, 2.0);
    DragTo(At(m_wnd, 260, 60));  // base (130, 30)
    harness.ScriptRelease(Button::Left, At(m_wnd, 260, 60));
    harness.Press(Button::Left, At(m_wnd, 60, 60));  // base (30, 30): the source
    CItemsTestPeer::SetScaleRates(m_wnd, false, 1.0, 1.0);
    EXPECT_EQ(target.m_received, "payload");
    // Client (260, 60) halves to base (130, 30), and less the target's origin (100, 10) that is
    // (30, 20), the same point as in the unscaled window.
    EXPECT_EQ(target.m_dropPoint, CPoint(30, 20));
}

}  // namespace
