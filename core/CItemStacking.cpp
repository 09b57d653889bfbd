// CItem stacking: the z-order level of an item among its siblings and the
// popup items, which the host window keeps in its popup list and draws above
// the whole tree.
#include "core/CItem.h"

#include "core/CItemsLocalModules.h"
#include "host/CItemsWnd.h"

#include <unordered_set>
#include <vector>

void CItem::SetZOrderLevel(enumZORDERLEVEL level, bool top) {
    const enumZORDERLEVEL oldLevel = GetZOrderLevel();
    if (!m_parent || oldLevel == level) return;
    if (oldLevel == ZORDERLEVEL_POPUP) UpdateItem(false);
    m_flags = (m_flags & ~FLAG_ZORDER_MASK) | ((DWORD(level) << FLAG_ZORDER_SHIFT) & FLAG_ZORDER_MASK);
    ForgetVisiblePart();  // a popup is cut by nothing above it
    m_parent->RemoveChild(this);
    m_parent->InsertChildTable(this, top);
    if (level == ZORDERLEVEL_POPUP) {
        m_itemsWnd->AddPopupItem(Badge(), this);
        // An ancestor with the flag has it on all its own ancestors too.
        for (CItem* ancestor = m_parent; ancestor && !ancestor->HasFlag(FLAG_HAS_POPUP_CHILD);
             ancestor = ancestor->m_parent)
            ancestor->SetFlag(FLAG_HAS_POPUP_CHILD, true);
        UpdateItem(false);
        return;
    }
    if (oldLevel != ZORDERLEVEL_POPUP) return;
    m_itemsWnd->RemovePopupItem(Badge(), this);
    // Popups below this item are below its ancestors too: their flags stay.
    // A parent being destroyed clears its own flag, and its destruction
    // sets its ancestors right once.
    if (!HasFlag(FLAG_HAS_POPUP_CHILD) && m_parent->IsCreatedExceptDestroy())
        m_parent->RefreshPopupChildFlagOfAncestors();
}

void CItem::SetPopup(bool popup) {
    SetZOrderLevel(popup ? ZORDERLEVEL_POPUP : ZORDERLEVEL_NORMAL, true);
}

void CItem::RefreshPopupChildFlag() {
    CItemPtrArray popups;
    GetAllPopupChildCItem(popups);
    SetFlag(FLAG_HAS_POPUP_CHILD, popups.GetSize() > 0);
}

void CItem::RefreshPopupChildFlagOfAncestors() {
    if (!m_itemsWnd) return;
    // Two ways to the same flags, the cheaper taken: the children of each
    // item up the chain, or every popup's ancestors.
    size_t childrenAbove = 0;
    for (const CItem* item = this; item; item = item->m_parent)
        childrenAbove += static_cast<size_t>(item->GetChildSlotCount());
    if (childrenAbove <= static_cast<size_t>(m_itemsWnd->GetPopupItemCount()))
        RefreshPopupChildFlagFromChildren();
    else
        RefreshPopupChildFlagFromPopups();
}

void CItem::RefreshPopupChildFlagFromChildren() {
    // An item has popups below it when a child is a popup or has some; the
    // other children's flags are right. Where an item's flag stays, so do
    // its ancestors'.
    for (CItem* item = this; item; item = item->m_parent) {
        bool below = false;
        for (INT_PTR i = item->Children().GetSize() - 1; i >= 0 && !below; --i) {
            const CItem* child = item->Children().GetAt(i);
            below = child->IsPopup() || child->HasFlag(FLAG_HAS_POPUP_CHILD);
        }
        if (below == item->HasFlag(FLAG_HAS_POPUP_CHILD)) return;
        item->SetFlag(FLAG_HAS_POPUP_CHILD, below);
    }
}

void CItem::RefreshPopupChildFlagFromPopups() {
    // The items above some popup, found in one pass over the popups: a walk
    // up stops where an earlier one passed.
    std::unordered_set<const CItem*> abovePopups;
    m_itemsWnd->ForEachPopupItem(false, [&](const CItem* popup) {
        for (const CItem* item = popup->m_parent; item && abovePopups.insert(item).second;
             item = item->m_parent) {
        }
    });
    for (CItem* item = this; item; item = item->m_parent)
        item->SetFlag(FLAG_HAS_POPUP_CHILD, abovePopups.count(item) > 0);
}

void CItem::SetZOrder(int delta) {
    if (delta == 0 || !m_parent) return;
    const INT_PTR index = m_slotInParent;
    if (index >= m_parent->Children().GetSize() || m_parent->Children().GetAt(index) != this) return;
    m_parent->KeepChildrenForDrawUnderWay();
    CItemPtrArray& siblings = m_parent->Side().m_childSlots;
    siblings.RemoveAt(index);
    m_parent->InvalidateChildHitTable();
    const long long target = static_cast<long long>(index) + delta;
    if (target >= 0 && target < siblings.GetSize() &&
        siblings.GetAt(static_cast<INT_PTR>(target))->GetZOrderLevel() == GetZOrderLevel()) {
        siblings.InsertAt(static_cast<INT_PTR>(target), this);
        m_parent->NumberChildSlots(std::min<INT_PTR>(index, static_cast<INT_PTR>(target)));
    } else {
        m_parent->NumberChildSlots(index);
        m_parent->InsertChildTable(this, delta > 0);
    }
    if (IsPopup() && m_itemsWnd) m_itemsWnd->MovePopupItem(Badge(), this, delta);
}

