// What the selection group tests share: a window with a group item carrying
// a CIIGroupManager and element items carrying a CIIGroupElement, a log of
// the group notifications, and helpers that read the selection and cursor.
#pragma once

#include "support/ItemTestSupport.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIIGroupManager.h"

#include <functional>
#include <set>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Logs every group notification it receives as "<tag>:<event>(<args>)" and
// answers the manager's questions through replaceable functions.
class CGroupTestItem : public CItem {
public:
    // The log is borrowed and must outlive the item; with a null log nothing is recorded, but the
    // hooks still run.
    CGroupTestItem(std::string tag, CEventLog* log) : m_tag(std::move(tag)), m_log(log) {}

    // Logs first, then calls the base class, then the hook, so whatever those two set off appears
    // later in the log. The other selection and cursor handlers keep the same order.
    void OnGroupElementSelectChanged(bool byUser) override {
        Log("ElementSelect", byUser);
        CItem::OnGroupElementSelectChanged(byUser);
        if (m_afterNotify) m_afterNotify("ElementSelect");
    }
    void OnGroupElementCursorChanged(bool byUser) override {
        Log("ElementCursor", byUser);
        CItem::OnGroupElementCursorChanged(byUser);
        if (m_afterNotify) m_afterNotify("ElementCursor");
    }
    // A change of elements 0 and 2 made by the user is logged by item "G" as "G:ManagerSelect(0,2)
    // user". The hook gets the bare name, without indices.
    void OnGroupManagerSelectChanged(const CUIntArray& changed, bool byUser) override {
        std::ostringstream text;
        text << "ManagerSelect(" << Join(changed) << ")";
        Log(text.str(), byUser);
        CItem::OnGroupManagerSelectChanged(changed, byUser);
        if (m_afterNotify) m_afterNotify("ManagerSelect");
    }
    void OnGroupManagerCursorChanged(bool byUser) override {
        Log("ManagerCursor", byUser);
        CItem::OnGroupManagerCursorChanged(byUser);
        if (m_afterNotify) m_afterNotify("ManagerCursor");
    }
    // Only logs: neither the base class nor m_afterNotify is called here.
    void OnGroupManagerReleaseElement(int first, int count) override {
        if (m_log)
            m_log->push_back(m_tag + ":Release(" + std::to_string(first) + "," + std::to_string(count) + ")");
    }
    // Kept as data instead of log text. Each call overwrites the last record, so m_orderChanges is
    // what tells one change from several.
    void OnGroupManagerElementOrderChanged(int insertPos, const CUIntArray& moved, const CRRange<int>& range,
                                           const CUIntArray& order) override {
        m_lastOrderChange = {insertPos, ToVector(moved), range, ToVector(order)};
        ++m_orderChanges;
        CItem::OnGroupManagerElementOrderChanged(insertPos, moved, range, order);
    }
    // Without a replacement function every index is selectable; the base class is not asked.
    bool OnGroupManagerIsSelectable(int index) override { return m_selectable ? m_selectable(index) : true; }
    // A replacement decides alone and sees only the key code; otherwise the base class answers.
    bool OnGroupManagerProcKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        return m_procKeyDown ? m_procKeyDown(nChar)
                             : CItem::OnGroupManagerProcKeyDown(nChar, nRepCnt, nFlags);
    }

    struct COrderChange {
        // Stays -1 until the first order change arrives.
        int insertPos = -1;
        std::vector<UINT> moved;
        CRRange<int> range;
        std::vector<UINT> order;
    };

    static std::vector<UINT> ToVector(const CUIntArray& array) {
        std::vector<UINT> values;
        for (INT_PTR i = 0; i < array.GetSize(); ++i) values.push_back(array.GetAt(i));
        return values;
    }
    static std::string Join(const CUIntArray& array) {
        std::string text;
        for (INT_PTR i = 0; i < array.GetSize(); ++i) text += (i ? "," : "") + std::to_string(array.GetAt(i));
        return text;
    }

    std::string m_tag;
    CEventLog* m_log;
    std::function<bool(int)> m_selectable;
    std::function<bool(UINT)> m_procKeyDown;
    // Runs after a notification was logged (a handler's reaction).
    std::function<void(const std::string&)> m_afterNotify;
    COrderChange m_lastOrderChange;
    int m_orderChanges = 0;

