// Item properties: visibility and the drawn flag, enabling and the
// enabled-inherited flag, focus, mouse modes, the visual state and its text,
// colour depth, the switches, cursor, hover and capture.
#include "support/ItemTestSupport.h"

#include "core/CItemsLocalModules.h"

#include <algorithm>
#include <thread>

namespace {

using ItemPropertiesTest = ItemWindowTest;

HICON FakeCursor(int n) {
    return reinterpret_cast<HICON>(static_cast<UINT_PTR>(0x2000 + n));
}

// parent ── child ── grandchild, and parent ── hiddenChild ── underHidden
class InheritanceTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&parent});
        CreateChildren(parent, {&child, &hiddenChild});
        CreateChildren(child, {&grandchild});
        CreateChildren(hiddenChild, {&underHidden});
        hiddenChild.SetVisible(false);
        hiddenChild.SetEnable(false);
        log.clear();
    }

    CEventLog log;
    CRecordingItem parent{"parent", &log}, child{"child", &log}, grandchild{"grandchild", &log},
        hiddenChild{"hiddenChild", &log}, underHidden{"underHidden", &log};
};

TEST_F(InheritanceTest, HidingTheParentUndrawsTheDrawnDescendantsAndShowingRestoresThem) {
    parent.SetVisible(false);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnDrawableChanged", "child:OnDrawableChanged",
                                             "grandchild:OnDrawableChanged", "parent:OnShowItem"}));
    for (CItem* item : {&parent, &child, &grandchild, &hiddenChild, &underHidden})
        EXPECT_FALSE(item->IsDrawn());
    log.clear();

    parent.SetVisible(true);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnDrawableChanged", "child:OnDrawableChanged",
                                             "grandchild:OnDrawableChanged", "parent:OnShowItem"}));
    EXPECT_TRUE(grandchild.IsDrawn());
    EXPECT_FALSE(hiddenChild.IsDrawn());
    EXPECT_FALSE(underHidden.IsDrawn());
    EXPECT_TRUE(underHidden.IsVisible());
    log.clear();
    parent.SetVisible(true);
    EXPECT_TRUE(log.empty()) << "unchanged: nothing sent";
}

TEST_F(InheritanceTest, DisablingTheParentSpreadsDownAndStopsWhereNothingChanges) {
    parent.SetEnable(false);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnChangeEnabledInherit", "child:OnChangeEnabledInherit",
                                             "grandchild:OnChangeEnabledInherit"}));
    for (CItem* item : {&parent, &child, &grandchild, &hiddenChild, &underHidden})
        EXPECT_FALSE(item->IsEnabledInherit());
    EXPECT_TRUE(child.IsEnabled());
    log.clear();
    parent.SetEnable(true);
    EXPECT_TRUE(grandchild.IsEnabledInherit());
    EXPECT_FALSE(underHidden.IsEnabledInherit());
}

