// Drags started by an item with CItem::DoDragDrop, driven by injected input:
// the press handler asks for the drag, OnDragDrop fills the empty data source
// and runs the drag with the default drop source, and the data arrives at a
// drop target in the same or another host window. Esc, a refusing target and
// WM_CANCELMODE at the application's top-level window leave the source's data
// in place; a source destroyed during its own drag is not touched afterwards.
#include "support/DragTestSupport.h"
#include "core/CItemDefaultOleDropSource.h"
#include "messaging/CItemsMsg.h"

#include <functional>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Asks for a drag of its text when pressed; a move deletes the text.
class CDragStartItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    void OnLButtonDown(UINT flags, CPoint point) override {
        CRecordingItem::OnLButtonDown(flags, point);
        // The capture is taken on purpose, so that OnDragDrop can find out whether it was released
        // before the drag began.
        CaptureOn();
        // With m_post set this only posts the request, and the drag runs once the queue is read;
        // otherwise the whole drag runs inside this call. The record on the next line makes the
        // difference visible in the log.
        DoDragDrop(m_param, m_post);
        Record("handler returned");
    }
    DWORD OnDragDrop(int param, COleDataSource& source, DWORD allowedEffects,
                     COleDropSource* dropSource) override {
        Record(("OnDragDrop " + std::to_string(param)).c_str());
        m_allowed = allowedEffects;
        m_defaultDropSource = dynamic_cast<CItem::CDefaultOleDropSource*>(dropSource) != nullptr;
        m_capturedAtStart = IsCaptured();
        CacheDragText(source, m_text);
        // The base method runs the drag to its end, so the text has to be in the data source
        // before it is called.
        const DWORD effect = CItem::OnDragDrop(param, source, allowedEffects, dropSource);
        // A drop handler may have called Destroy on this item. The object itself still exists
        // then, so it can be asked, but m_effect and m_text stay as they were. An item whose
        // memory is deleted could not even ask.
        if (!IsCreated()) return effect;  // destroyed during its drag
        m_effect = effect;
        if (effect == DROPEFFECT_MOVE) m_text.clear();
        return effect;
    }
    int m_param = 7;
    bool m_post = true;
    std::string m_text = "payload";
    // No result of these drags equals this value, so finding it unchanged means the lines after
    // the drag were not reached.
    DWORD m_effect = 0xFFFF;
    DWORD m_allowed = 0;
    bool m_defaultDropSource = false;
    // It starts as true so that false can only come from OnDragDrop having run and found no
    // capture.
    bool m_capturedAtStart = true;
};

// Accepts (or refuses) drops and keeps the text that arrived.
class CDropItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint&) override { return m_answer; }
    DWORD OnDragOver(COleDataObject*, DWORD, const CPoint&) override {
        // The hook runs inside the drag loop before the target answers, which lets a test
        // interfere in mid-drag.
        if (m_onOver) m_onOver();
        return m_answer;
    }
    int OnDrop(COleDataObject* data, DWORD, const CPoint&) override {
        Record("OnDrop");
        // The hook comes before the text is read. A test that destroys or deletes the source here
        // thereby also checks that the data outlives the item it came from.
        if (m_onDrop) m_onDrop();
        return m_accept && ReadDragText(data, m_received) ? 1 : 0;
    }
    DWORD m_answer = DROPEFFECT_MOVE;
    bool m_accept = true;
    std::string m_received;
    std::function<void()> m_onOver, m_onDrop;
};

// window 1 at (30, 40): base ── source (10,10)-(60,60)
//                           └─ target (100,10)-(160,60)
// window 2 at (500, 40): base ── far target (10,10)-(60,60)
class ItemDragStartTest : public TwoWindowDragTest {
protected:
    void SetUp() override {
        TwoWindowDragTest::SetUp();
        CreateChildren(m_base, {&source, &target});
        CreateChildren(m_otherBase, {&farTarget});
        source.SetRect(CRect(10, 10, 60, 60));
        // The target is a direct child of the base item here, so its rectangle is already in the
        // base item's coordinates and no ancestor takes part in the drop.
        target.SetRect(CRect(100, 10, 160, 60));
        farTarget.SetRect(CRect(10, 10, 60, 60));
        target.SetDropTarget(true);
        farTarget.SetDropTarget(true);
        m_wnd.SetFocus();
        harness.PumpUntilIdle();
        log.clear();
    }