private:
    void Log(const std::string& event, bool byUser) {
        if (m_log) m_log->push_back(m_tag + ":" + event + (byUser ? " user" : ""));
    }
};

// A group item "G" with `count` element items "0", "1", ... stacked 20
// pixels apart, each 100 by 20.
class GroupTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ASSERT_TRUE(m_group.Create(&m_base));
        m_group.SetRect(CRect(0, 0, 200, 300));
        // The module is attached to the group item, which therefore has to be created first.
        // AddElement needs this pointer, so elements can be added only after SetUp.
        m_manager = CIIGroupManager::CreateModule(&m_group);
    }
    void TearDown() override {
        // Elements go while the group item, the window and the log still exist, because their
        // destruction may still reach them.
        m_elementItems.clear();
        ItemWindowTest::TearDown();
    }

    void MakeElements(int count) {
        for (int i = 0; i < count; ++i) AddElement();
    }
    CGroupTestItem* AddElement() {
        // The number of items made so far gives both name and place: the third is "2" and spans y
        // from 40 to 60.
        const int n = static_cast<int>(m_elementItems.size());
        auto item = std::make_unique<CGroupTestItem>(std::to_string(n), &m_log);
        // EXPECT, because the fatal ASSERT form cannot be used in a function that returns a value.
        EXPECT_TRUE(item->Create(&m_group));
        item->SetRect(CRect(0, 20 * n, 100, 20 * n + 20));
        CIIGroupElement::CreateModule(item.get())->SetGroupManager(m_manager);
        m_elementItems.push_back(std::move(item));
        // The vector keeps ownership. The pointer stays good when the vector grows, since only the
        // unique_ptr moves.
        return m_elementItems.back().get();
    }

    // The index is the position in the manager's order, which need not match the number in the
    // item's tag once elements were reordered.
    CIIGroupElement* Element(int index) const { return m_manager->GetIIGroupElement(index); }
    // Dereferences the result, so the index must name an existing element.
    CItem& ElementItem(int index) const { return *m_manager->GetGroupElement(index); }

    // The selected element indices, ascending.
    std::vector<int> Selection() const {
        std::vector<int> selected;
        for (int i = 0; i < m_manager->GetElementCount(); ++i)
            if (Element(i)->IsSelected()) selected.push_back(i);
        return selected;
    }
    // Gives -1 when no element has the cursor.
    int CursorIndex() const {
        const CIIGroupElement* cursor = m_manager->GetCursorElement();
        return cursor ? cursor->GetElementIndex() : -1;
    }
    int FirstIndex() const {
        const CIIGroupElement* first = m_manager->GetFirstElement();
        return first ? first->GetElementIndex() : -1;
    }
    // Starts from a deselect call whose exception, -1, is no element's index, then selects the
    // listed ones singly; an empty list makes only that first call.
    void Select(std::initializer_list<int> indices) {
        m_manager->SelectExceptElement(-1, false);
        for (int index : indices) Element(index)->SetSelect(true);
    }
    // The element names in array order ("3,1,0,...").
    std::string Order() const {
        // The cast in the loop is unchecked, so every element in the group must be a
        // CGroupTestItem, as those from AddElement are.
        std::string text;
        for (int i = 0; i < m_manager->GetElementCount(); ++i)
            text += (i ? "," : "") + static_cast<const CGroupTestItem&>(ElementItem(i)).m_tag;
        return text;
    }

    // Sends the button press through the test peer, adding MK_LBUTTON to flags such as MK_SHIFT or
    // MK_CONTROL.
    void Press(int index, UINT flags = 0) {
        CItemsTestPeer::LButtonDown(ElementItem(index), flags | MK_LBUTTON);
    }
    // Calls the click handler directly with no press before it, and passes the flags unchanged.
    void Click(int index, UINT flags = 0) { ElementItem(index).OnClick(flags, CPoint(1, 1)); }

    // Declared before the items so that it is destroyed after them; they hold its address.
    CEventLog m_log;
    CGroupTestItem m_group{"G", &m_log};
    CIIGroupManager* m_manager = nullptr;
    std::vector<std::unique_ptr<CGroupTestItem>> m_elementItems;
};
