// Keyboard and focus of the host window, driven by injected keys and native
// focus changes: keys to the focus item and then up its parents, the event
// hooks after every key, the focus item kept across the native window's loss
// and return of the keyboard focus, and hook lists changed during a walk.
#include "support/ItemTestSupport.h"

#include <algorithm>

namespace {

// An item that takes keys, or its children's keys, when told to.
class CKeyItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    // The base call is there for the log; m_takeKey alone decides the answer, and false sends the
    // key on to the parents.
    bool OnKeyDown(UINT nChar, UINT repeat, UINT flags) override {
        CRecordingItem::OnKeyDown(nChar, repeat, flags);
        return m_takeKey;
    }
    bool OnChildKeyDownNotify(UINT nChar, UINT repeat, UINT flags) override {
        CRecordingItem::OnChildKeyDownNotify(nChar, repeat, flags);
        return m_takeChildKey;
    }
    bool m_takeKey = false;
    bool m_takeChildKey = false;
};

class CKeyHook : public CItemsWnd::CItemEventHook {
public:
    CKeyHook(std::string tag, CEventLog* log) : m_tag(std::move(tag)), m_log(log) {}
    void OnAfterKeyDown(UINT nChar, UINT, UINT, bool processed) override {
        // Logged before the action runs, since the action may delete the hook. The entry carries
        // the key code and the outcome, as in hook:OnAfterKeyDown:65:used for an 'A' that an item
        // took.
        m_log->push_back(m_tag + ":OnAfterKeyDown:" + std::to_string(nChar) +
                         (processed ? ":used" : ":unused"));
        // A copy: the action may delete this hook, and with it m_action.
        if (const auto action = m_action) action();
    }
    std::function<void()> m_action;

private:
    std::string m_tag;
    CEventLog* m_log;
};

// base ── grand ── parent ── focus
class KeyboardTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // Injected keys go to the window with the native focus, so this one needs it before a test
        // sends any.
        ShowAndFocusWindow();
        CreateChildren(m_base, {&grand, &other});
        CreateChildren(grand, {&parent});
        CreateChildren(parent, {&focus});
        for (CKeyItem* item : {&grand, &parent, &focus, &other}) {
            item->SetRect(CRect(0, 0, 100, 100));
            // All four may take the focus, but none is given it here: a test that needs a focus
            // item sets it itself.
            item->SetFocusRight(true);
        }
        log.clear();
    }

    CEventLog FocusEvents() const {
        CEventLog kept;
        for (const std::string& entry : log) {
            // The match is case-sensitive: the capital F finds OnSetFocus and OnKillFocus but not
            // the item named focus, whose key events stay out.
            if (entry.find("Focus") != std::string::npos) kept.push_back(entry);
        }
        return kept;
    }

    CEventLog Keys() const {
        CEventLog kept;
        for (const std::string& entry : log) {
            if (entry.find("Key") != std::string::npos) kept.push_back(entry);
        }
        return kept;
    }

    CEventLog log;
    CKeyItem grand{"grand", &log}, parent{"parent", &log}, focus{"focus", &log}, other{"other", &log};
};

TEST_F(KeyboardTest, KeysGoToTheFocusItemThenUpItsParentsAndThenToTheHooks) {
    CKeyHook hook("hook", &log);
    hook.Regist(&m_wnd);
    // In the second row grand would take the key too; it is missing from the expected events
    // because the walk ends at the first item that answers true. The hook comes last in each row,
    // whatever the items did.
    const struct {
        const char* name;
        bool focusTakes, parentTakes, grandTakes;
        CEventLog expected;
    } cases[] = {
        {"the focus item uses it", true, false, false, {"focus:OnKeyDown", "hook:OnAfterKeyDown:65:used"}},
        {"the parent uses it",
         false,
         true,
         true,
         {"focus:OnKeyDown", "parent:OnChildKeyDownNotify", "hook:OnAfterKeyDown:65:used"}},
        {"the grandparent uses it",
         false,
         false,
         true,
         {"focus:OnKeyDown", "parent:OnChildKeyDownNotify", "grand:OnChildKeyDownNotify",
          "hook:OnAfterKeyDown:65:used"}},
        {"nobody uses it",
         false,
         false,
         false,
         {"focus:OnKeyDown", "parent:OnChildKeyDownNotify", "grand:OnChildKeyDownNotify",
          "hook:OnAfterKeyDown:65:unused"}},
    };
    focus.SetFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focus.m_takeKey = c.focusTakes;
        parent.m_takeChildKey = c.parentTakes;
        grand.m_takeChildKey = c.grandTakes;
        log.clear();
        harness.Key('A');
        EXPECT_EQ(Keys(), c.expected);
    }
}

TEST_F(KeyboardTest, WithoutAFocusItemOnlyTheHooksHearTheKey) {
    CKeyHook first("first", &log), second("second", &log);
    first.Regist(&m_wnd);
    second.Regist(&m_wnd);
    harness.Key('B');
    EXPECT_EQ(Keys(), (CEventLog{"second:OnAfterKeyDown:66:unused", "first:OnAfterKeyDown:66:unused"}))
        << "the last registered hook first";
}

TEST_F(KeyboardTest, SwitchingTheFocusKillsTheOldItemsFocusFirst) {
    focus.SetFocus();
    other.SetFocus();
    EXPECT_EQ(FocusEvents(), (CEventLog{"focus:OnSetFocus", "focus:OnKillFocus", "other:OnSetFocus"}));
    // Passing the focus from item to item saves nothing; the save is for a focus that goes to no
    // item, as the next call shows.
    EXPECT_EQ(m_wnd.GetFocusItemSave(), nullptr);
    EXPECT_EQ(CItemsTestPeer::SetFocusItem(m_wnd, nullptr), &other);
    EXPECT_EQ(m_wnd.GetFocusItemSave(), &other) << "clearing the focus remembers the item";
}