    // The press on the source; a posted drag runs when the queue is read.
    void PressSource() {
        harness.Press(Button::Left, At(m_wnd, 30, 30));
        // A posted drag starts only here, so a test must script the pointer before calling this
        // method. An immediate drag is already over when Press returns.
        harness.PumpUntilIdle();
    }

    // Declared before the items, which hold its address, so that it is constructed before them and
    // destroyed after them.
    CEventLog log;
    CDragStartItem source{"source", &log};
    CDropItem target{"target", &log}, farTarget{"far", &log};
};

TEST_F(ItemDragStartTest, APostedDragStartsAfterTheHandlerAndCarriesTheData) {
    DragTo(At(m_wnd, 130, 30));
    harness.ScriptRelease(Button::Left, At(m_wnd, 130, 30));
    PressSource();
    // The script must have been used up by the posted drag; events left would mean that it never
    // ran or ended early.
    EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
    const CEventLog expected{"source:OnLButtonDown", "source:handler returned", "source:OnDragDrop 7",
                             "target:OnDrop"};
    // Only the four expected entries are kept, so other events in between do no harm, while a
    // wrong order, a missing entry or a repeated one still makes the lists differ.
    CEventLog seen;
    for (const std::string& entry : log) {
        if (std::find(expected.begin(), expected.end(), entry) != expected.end()) seen.push_back(entry);
    }
    EXPECT_EQ(seen, expected);
    // The item names no effects when it asks for the drag, so this is the default set that
    // OnDragDrop is given.
    EXPECT_EQ(source.m_allowed, DWORD{DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK});
    EXPECT_TRUE(source.m_defaultDropSource);
    EXPECT_FALSE(source.m_capturedAtStart) << "the drag releases the item's capture first";
    EXPECT_EQ(target.m_received, "payload");
    EXPECT_EQ(source.m_effect, DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(source.m_text, "");
    EXPECT_EQ(m_wnd.GetDraggingItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ItemDragStartTest, AnImmediateDragRunsInsideTheHandler) {
    // The same press now has to run the drag before the handler goes on; the negative parameter
    // shows that the sign comes through unchanged.
    source.m_post = false;
    source.m_param = -3;
    DragTo(At(m_wnd, 130, 30));
    harness.ScriptRelease(Button::Left, At(m_wnd, 130, 30));
    PressSource();
    const auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry); };
    ASSERT_NE(at("source:OnDragDrop -3"), log.end());
    // Both entries must exist before their positions are compared. A missing second one would give
    // the end of the log, which lies behind every entry, and the comparison would pass for
    // nothing.
    ASSERT_NE(at("source:handler returned"), log.end());
    EXPECT_LT(at("source:OnDragDrop -3"), at("source:handler returned"));
    EXPECT_EQ(target.m_received, "payload");
}

TEST_F(ItemDragStartTest, ADragReachesAnItemOfAnotherHostWindow) {
    DragTo(At(m_other, 20, 20));
    harness.ScriptRelease(Button::Left, At(m_other, 20, 20));
    PressSource();
    EXPECT_EQ(farTarget.m_received, "payload");
    EXPECT_TRUE(target.m_received.empty());
    EXPECT_EQ(source.m_text, "");
}

TEST_F(ItemDragStartTest, CancelledOrRefusedDropsLeaveTheSourcesDataInPlace) {
    const POINT over = At(m_wnd, 130, 30);
    const struct {
        const char* name;
        std::function<void()> inside, after;
        DWORD answer;
        bool accept;
    } cases[] = {
        {"Esc cancels", [&] { harness.ScriptKey(VK_ESCAPE, 0, 10); },
         [&] { harness.Release(Button::Left, over); }, DROPEFFECT_MOVE, true},
        {"the target refuses on drop", [&] { harness.ScriptRelease(Button::Left, over, 10); }, [] {},
         DROPEFFECT_MOVE, false},
        {"the target answers no effect", [&] { harness.ScriptRelease(Button::Left, over, 10); }, [] {},
         DROPEFFECT_NONE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.m_text = "payload";
        // Reset for each case, so that DROPEFFECT_NONE below is the result of this case's drag and
        // not of the one before.
        source.m_effect = 0xFFFF;
        target.m_received.clear();
        target.m_answer = c.answer;
        target.m_accept = c.accept;
        harness.Advance(1000);  // the press is no double click
        DragTo(over);
        c.inside();
        PressSource();
        EXPECT_EQ(harness.ScriptedEventsLeft(), 0u);
        // After Esc the left button is still down and is released here; the other two cases
        // released it within their script and have nothing to do.
        c.after();
        EXPECT_EQ(source.m_effect, DWORD{DROPEFFECT_NONE});
        EXPECT_EQ(source.m_text, "payload");
        EXPECT_TRUE(target.m_received.empty());
        EXPECT_EQ(m_wnd.GetDraggingItem(), nullptr);
    }
}

TEST_F(ItemDragStartTest, TheDragStartMessageDoesNotReachTheModules) {
    CRecordingModule::Attach(&source, "module", &log);
    // The button goes up where it went down, so no real drag develops; the posted request is still
    // delivered, and that is all this test needs.
    harness.ScriptRelease(Button::Left, At(m_wnd, 30, 30));
    PressSource();
    // The request travels as a posted message, and the module's notification hook must not see it,
    // although the item's OnDragDrop does run.
    EXPECT_EQ(std::count(log.begin(), log.end(), "module:OnNotifyMessage"), 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "source:OnDragDrop 7"), log.end());
}