TEST_F(InheritanceTest, DisablingOrHidingReleasesTheCaptureOfADescendant) {
    const struct {
        const char* name;
        std::function<void(CItem&)> change;
    } cases[] = {
        {"disable", [](CItem& item) { item.SetEnable(false); }},
        {"hide", [](CItem& item) { item.SetVisible(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grandchild.CaptureOn();
        ASSERT_TRUE(grandchild.IsCaptured());
        log.clear();
        c.change(parent);
        EXPECT_FALSE(grandchild.IsCaptured());
        EXPECT_EQ(m_wnd.GetCapturedItem(), nullptr);
        EXPECT_EQ(std::count(log.begin(), log.end(), "grandchild:OnCaptureChanged"), 1);
        parent.SetEnable(true);
        parent.SetVisible(true);
    }
}

TEST_F(InheritanceTest, ChangingTheDrawnOrEnabledFlagForgetsThatTheMouseWasThere) {
    CItemsTestPeer::SetOnMouseItem(m_wnd, &child);
    ASSERT_TRUE(CItemsTestPeer::IsBeenUnderMouse(child));
    parent.SetEnable(false);
    EXPECT_FALSE(CItemsTestPeer::IsBeenUnderMouse(child));
    CItemsTestPeer::SetOnMouseItem(m_wnd, &child);
    parent.SetVisible(false);
    EXPECT_FALSE(CItemsTestPeer::IsBeenUnderMouse(child));
}

TEST_F(ItemPropertiesTest, FocusGoesToTheNearestItemWithTheFocusRight) {
    CEventLog log;
    CRecordingItem holder("holder", &log), part("part", &log), other("other", &log);
    CreateChildren(m_base, {&holder, &other});
    CreateChildren(holder, {&part});
    EXPECT_FALSE(part.SetFocus()) << "nobody has the focus right";
    holder.SetFocusRight(true);
    other.SetFocusRight(true);
    log.clear();

    EXPECT_TRUE(part.SetFocus());
    EXPECT_EQ(m_wnd.GetFocusItem(), &holder);
    EXPECT_TRUE(part.IsFocusedInherit());
    EXPECT_TRUE(holder.IsFocusedInherit());
    EXPECT_FALSE(other.IsFocusedInherit());
    EXPECT_EQ(part.GetFocusItem(), &holder);

    EXPECT_TRUE(other.SetFocus());
    EXPECT_EQ(log, (std::vector<std::string>{"holder:OnSetFocus", "holder:OnKillFocus", "other:OnSetFocus"}));
    EXPECT_EQ(m_wnd.GetFocusItemSave(), nullptr);
    CItemsTestPeer::SetFocusItem(m_wnd, nullptr);
    EXPECT_EQ(m_wnd.GetFocusItemSave(), &other) << "cleared focus is remembered";

    CItem detached;
    detached.SetFocusRight(true);
    EXPECT_FALSE(detached.SetFocus());
    EXPECT_EQ(detached.GetFocusItem(), nullptr);
    EXPECT_FALSE(detached.IsFocusedInherit());
}

TEST_F(ItemPropertiesTest, ButtonPressMovesTheFocusAndOnlyTheLeftOneCaptures) {
    const struct {
        const char* name;
        std::function<void(CItem&)> press;
        bool captures;
    } cases[] = {
        {"left", [](CItem& item) { CItemsTestPeer::LButtonDown(item); }, true},
        {"right", [](CItem& item) { CItemsTestPeer::RButtonDown(item); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItem holder, part;
        CreateChildren(m_base, {&holder});
        CreateChildren(holder, {&part});
        holder.SetFocusRight(true);
        part.SetLButtonDownMouseCapture(true);
        c.press(part);
        EXPECT_EQ(m_wnd.GetFocusItem(), &holder);
        EXPECT_EQ(part.IsCaptured(), c.captures);
        CItemsTestPeer::LButtonUp(part);
        EXPECT_FALSE(part.IsCaptured()) << "the release ends the capture";
    }
}

TEST_F(ItemPropertiesTest, UserEventingIsSetDuringHandlersAndRestoredAfter) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CreateChildren(m_base, {&item});
    std::vector<bool> during;
    item.m_action = [&](const std::string& event) {
        if (event == "OnLButtonDown" || event == "OnKeyDown") during.push_back(item.IsUserEventing());
        if (event == "OnMouseMove") during.push_back(item.IsUserEventing());
    };
    CItemsTestPeer::LButtonDown(item);
    EXPECT_FALSE(item.IsUserEventing());
    CItemsTestPeer::KeyDown(item);
    EXPECT_FALSE(item.IsUserEventing());
    CItemsTestPeer::MouseMove(item);
    EXPECT_EQ(during, (std::vector<bool>{true, true, false}));

    // A nested handler leaves the flag set until the outermost one ends.
    std::vector<bool> nested;
    item.m_action = [&](const std::string& event) {
        if (event != "OnLButtonDown") return;
        item.m_action = nullptr;
        CItemsTestPeer::KeyDown(item);
        nested.push_back(item.IsUserEventing());
    };
    CItemsTestPeer::LButtonDown(item);
    EXPECT_EQ(nested, std::vector<bool>{true});
    EXPECT_FALSE(item.IsUserEventing());
}

TEST_F(ItemPropertiesTest, KeysSpreadToPartsThenClimbToAncestors) {
    // focus ── part1, part2 (no focus right), focusable (focus right)
    class CKeyItem : public CRecordingItem {
    public:
        using CRecordingItem::CRecordingItem;
        bool OnKeyDown(UINT, UINT, UINT) override {
            Record("OnKeyDown");
            return m_takes;
        }
        bool OnChildKeyDownNotify(UINT, UINT, UINT) override {
            Record("OnChildKeyDownNotify");
            return m_takes;
        }
        bool m_takes = false;
    };
    const struct {
        const char* name;
        bool part1Takes, part2Takes, focusTakes, holderTakes;
        bool handled;
        std::vector<std::string> heard;
    } cases[] = {
        {"nobody",
         false,
         false,
         false,
         false,
         false,
         {"focus:OnKeyDown", "part1:OnKeyDown", "part2:OnKeyDown", "holder:OnChildKeyDownNotify",
          "top:OnChildKeyDownNotify"}},
        {"focus item", false, false, true, false, true, {"focus:OnKeyDown"}},
        {"both parts",
         true,
         true,
         false,
         false,
         true,
         {"focus:OnKeyDown", "part1:OnKeyDown", "part2:OnKeyDown"}},
        {"an ancestor",
         false,
         false,
         false,
         true,
         true,
         {"focus:OnKeyDown", "part1:OnKeyDown", "part2:OnKeyDown", "holder:OnChildKeyDownNotify"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEventLog log;
        CKeyItem top("top", &log), holder("holder", &log), focus("focus", &log), part1("part1", &log),
            part2("part2", &log), focusable("focusable", &log);
        CreateChildren(m_base, {&top});
        CreateChildren(top, {&holder});
        CreateChildren(holder, {&focus});
        CreateChildren(focus, {&part1, &part2, &focusable});
        focusable.SetFocusRight(true);
        part1.m_takes = c.part1Takes;
        part2.m_takes = c.part2Takes;
        focus.m_takes = c.focusTakes;
        holder.m_takes = c.holderTakes;
        log.clear();
        EXPECT_EQ(CItemsTestPeer::KeyDown(focus), c.handled);
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(ItemPropertiesTest, WheelGoesToTheFirstPartThatTakesIt) {
    class CWheelItem : public CItem {
    public:
        bool OnMouseWheel(UINT, short, CPoint) override {
            ++m_asked;
            return m_takes;
        }
        using CItem::OnMouseWheel;
        bool m_takes = false;
        int m_asked = 0;
    };
    CWheelItem focus, first, second, focusable;
    CreateChildren(m_base, {&focus});
    CreateChildren(focus, {&focusable, &first, &second});
    focusable.SetFocusRight(true);
    focusable.m_takes = true;
    first.m_takes = true;
    second.m_takes = true;
    EXPECT_TRUE(CItemsTestPeer::MouseWheel(focus));
    EXPECT_EQ(focus.m_asked, 1);
    EXPECT_EQ(focusable.m_asked, 0);
    EXPECT_EQ(first.m_asked, 1);
    EXPECT_EQ(second.m_asked, 0);
}

TEST_F(ItemPropertiesTest, AcceptMouseModes) {
    CItem item;
    const struct {
        CItem::enumACCEPTMOUSE mode;
        bool acceptsEvent;
    } cases[] = {
        {CItem::ACCEPTMOUSE_INHERIT, true},
        {CItem::ACCEPTMOUSE_REJECT, false},
        {CItem::ACCEPTMOUSE_ACCEPT, true},
        {CItem::ACCEPTMOUSE_THROUGH, false},
    };
    for (const auto& c : cases) {
        item.SetAcceptMouse(c.mode);
        EXPECT_EQ(item.GetAcceptMouse(), c.mode);
        EXPECT_EQ(item.IsAcceptMouseEvent(), c.acceptsEvent);
    }
    item.SetAcceptMouseEvent(true);
    EXPECT_EQ(item.GetAcceptMouse(), CItem::ACCEPTMOUSE_INHERIT);
    item.SetAcceptMouseEvent(false);
    EXPECT_EQ(item.GetAcceptMouse(), CItem::ACCEPTMOUSE_REJECT);
    const DWORD others = CItemsTestPeer::Flags(item) & ~(3u << 5);
    item.SetAcceptMouse(CItem::ACCEPTMOUSE_THROUGH);
    EXPECT_EQ(CItemsTestPeer::Flags(item) & ~(3u << 5), others) << "no other bit moves";
}

TEST_F(ItemPropertiesTest, VisualStateFromTheWindowsReferences) {
    CItem item;
    CreateChildren(m_base, {&item});
    const struct {
        const char* name;
        bool disabled, dragging, captured, underMouse, hotOutExists, beenUnderMouse;
        CItem::enumSTATE state;
        const wchar_t* text;
    } cases[] = {
        {"normal", false, false, false, false, false, false, CItem::STATE_NORMAL, L"Normal"},
        {"hot", false, false, false, true, false, false, CItem::STATE_HOT, L"Hot"},
        {"pushed", false, false, true, true, false, false, CItem::STATE_PUSHED, L"Pushed"},
        {"pressed, mouse gone", false, false, true, false, false, false, CItem::STATE_NORMAL, L"Normal"},
        {"pressed, mouse gone, hot-out", false, false, true, false, true, true, CItem::STATE_HOTOUT,
         L"HotOut"},
        {"hot-out without having been under the mouse", false, false, false, false, true, false,
         CItem::STATE_NORMAL, L"Normal"},
        {"dragging", false, true, true, true, false, false, CItem::STATE_DRAGGING, L"Dragging"},
        {"disabled", true, true, true, true, false, false, CItem::STATE_DISABLED, L"Disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: a change of the enabled-inherited flag clears
        // "has been under the mouse"; finding the item under the mouse sets it.
        item.SetEnable(false);
        item.SetEnable(true);
        CItemsTestPeer::SetCaptureItem(m_wnd, nullptr);
        CItemsTestPeer::SetOnMouseItem(m_wnd, c.beenUnderMouse ? &item : nullptr);
        CItemsTestPeer::SetOnMouseItem(m_wnd, c.underMouse ? &item : nullptr);
        CItemsTestPeer::SetDraggingItem(m_wnd, c.dragging ? &item : nullptr);
        if (c.captured) CItemsTestPeer::SetCaptureItem(m_wnd, &item);
        item.SetItemStateHotOutExist(c.hotOutExists);
        if (c.disabled) item.SetEnable(false);
        EXPECT_EQ(item.GetItemState(), c.state);
        EXPECT_EQ(item.GetItemStateText(), CString(c.text));
    }
    CItemsTestPeer::SetDraggingItem(m_wnd, nullptr);
}

TEST(ItemStateText, TableAndDefault) {
    const struct {
        int state;
        const wchar_t* text;
    } cases[] = {{0, L"Normal"},   {1, L"HotOut"},   {2, L"Hot"}, {3, L"Pushed"},
                 {4, L"Disabled"}, {5, L"Dragging"}, {6, L""},    {-1, L""}};
    for (const auto& c : cases)
        EXPECT_EQ(CItem::ItemState2Text(static_cast<CItem::enumSTATE>(c.state)), CString(c.text)) << c.state;
    EXPECT_EQ(CItem::GetItemStateDefaultText(), CString(L"Normal"));
}

TEST_F(ItemPropertiesTest, ColorDepthIsClampedInheritedAndNotifiedOnce) {
    CEventLog log;
    CItem parent;
    CRecordingItem child("child", &log);
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child});
    const struct {
        int parentDepth, childDepth;
        int own, inherited;
        float fraction;
    } cases[] = {
        {-1, -1, -1, 128, 1.0f}, {64, -1, -1, 64, 0.5f}, {64, 32, 32, 32, 0.25f},  {64, 200, 128, 128, 1.0f},
        {64, -7, -1, 64, 0.5f},  {0, -1, -1, 0, 0.0f},   {500, -1, -1, 128, 1.0f},
    };
    for (const auto& c : cases) {
        parent.SetColorDepth(c.parentDepth, false);
        child.SetColorDepth(c.childDepth, false);
        EXPECT_EQ(child.GetColorDepthOwn(), c.own) << c.childDepth;
        EXPECT_EQ(child.GetColorDepth(), c.inherited);
        EXPECT_FLOAT_EQ(child.GetColorDepth_f(), c.fraction);
    }
    EXPECT_EQ(CItem::GetColorDepthMax(), 128);
    child.SetColorDepth(10, false);
    log.clear();
    child.SetColorDepth(10, true);
    child.SetColorDepth(-20, true);
    child.SetColorDepth(-1, true);
    EXPECT_EQ(log, std::vector<std::string>{"child:OnColorDepthChanged"});
}

TEST_F(ItemPropertiesTest, ColorDepthInvalidatesOnlyWhenAskedTo) {
    CItem item;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(10, 10, 20, 20));
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.SetColorDepth(64, false);
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0);
    item.SetColorDepth(32, true);
    ASSERT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    EXPECT_EQ(m_wnd.GetRenewalRects()[0], CRect(10, 10, 20, 20));
}

TEST_F(ItemPropertiesTest, AnimationSwitchInheritsFromTheNearestItemThatSetsIt) {
    CItem parent, child, grandchild;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child});
    CreateChildren(child, {&grandchild});
    EXPECT_TRUE(grandchild.IsAnimationEnable());
    m_base.SetAnimationEnable(true, false);
    EXPECT_FALSE(grandchild.IsAnimationEnable());
    child.SetAnimationEnable(true, true);
    EXPECT_TRUE(grandchild.IsAnimationEnable());
    EXPECT_FALSE(parent.IsAnimationEnable());
    bool own = false, enable = false;
    child.GetAnimationEnableOwn(own, enable);
    EXPECT_TRUE(own);
    EXPECT_TRUE(enable);
    child.SetAnimationEnable(false, true);
    EXPECT_FALSE(grandchild.IsAnimationEnable()) << "inherits again";
}

TEST_F(ItemPropertiesTest, SwitchesNotifyOrInvalidateOnlyOnChange) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(0, 0, 10, 10));
    log.clear();
    EXPECT_TRUE(item.IsMoveEnable());
    item.SetMoveEnable(true);
    item.SetMoveEnable(false);
    item.SetMoveEnable(false);
    EXPECT_EQ(log, std::vector<std::string>{"item:OnChangedMoveEnable"});

    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.SetDefaultDrawEnable(item.IsDefaultDrawEnable());
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0);
    item.SetDefaultDrawEnable(!item.IsDefaultDrawEnable());
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.SetAlwaysTransparent(true);
    EXPECT_TRUE(item.IsAlwaysTransparent());
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0);
}

