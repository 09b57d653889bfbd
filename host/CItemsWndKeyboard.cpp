// CItemsWnd keyboard and focus: the focus item and the one saved while the
// native window is without the keyboard focus, key presses to the focus item
// and up its parents, and the event hooks that watch touches and keys.
#include "host/CItemsWnd.h"

#include "core/CItemsTabStop.h"

#include <algorithm>
#include <vector>

// ---- event hooks -----------------------------------------------------------------

void CItemsWnd::CItemEventHook::Regist(CItemsWnd* wnd) {
    if (wnd && wnd == m_itemsWnd) return;
    Release();
    if (!wnd) return;
    m_itemsWnd = wnd;
    m_registration = ++wnd->m_lastHookRegistration;
    wnd->m_eventHooks.Add(this);
}

void CItemsWnd::CItemEventHook::Release() {
    if (!m_itemsWnd) return;
    auto& hooks = m_itemsWnd->m_eventHooks;
    for (INT_PTR i = hooks.GetSize() - 1; i >= 0; --i) {
        if (hooks.GetAt(i) == this) hooks.RemoveAt(i);
    }
    m_itemsWnd = nullptr;
}

// ---- focus -------------------------------------------------------------------------

CItem* CItemsWnd::SetFocusItem(CItem* item) {
    CItem* previous = m_focusItem;
    if (item == previous) return previous;
    // Clearing the focus remembers the item, so it gets the focus back when
    // the native window regains it.
    m_focusItemSave = item ? nullptr : previous;
    const WORD serial = item ? item->GetSerial() : 0;
    ITEMS_TRACE(FOCUS, "focus moves from %s to %s", ItemsTraceName(previous).c_str(),
                ItemsTraceName(item).c_str());
    CWndWatch watch(this);
    if (previous) previous->OnKillFocus();
    if (!watch.IsAlive()) return nullptr;
    // The old item's handler may have destroyed the new one.
    if (item && !IsCreatedCItem(item, serial)) item = nullptr;
    m_focusItem = item;
    if (item) item->OnSetFocus();
    return previous;
}

void CItemsWnd::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    CItem* focus = m_focusItem;
    if (!focus) return;
    m_focusItemSave = focus;
    CWndWatch watch(this);
    focus->OnKillFocus();
    if (!watch.IsAlive()) return;
    // Destroying the item during its handler cleared both references.
    if (m_focusItem == focus) m_focusItem = nullptr;
}

void CItemsWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    CWndWatch watch(this);
    if (m_focusItemSave) SetFocusItem(m_focusItemSave);
    if (watch.IsAlive() && !m_focusItem) SetDefaultTabStop();
}

// ---- the default focus item --------------------------------------------------------

namespace {

// The newest hook module of the item that takes part in tab order, or null.
const CItemsTabStop* FindTabStop(const CItem* item) {
    CTypedPtrArray<CPtrArray, CItemHookModule*> modules;
    item->GetHookModuleAll(&modules);
    for (INT_PTR i = modules.GetSize() - 1; i >= 0; --i) {
        if (const auto* stop = dynamic_cast<const CItemsTabStop*>(modules.GetAt(i))) return stop;
    }
    return nullptr;
}

std::vector<const CItem*> PathFromRoot(const CItem* item) {
    std::vector<const CItem*> path;
    for (; item; item = item->GetParentItem()) path.push_back(item);
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether `a` comes before `b` in a walk of the tree, parents before their children and
// siblings in their order. Equal tab orders are decided by it, so the default focus does
// not depend on where the items happen to live in memory.
bool ComesEarlierInTree(const CItem* a, const CItem* b) {
    const std::vector<const CItem*> pathA = PathFromRoot(a);
    const std::vector<const CItem*> pathB = PathFromRoot(b);
    const size_t common = std::min(pathA.size(), pathB.size());
    for (size_t depth = 1; depth < common; ++depth) {
        if (pathA[depth] == pathB[depth]) continue;
        const CItemPtrArray& siblings = pathA[depth - 1]->GetChildItems();
        return siblings.GetIndex(pathA[depth]) < siblings.GetIndex(pathB[depth]);
    }
    return pathA.size() < pathB.size();
}

}  // namespace

bool CItemsWnd::IsValidRect(const CItem* item) const {
    for (const CItem* current = item; current; current = current->GetParentItem()) {
        const CRect rect = current->GetRect();
        if (rect.Width() <= 0 || rect.Height() <= 0 || rect.right <= 0 || rect.bottom <= 0) return false;
        const CItem* parent = current->GetParentItem();
        if (parent && (rect.left >= parent->GetRect().Width() || rect.top >= parent->GetRect().Height()))
            return false;
    }
    return true;
}

void CItemsWnd::SetDefaultTabStop() {
    CItem* best = nullptr;
    long bestOrder = 0;
    POSITION position = m_itemManager.GetAllItems().GetStartPosition();
    while (position) {
        CItem* item = nullptr;
        WORD serial = 0;
        m_itemManager.GetAllItems().GetNextAssoc(position, item, serial);
        const CItemsTabStop* stop = FindTabStop(item);
        if (!stop || !stop->IsTabStopEnabled() || stop->GetTabOrder() == -1) continue;
        if (!item->IsEnabled() || !item->IsDrawn() || !IsValidRect(item)) continue;
        // A candidate wins with a smaller number; an equal number goes to the item that
        // comes first in the tree.
        if (best && (stop->GetTabOrder() > bestOrder ||
                     (stop->GetTabOrder() == bestOrder && !ComesEarlierInTree(item, best))))
            continue;
        best = item;
        bestOrder = stop->GetTabOrder();
    }
    if (!best || !best->GetItemsWnd()) return;
    if (best->IsFocusRight()) {
        SetFocusItem(best);
    } else if (CItem* parent = best->GetParentItem()) {
        parent->SetFocus();
    }
}

// ---- keys --------------------------------------------------------------------------

bool CItemsWnd::RouteKeyToFocusItem(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CItem* focus = m_focusItem;
    if (!focus) {
        ITEMS_TRACE(FOCUS, "key 0x%02X dropped: no item has the focus", nChar);
        return false;
    }
    const std::string focusName = ITEMS_TRACE_ON(FOCUS) ? ItemsTraceName(focus) : std::string();
    CWndWatch watch(this);
    const bool processed = focus->NotifyKeyDown(Badge(), nChar, nRepCnt, nFlags);
    ITEMS_TRACE(FOCUS, "key 0x%02X to %s: %s", nChar, focusName.c_str(),
                processed ? "used" : "used neither by it nor by its parents");
    // The effect of the key is painted before the next message.
    if (processed && watch.IsAlive() && GetSafeHwnd()) ::SendMessageW(GetSafeHwnd(), WM_PAINT, 0, 0);
    return processed;
}

void CItemsWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWndWatch watch(this);
    const bool processed = RouteKeyToFocusItem(nChar, nRepCnt, nFlags);
    if (!watch.IsAlive()) return;
    if (!ForEachEventHook([&](CItemEventHook* hook) { hook->OnAfterKeyDown(nChar, nRepCnt, nFlags, processed); }))
        return;
    if (GetSafeHwnd()) CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// System keys keep their system meaning: the default procedure runs always.
void CItemsWnd::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWndWatch watch(this);
    RouteKeyToFocusItem(nChar, nRepCnt, nFlags);
    if (watch.IsAlive() && GetSafeHwnd()) CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

// Dialog navigation never takes Tab, Enter or the arrows from items.
UINT CItemsWnd::OnGetDlgCode() {
    return DLGC_WANTALLKEYS;
}