TEST_F(ItemDragStartTest, ASourceDestroyedByTheDropIsNotTouchedAfterwards) {
    // The source goes away while its own OnDragDrop is still on the stack, waiting for the drag to
    // return.
    target.m_onDrop = [&] { source.Destroy(); };
    DragTo(At(m_wnd, 130, 30));
    harness.ScriptRelease(Button::Left, At(m_wnd, 130, 30));
    PressSource();
    EXPECT_EQ(target.m_received, "payload");
    EXPECT_FALSE(source.IsCreated());
    // The value is still the start value because OnDragDrop left early at its IsCreated check.
    EXPECT_EQ(source.m_effect, DWORD{0xFFFF}) << "the dead source did not go on";
    EXPECT_EQ(m_wnd.GetDraggingItem(), nullptr);
    // The window is free for the next drag.
    ASSERT_TRUE(source.Create(&m_base));
    // The item was created anew after Destroy, so it is given its rectangle again before it can be
    // pressed.
    source.SetRect(CRect(10, 10, 60, 60));
    // Without this the second drop would destroy the source again.
    target.m_onDrop = nullptr;
    target.m_received.clear();
    source.m_text = "second";
    harness.Advance(1000);
    DragTo(At(m_wnd, 130, 30));
    harness.ScriptRelease(Button::Left, At(m_wnd, 130, 30));
    PressSource();
    EXPECT_EQ(target.m_received, "second");
}

// Offers its text and does not touch itself once the drag has returned.
class CDeletableSource : public CItem {
public:
    // The drag is posted, so this handler has returned before the item can be deleted; only
    // OnDragDrop is still running then.
    void OnLButtonDown(UINT, CPoint) override { DoDragDrop(0, true); }
    DWORD OnDragDrop(int param, COleDataSource& source, DWORD allowedEffects,
                     COleDropSource* dropSource) override {
        // Eight bytes hold the seven letters of the text and its closing zero. The block is
        // movable, as OLE expects of memory passed in a data object.
        HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, 8);
        std::memcpy(::GlobalLock(data), "deleted", 8);
        ::GlobalUnlock(data);
        // The data source takes over the memory, so it is not freed here.
        source.CacheGlobalData(DragTextFormat(), data);
        // The result is returned straight on. After this call the object may no longer exist, so
        // no member may be read or written.
        return CItem::OnDragDrop(param, source, allowedEffects, dropSource);
    }
};