namespace {

// Nested modal runs of one thread: the main window's Close command is greyed
// by the outermost run and given back when it ends.
thread_local int t_modalDepth = 0;

void EnableMainWindowClose(bool enable) {
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->GetMainWnd() : nullptr;
    if (!main || !main->GetSafeHwnd()) return;
    if (CMenu* menu = main->GetSystemMenu(FALSE))
        menu->EnableMenuItem(SC_CLOSE, enable ? MF_ENABLED : MF_GRAYED);
}

// The window and the windows up its parent chain: a close or destroy of one
// of these ends the run; any other window's is dispatched as usual.
bool IsOfWindowChain(HWND hwnd, HWND itemsWnd) {
    // GetParent returns the owner for a popup-style window, so owners are part of the chain too.
    for (HWND current = itemsWnd; current; current = ::GetParent(current)) {
        if (current == hwnd) return true;
    }
    return false;
}

bool EndsModalRun(const MSG& msg, HWND itemsWnd) {
    if (msg.message == WM_QUIT) return true;
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // comparing.
    const bool closing = msg.message == WM_CLOSE || msg.message == WM_DESTROY ||
                         (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE);
    return closing && IsOfWindowChain(msg.hwnd, itemsWnd);
}

}  // namespace

int CItem::DoModalItem() {
    if (FindAttachModule<CItemsLocalModules::CIIModal>() || !m_itemsWnd || !m_itemsWnd->GetSafeHwnd()) {
        ITEMS_REFUSE("the item runs modal already, or is not created in a window that has its native window");
        return -1;
    }
    // The paint would return before validating (a paint is under way), so
    // WM_PAINT would come back at once for ever.
    if (m_itemsWnd->IsPainting()) {
        ITEMS_REFUSE("a modal run cannot begin inside a paint");
        return -1;
    }
    auto* modal = new CItemsLocalModules::CIIModal(this);
    CItemsWnd* wnd = m_itemsWnd;
    const HWND hwnd = wnd->GetSafeHwnd();
    wnd->PushModalItem(Badge(), this);
    const enumZORDERLEVEL level = GetZOrderLevel();
    SetZOrderLevel(ZORDERLEVEL_POPUP, true);
    SetZOrder(32767);
    CLifeWatch watch(this);
    OnModalItem();
    if (watch.IsAlive() && !IsVisible()) SetVisible(true);
    if (t_modalDepth++ == 0) EnableMainWindowClose(false);
    // Windows are remembered by handle: one destroyed during the run is
    // left alone afterwards.
    std::vector<HWND> disabled;
    CTypedPtrArray<CPtrArray, CItemsWnd*> windows;
    CItemsWnd::GetpCItemsWnds(windows);
    for (INT_PTR i = windows.GetSize() - 1; i >= 0; --i) {
        const HWND other = windows.GetAt(i)->GetSafeHwnd();
        if (windows.GetAt(i) == wnd || !other || !::IsWindowEnabled(other)) continue;
        ::EnableWindow(other, FALSE);
        disabled.push_back(other);
    }
    int result = 2;
    modal->m_resultOfRun = &result;
    bool quit = false;
    WPARAM quitCode = 0;
    // A window destroyed by a handler (or with its frame) sends no close
    // message: the run ends when its handle goes.
    while (watch.IsAlive() && m_itemsWnd && !modal->m_ended && ::IsWindow(hwnd)) {
        MSG msg;
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) {
            result = -1;
            break;
        }
        if (watch.IsAlive() && m_itemsWnd) m_itemsWnd->PreTranslateModalMessage(Badge(), &msg);
        if (got == 0 || msg.message == WM_QUIT) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (EndsModalRun(msg, hwnd)) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (!watch.IsDeleted()) modal->m_resultOfRun = nullptr;
    for (auto it = disabled.rbegin(); it != disabled.rend(); ++it) {
        if (::IsWindow(*it)) ::EnableWindow(*it, TRUE);
    }
    if (--t_modalDepth == 0) EnableMainWindowClose(true);
    // The quit belongs to the application's own loop.
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    if (watch.IsDeleted()) return result;
    CLifeWatch endWatch(this);
    OnEndModalItem(result);
    if (endWatch.IsDeleted()) return result;
    SetZOrderLevel(level, true);
    if (m_itemsWnd) m_itemsWnd->PopModalItem(Badge(), this);
    if (FindAttachModule<CItemsLocalModules::CIIModal>() == modal) delete modal;
    return result;
}

void CItem::EndModalItem(int result) {
    auto* modal = FindAttachModule<CItemsLocalModules::CIIModal>();
    if (!modal) return;
    // The loop in DoModalItem sees this at its next test, after the current message has been
    // handled.
    modal->m_ended = true;
    modal->m_result = result;
    if (modal->m_resultOfRun) *modal->m_resultOfRun = result;
}