TEST_F(ItemPropertiesTest, DefaultDrawDefaultIsPerThread) {
    const bool before = CItem::GetDefaultDefaultDrawEnable();
    EXPECT_TRUE(before);
    CItem::SetDefaultDefaultDrawEnable(false);
    CItem off;
    EXPECT_FALSE(off.IsDefaultDrawEnable());
    bool otherThread = false;
    std::thread([&] { otherThread = CItem().IsDefaultDrawEnable(); }).join();
    EXPECT_TRUE(otherThread);
    CItem::SetDefaultDefaultDrawEnable(true);
    CItem on;
    EXPECT_TRUE(on.IsDefaultDrawEnable());
}

TEST_F(ItemPropertiesTest, CursorModuleAnswersAndLeavesWithTheCursor) {
    CItem item;
    CreateChildren(m_base, {&item});
    EXPECT_EQ(item.OnGetMouseCursor(), nullptr);
    item.SetCursor(FakeCursor(1));
    EXPECT_EQ(item.OnGetMouseCursor(), FakeCursor(1));
    item.SetCursor(FakeCursor(2));
    EXPECT_EQ(item.OnGetMouseCursor(), FakeCursor(2));
    CTypedPtrArray<CPtrArray, CItemHookModule*> modules;
    item.GetHookModuleAll(&modules);
    EXPECT_EQ(modules.GetSize(), 1) << "one cursor module";
    item.ReleaseCursor();
    EXPECT_EQ(item.OnGetMouseCursor(), nullptr);
    item.GetHookModuleAll(&modules);
    EXPECT_EQ(modules.GetSize(), 0);
    item.ReleaseCursor();
}