TEST_F(KeyboardTest, TheFocusItemIsKeptWhileTheNativeWindowIsWithoutTheFocus) {
    CItemsWnd elsewhere;
    elsewhere.Create(nullptr, CRect(500, 0, 600, 100), WS_POPUP | WS_VISIBLE, 0);
    // The new window is shown on creation and may have taken the keyboard focus, so it is taken
    // back and checked before the steps.
    m_wnd.SetFocus();
    harness.PumpUntilIdle();
    ASSERT_EQ(::GetFocus(), m_wnd.GetSafeHwnd());
    // The steps run in this order on one window. While the focus is away the item moves from
    // GetFocusItem to GetFocusItemSave, and its return moves it back, so exactly one of the two is
    // set after each step.
    const struct {
        const char* step;
        std::function<void()> act;
        CItem* focusItem;
        CItem* saved;
        CEventLog events;
    } steps[] = {
        {"an item takes the focus", [&] { focus.SetFocus(); }, &focus, nullptr, {"focus:OnSetFocus"}},
        {"another window takes the keyboard focus",
         [&] { elsewhere.SetFocus(); },
         nullptr,
         &focus,
         {"focus:OnKillFocus"}},
        {"keys there do not reach the item", [&] { harness.Key('C'); }, nullptr, &focus, {}},
        {"the window gets it back", [&] { m_wnd.SetFocus(); }, &focus, nullptr, {"focus:OnSetFocus"}},
        {"keys reach the item again",
         [&] { harness.Key('C'); },
         &focus,
         nullptr,
         {"focus:OnKeyDown", "parent:OnChildKeyDownNotify", "grand:OnChildKeyDownNotify"}},
        {"the application is left",
         [&] { harness.NativeDeactivate(); },
         nullptr,
         &focus,
         {"focus:OnKillFocus"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        log.clear();
        s.act();
        // Native focus changes and keys arrive as messages, so they are pumped through before the
        // checks.
        harness.PumpUntilIdle();

        EXPECT_EQ(m_wnd.GetFocusItem(), s.focusItem);
        EXPECT_EQ(m_wnd.GetFocusItemSave(), s.saved);
        // Focus events are put ahead of key events, whatever their order in the log; no step
        // expects both kinds, so nothing is lost by it.
        CEventLog focusEvents = FocusEvents();
        for (const std::string& entry : Keys()) focusEvents.push_back(entry);
        EXPECT_EQ(focusEvents, s.events);
    }
    elsewhere.DestroyWindow();
}

TEST_F(KeyboardTest, AHookMayReleaseItselfOrOthersDuringTheWalk) {
    struct Case {
        const char* name;
        int actor;                 // the hook that acts, 0 to 2 (2 is called first)
        std::vector<int> release;  // the hooks it releases
        CEventLog expected;
    };
    // Hooks are called from h2 down to h0. A hook that releases itself must not make the walk skip
    // h1, and one released before its turn, such as h0 when h1 releases all, must not be called.
    const Case cases[] = {
        {"releases itself",
         2,
         {2},
         {"h2:OnAfterKeyDown:68:unused", "h1:OnAfterKeyDown:68:unused", "h0:OnAfterKeyDown:68:unused"}},
        {"releases the next", 2, {1}, {"h2:OnAfterKeyDown:68:unused", "h0:OnAfterKeyDown:68:unused"}},
        {"releases all", 1, {0, 1, 2}, {"h2:OnAfterKeyDown:68:unused", "h1:OnAfterKeyDown:68:unused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CKeyHook>> hooks;
        for (int i = 0; i < 3; ++i) {
            hooks.push_back(std::make_unique<CKeyHook>("h" + std::to_string(i), &log));
            hooks.back()->Regist(&m_wnd);
        }
        hooks[c.actor]->m_action = [&] {
            // Resetting the pointer deletes the hook, perhaps the one whose action is running; its
            // destruction has to take it off the window's list.
            for (int index : c.release) hooks[index].reset();
        };
        log.clear();
        harness.Key('D');
        EXPECT_EQ(Keys(), c.expected);
        hooks.clear();
        // Covers the hooks deleted in mid-walk as well: none may be left on the list.
        EXPECT_EQ(CItemsTestPeer::EventHookCount(m_wnd), 0);
    }
}

TEST_F(KeyboardTest, AHookIsRegisteredWithOneWindowAtATime) {
    CItemsWnd second;
    second.Create(nullptr, CRect(0, 0, 50, 50), WS_POPUP, 0);
    CKeyHook hook("hook", &log);
    hook.Regist(&m_wnd);
    // A second registration with the same window adds no second entry.
    hook.Regist(&m_wnd);
    EXPECT_EQ(CItemsTestPeer::EventHookCount(m_wnd), 1);
    // Registering elsewhere takes the hook off the first window's list by itself, with no Release.
    hook.Regist(&second);
    EXPECT_EQ(hook.GetItemsWnd(), &second);
    EXPECT_EQ(CItemsTestPeer::EventHookCount(m_wnd), 0);
    EXPECT_EQ(CItemsTestPeer::EventHookCount(second), 1);
    CKeyHook copy(hook);
    // The copy takes over the window pointer but not the place in the list, so a set pointer does
    // not prove a registration.
    EXPECT_EQ(copy.GetItemsWnd(), &second);
    EXPECT_EQ(CItemsTestPeer::EventHookCount(second), 1) << "a copy is not registered";
    hook.Release();
    EXPECT_EQ(CItemsTestPeer::EventHookCount(second), 0);
    second.DestroyWindow();
}

}  // namespace
