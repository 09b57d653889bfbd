// What the list view tests share: a window with a list view on the virtual
// clock, elements that count their deletions, and readers of the elements'
// rectangles and dynamic elements.
#pragma once

#include "controls/CItemListViewBase.h"
#include "modules/CIIGroupElement.h"
#include "support/ItemTestSupport.h"

#include <memory>
#include <set>
#include <vector>

// An element that counts how many of its kind were deleted.
class CCountedElement : public CItem {
public:
    explicit CCountedElement(std::shared_ptr<int> deleted) : m_deleted(std::move(deleted)) {}
    ~CCountedElement() override {
        Destroy();
        ++*m_deleted;
    }

private:
    std::shared_ptr<int> m_deleted;
};

// Runs an action on one event of the item it sits on.
class CActionModule : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CActionModule)
public:
    explicit CActionModule(CItem* item) : CItemHookModule(item) {}
    void OnGroupElementSelectChanged(bool) override { Run("select"); }
    void OnGroupManagerSelectChanged(const CUIntArray&, bool) override { Run("manager select"); }
    void OnDestroy() override { Run("destroy"); }
    void OnListViewElementsCreated(const CItemPtrArray&) override { Run("created"); }

    std::string m_on;
    std::function<void()> m_action;

private:
    void Run(const char* event) {
        if (m_on != event || !m_action) return;
        const auto action = std::move(m_action);  // once
        m_action = nullptr;
        action();
    }
};

// A shown host window at (30, 40) for one list control under its base item.
class ListWindowTest : public ItemWindowTest {
protected:
    void ShowInWindow(CItem* control, const CRect& rect) {
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        CreateChildren(m_base, {control});
        control->SetRect(rect);
        harness.PumpUntilIdle();
    }
};

// The elements of a list view, and which of them carry a dynamic element.
inline std::vector<CItem*> ElementsOf(const CItemListViewBase& list) {
    std::vector<CItem*> elements;
    for (int i = 0; i < list.GetElementCount(); ++i) elements.push_back(list.GetElement(i));
    return elements;
}

inline std::set<int> DynamicIndices(const CItemListViewBase& list) {
    CItemPtrArray all;
    list.GetDynamicElementAll(all);
    std::set<int> indices;
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        indices.insert(CItemListViewBase::GetElementIndex(CItemListViewBase::GetElementFromDynamicElement(all[i])));
    return indices;
}

inline std::set<int> IndicesInView(const CItemListViewBase& list) {
    std::set<int> indices;
    CRect common;
    const CRect view = list.GetViewofMap();
    for (int i = 0; i < list.GetElementCount(); ++i) {
        if (common.IntersectRect(&view, &list.GetElement(i)->GetRect())) indices.insert(i);
    }
    return indices;
}