TEST_F(ItemPropertiesTest, HoverTimeLivesInAModuleThatRepeatsTheHover) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CreateChildren(m_base, {&item});
    EXPECT_EQ(item.GetMouseHover(), 0u);
    item.SetMouseHover(500);
    EXPECT_EQ(item.GetMouseHover(), 500u);
    item.SetMouseHover(300);
    EXPECT_EQ(item.GetMouseHover(), 300u);
    CItemsTestPeer::SetOnMouseItem(m_wnd, &item);
    log.clear();
    CItemsTestPeer::DeliverMouseHover(m_wnd);
    CItemsTestPeer::DeliverMouseHover(m_wnd);
    EXPECT_EQ(log, (std::vector<std::string>{"item:OnMouseHover", "item:OnMouseHover"}));
    item.SetMouseHover(0);
    EXPECT_EQ(item.GetMouseHover(), 0u);
    EXPECT_EQ(item.FindHookModule<CItemsLocalModules::CIIMouseHover>(), nullptr);
    log.clear();
    CItemsTestPeer::DeliverMouseHover(m_wnd);
    EXPECT_TRUE(log.empty());
}

TEST_F(ItemPropertiesTest, HoverHandlerThatDropsTheHoverModuleEndsTheRepetition) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CreateChildren(m_base, {&item});
    item.SetMouseHover(500);
    CItemsTestPeer::SetOnMouseItem(m_wnd, &item);
    item.m_action = [&](const std::string& event) {
        if (event == "OnMouseHover") item.SetMouseHover(0);
    };
    CItemsTestPeer::DeliverMouseHover(m_wnd);
    EXPECT_EQ(item.GetMouseHover(), 0u);
}

TEST_F(ItemPropertiesTest, CaptureOnAndOffTellTheItemOnce) {
    CEventLog log;
    CRecordingItem first("first", &log), second("second", &log);
    CreateChildren(m_base, {&first, &second});
    log.clear();
    first.CaptureOn();
    first.CaptureOn();
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_EQ(second.GetCapturedItem(), &first);
    EXPECT_EQ(::GetCapture(), m_wnd.GetSafeHwnd());
    second.CaptureOn();
    second.CaptureOff();
    second.CaptureOff();
    EXPECT_EQ(log, (std::vector<std::string>{"first:OnCaptureChanged", "second:OnCaptureChanged"}));
    EXPECT_EQ(m_wnd.GetCapturedItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    CItem detached;
    detached.CaptureOn();
    EXPECT_FALSE(detached.IsCaptured());
    EXPECT_EQ(detached.GetCapturedItem(), nullptr);
}

}  // namespace
