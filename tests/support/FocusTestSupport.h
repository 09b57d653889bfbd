// What the focus tests share: a shown, focused host window whose items are
// made by name, and key presses injected as the user makes them.
#pragma once

#include "support/ItemTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A key as the user presses it, with or without shift held.
struct CFocusKey {
    UINT vk;
    bool shift = false;
};
inline const CFocusKey kTab{VK_TAB}, kShiftTab{VK_TAB, true}, kLeft{VK_LEFT}, kRight{VK_RIGHT}, kUp{VK_UP},
    kDown{VK_DOWN}, kHome{VK_HOME}, kEnd{VK_END}, kEnter{VK_RETURN}, kSpace{VK_SPACE};

// An item that records its clicks and, when told to, uses a key itself or
// tells the tab order to leave a key alone.
class CFocusTestItem : public CItem {
public:
    struct CClick {
        UINT flags;
        CPoint point;
    };

    bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        const bool used = CItem::OnKeyDown(nChar, nRepCnt, nFlags);
        return used || nChar == m_usedKey;
    }
    bool OnChildKeyDownNotify(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        const bool used = CItem::OnChildKeyDownNotify(nChar, nRepCnt, nFlags);
        return used || nChar == m_usedChildKey;
    }
    void OnClick(UINT nFlags, CPoint point) override {
        m_clicks.push_back({nFlags, point});
        CItem::OnClick(nFlags, point);
        if (const auto action = m_onClick) action();  // a copy: the action may delete this item
    }
    void OnSetFocus() override {
        CItem::OnSetFocus();
        if (const auto action = m_onSetFocus) action();  // a copy: the action may delete this item
    }
    void OnTabOrderPreProcess(bool& process, UINT nChar, UINT nRepCnt, UINT nFlags) override {
        if (m_askedLog) m_askedLog->push_back(m_name);
        if (m_blocksTabOrder) process = false;
        CItem::OnTabOrderPreProcess(process, nChar, nRepCnt, nFlags);
        if (const auto action = m_onPreProcess) action();  // a copy: the action may delete this item
    }

    std::string m_name;
    UINT m_usedKey = 0;
    UINT m_usedChildKey = 0;
    bool m_blocksTabOrder = false;
    CEventLog* m_askedLog = nullptr;
    std::vector<CClick> m_clicks;
    std::function<void()> m_onClick, m_onSetFocus, m_onPreProcess;
};

class FocusWindowTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ShowAndFocusWindow();
    }
    void TearDown() override {
        DeleteItems();
        ItemWindowTest::TearDown();
    }

    // A new named item, created under the parent with the rectangle.
    CFocusTestItem& Add(CItem& parent, const std::string& name, const CRect& rect = CRect(10, 10, 40, 30)) {
        m_items.push_back(std::make_unique<CFocusTestItem>());
        CFocusTestItem& item = *m_items.back();
        item.m_name = name;
        CreateChildren(parent, {&item});
        item.SetRect(rect);
        return item;
    }
    // Deletes every item made by Add, the last made first.
    void DeleteItems() {
        while (!m_items.empty()) m_items.pop_back();
    }

    void Press(const CFocusKey& key) {
        if (key.shift) harness.KeyDown(VK_SHIFT);
        harness.Key(key.vk);
        if (key.shift) harness.KeyUp(VK_SHIFT);
    }
    // The name of the window's focus item, or "none".
    std::string FocusName() const {
        const CItem* focus = m_wnd.GetFocusItem();
        const auto* named = dynamic_cast<const CFocusTestItem*>(focus);
        return named ? named->m_name : focus ? "unnamed" : "none";
    }
    // Presses the keys one by one and notes the focus item after each.
    std::vector<std::string> FocusAfterEach(const std::vector<CFocusKey>& keys) {
        std::vector<std::string> seen;
        for (const CFocusKey& key : keys) {
            Press(key);
            seen.push_back(FocusName());
        }
        return seen;
    }

    std::vector<std::unique_ptr<CFocusTestItem>> m_items;
};
