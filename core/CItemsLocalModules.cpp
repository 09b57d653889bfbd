#include "core/CItemsLocalModules.h"

#include "core/CItem.h"
#include "host/CItemsWnd.h"

#include <commctrl.h>

namespace {

std::wstring KeyOf(const CString& key) {
    return std::wstring(static_cast<LPCWSTR>(key), key.GetLength());
}

}  // namespace

CItem* CItemsLocalModules::CIISearchChildItemCache::Lookup(const CString& key) const {
    const auto found = m_cache.find(KeyOf(key));
    if (found == m_cache.end()) return nullptr;
    const CItem* owner = GetItem();
    const CItemsWnd* itemsWnd = owner->GetItemsWnd();
    const CEntry& entry = found->second;
    if (!itemsWnd || !itemsWnd->IsCreatedCItem(entry.item, entry.serial)) return nullptr;
    return owner->IsChildCItem(entry.item, false) ? entry.item : nullptr;
}

void CItemsLocalModules::CIISearchChildItemCache::Store(const CString& key, CItem* found) {
    m_cache[KeyOf(key)] = CEntry{found, found->GetSerial()};
}

CItemsLocalModules::CIIMouseCursor::~CIIMouseCursor() {
    if (!m_cursor) return;
    m_cursor = nullptr;
    if (CItemsWnd* itemsWnd = GetItemsWnd()) itemsWnd->RefreshMouseCursor();
}

void CItemsLocalModules::CIIMouseHover::OnMouseIn(CPoint, CItem*) {
    if (GetItem()->GetMouseFocusItem() == GetItem()) RequestHover();
}

void CItemsLocalModules::CIIMouseHover::OnHover() {
    CItem* item = GetItem();
    const WORD serial = item->GetSerial();
    CItemsWnd* itemsWnd = GetItemsWnd();
    item->OnMouseHover();
    // A handler may have deleted the item (and this module with it) or only
    // this module.
    if (!itemsWnd || !itemsWnd->IsCreatedCItem(item, serial)) return;
    if (item->FindHookModule<CIIMouseHover>() == this) RequestHover();
}

void CItemsLocalModules::CIIMouseHover::RequestHover() {
    // Hover notifications come once per request, so each one asks for the
    // next while the mouse rests on the item.
    CItemsWnd* itemsWnd = GetItemsWnd();
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_HOVER;
    track.hwndTrack = itemsWnd ? itemsWnd->GetSafeHwnd() : nullptr;
    track.dwHoverTime = m_hoverTime;
    _TrackMouseEvent(&track);
}