TEST_F(ItemDragStartTest, ASourceDeletedByTheDropIsNotTouchedAfterwards) {
    // It lives on the heap because the drop handler deletes it in mid-drag; nothing may use the
    // pointer after the drop.
    auto* doomed = new CDeletableSource;
    ASSERT_TRUE(doomed->Create(&m_base));
    doomed->SetRect(CRect(10, 70, 60, 120));
    // Put on top so that the press at (30, 90), inside its rectangle (10, 70)-(60, 120), reaches
    // this item.
    doomed->SetZOrderTop();
    target.m_onDrop = [&] { delete doomed; };
    // The path starts at the press point, moves 10 to the right to get the drag going, and then
    // crosses to the target.
    harness.ScriptMoveTo(At(m_wnd, 30, 90), 10);
    harness.ScriptMoveTo(At(m_wnd, 40, 90), 10);
    harness.ScriptMoveTo(At(m_wnd, 130, 30), 10);
    harness.ScriptMoveTo(At(m_wnd, 130, 30), 10);
    harness.ScriptRelease(Button::Left, At(m_wnd, 130, 30));
    harness.Press(Button::Left, At(m_wnd, 30, 90));
    harness.PumpUntilIdle();
    EXPECT_EQ(target.m_received, "deleted");
    // The window must have let go of its pointer to the deleted item, or a later use of it would
    // reach freed memory.
    EXPECT_EQ(m_wnd.GetDraggingItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ItemDragStartTest, CancelModeAtTheTopLevelOwnerCancelsTheDrag) {
    // A frame with the host window as its child: the frame is what a dialog
    // or a system menu tells to cancel its modes.
    CItemsWnd frame;
    frame.Create(nullptr, CRect(30, 320, 430, 620), WS_POPUP | WS_VISIBLE, 0);
    CItemsWnd inner;
    inner.Create(frame.GetSafeHwnd(), CRect(0, 0, 400, 300), WS_CHILD | WS_VISIBLE, 0);
    CItem innerBase;
    ASSERT_TRUE(innerBase.Create(&inner));
    innerBase.SetRect(CRect(0, 0, 400, 300));
    CDragStartItem innerSource{"inner source", &log};
    CDropItem innerTarget{"inner target", &log};
    CreateChildren(innerBase, {&innerSource, &innerTarget});
    innerSource.SetRect(CRect(10, 10, 60, 60));
    innerTarget.SetRect(CRect(100, 10, 160, 60));
    innerTarget.SetDropTarget(true);
    bool sent = false;
    innerTarget.m_onOver = [&] {
        // OnDragOver can come many times, so the message goes out once. The flag is set before the
        // send, as SendMessage runs the frame's handling within this call and the hook could be
        // entered again.
        if (sent) return;
        sent = true;
        ::SendMessageW(frame.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    };
    harness.PumpUntilIdle();
    const POINT over = At(inner, 130, 30);
    harness.ScriptMoveTo(At(inner, 30, 30), 10);
    harness.ScriptMoveTo(At(inner, 40, 30), 10);
    harness.ScriptMoveTo(over, 10);
    harness.ScriptMoveTo(over, 10);
    harness.ScriptMoveTo(At(inner, 131, 30), 10);
    // The release over an accepting target would end in a move if the cancel had been missed; no
    // effect and an untouched text below therefore prove the cancel.
    harness.ScriptRelease(Button::Left, over, 10);
    harness.Press(Button::Left, At(inner, 30, 30));
    harness.PumpUntilIdle();
    EXPECT_TRUE(sent);
    EXPECT_EQ(innerSource.m_effect, DWORD{DROPEFFECT_NONE});
    EXPECT_EQ(innerSource.m_text, "payload");
    EXPECT_TRUE(innerTarget.m_received.empty());
    EXPECT_EQ(inner.GetDraggingItem(), nullptr);
    harness.Release(Button::Left, over);

    // The drop source itself: it watches the frame, and only the frame's
    // cancel turns its answer (the loss of the capture alone ends a drag too).
    CItem::CDefaultOleDropSource dropSource(&innerSource);
    // The innermost window with the items is inner, yet the one watched is its top-level frame.
    EXPECT_EQ(dropSource.GetHookWindow(), frame.GetSafeHwnd());
    dropSource.m_dwButtonDrop = MK_LBUTTON;  // as the start of a left-button drag sets them
    dropSource.m_dwButtonCancel = MK_RBUTTON;
    // With the left button held and no Esc the drag goes on. The same arguments are used in the
    // following calls, so a changed answer can only come from the messages in between.
    EXPECT_EQ(dropSource.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    ::SendMessageW(inner.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    // A cancel sent to the child window alone is not heard by the drop source.
    EXPECT_EQ(dropSource.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    ::SendMessageW(frame.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(dropSource.IsCancelled());
    EXPECT_EQ(dropSource.QueryContinueDrag(FALSE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    // Here the item's host window is itself top-level, unlike inner.
    CItem::CDefaultOleDropSource ownerless(&source);
    EXPECT_EQ(ownerless.GetHookWindow(), HWND{nullptr}) << "a top-level host window has no owner to watch";
    // Taken down from the inside out: the items first, then the window they live in, then its
    // frame.
    innerBase.Destroy();
    inner.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
