// CItem properties: visibility and the drawn flag, enabling and the
// enabled-inherited flag, focus, mouse modes, the visual state, colour depth,
// the drawing, animation and move switches, cursor, hover and capture.
#include "core/CItem.h"

#include "core/CItemsLocalModules.h"
#include "core/CItemsPendingChange.h"
#include "host/CItemsWnd.h"

#include <algorithm>
#include <iterator>

// ---- visibility and enabling --------------------------------------------------

void CItem::SetVisible(bool visible) {
    ITEMS_CHECK_UI_THREAD();
    if (IsVisible() == visible) return;
    if (!visible) {
        // Invalidated while still drawn, so that the area is repainted empty.
        UpdateItemAllPopupChildItem();
        UpdateItem(false);
    }
    SetFlag(FLAG_VISIBLE, visible);
    // Handlers run from here on and may delete the item, so the watch is asked after each one
    // before a member is touched again.
    CLifeWatch watch(this);
    // An item that is not created stays not drawn.
    if (!Update_PropertiesVisibleInherit(m_parent ? m_parent->IsDrawn() : IsCreated())) return;
    // True only after showing under a drawn parent. After hiding, the flag is already off and the
    // area was invalidated above.
    if (IsDrawn()) {
        UpdateItemAllPopupChildItem();
        UpdateItem(false);
    }
    OnShowItem();
    if (!watch.IsAlive()) return;
    if (!visible) {
        // A hidden item must not go on holding the mouse, nor may one below it. Giving up the
        // capture can reach handlers too, hence the second check.
        ReleaseCaptureOfSubtree();
        if (!watch.IsAlive()) return;
    }
    RequestMouseRecheck();
}

// Works out the drawn flag from the item's own switch and the parent's result, then passes it
// down. A child of a hidden parent gets false but keeps its own FLAG_VISIBLE, so it returns when
// the parent does. After a false result the caller must not touch the item.
bool CItem::Update_PropertiesVisibleInherit(bool parentDrawn) {
    const bool drawn = IsVisible() && parentDrawn;
    if (drawn == IsDrawn()) return true;  // the subtree below is unchanged
    SetFlag(FLAG_DRAWN, drawn);
    // GetItemState reads this flag for STATE_HOTOUT; clearing it lets an item that reappears start
    // as normal.
    SetFlag(FLAG_BEEN_UNDER_MOUSE, false);
    CLifeWatch watch(this);
    OnDrawableChanged();
    if (!watch.IsAlive()) return false;
    // IsDrawn() is read afresh instead of the local value, because OnDrawableChanged may have
    // switched visibility again.
    return ForEachChild(true, [this](CItem* child) { child->Update_PropertiesVisibleInherit(IsDrawn()); });
}

void CItem::SetEnable(bool enable) {
    if (IsEnabled() == enable) return;
    SetFlag(FLAG_ENABLED, enable);
    // An item without a parent takes IsCreated() as the parent's answer, so it does not count as
    // enabled before creation. False means a handler ended the item, and nothing may be repainted.
    if (!Update_PropertiesEnabledInherit(m_parent ? m_parent->IsEnabledInherit() : IsCreated())) return;
    // Disabled items draw differently.
    UpdateItem(false);
    UpdateItemAllPopupChildItem();
}

bool CItem::Update_PropertiesEnabledInherit(bool parentEnabled) {
    const bool enabled = IsEnabled() && parentEnabled;
    if (enabled == IsEnabledInherit()) return true;
    SetFlag(FLAG_ENABLED_INHERIT, enabled);
    SetFlag(FLAG_BEEN_UNDER_MOUSE, false);
    CLifeWatch watch(this);
    // The capture goes before OnChangeEnabledInherit, so that handler does not find a disabled
    // item still holding the mouse.
    if (!enabled && IsCaptured()) {
        CaptureOff();
        if (!watch.IsAlive()) return false;
    }
    OnChangeEnabledInherit();
    if (!watch.IsAlive()) return false;
    return ForEachChild(true,
                        [this](CItem* child) { child->Update_PropertiesEnabledInherit(IsEnabledInherit()); });
}

void CItem::ReleaseCaptureOfSubtree() {
    if (!m_itemsWnd) return;
    CItem* captured = m_itemsWnd->GetCapturedItem();
    if (captured && IsChildCItem(captured, true)) captured->CaptureOff();
}

void CItem::RequestMouseRecheck() const {
    if (m_itemsWnd) m_itemsWnd->PostProcMouse(Badge());
}

// Answers for the item's own switch, not its ancestors', and lets a change under way overrule it.
// The hook modules can report even a switched-off item as visible; the attached ones are asked
// only when the switch is on.
bool CItem::IsVisibleRegardAsModules() const {
    // A fade script has the first say; a fade animation can only tell that a
    // visible item is on its way out.
    bool visible = false;
    // The variable holds an answer only when TellPendingChanges returns true; otherwise it is not
    // read.
    auto ask = [&](const CItemsPendingChange* change) { return change->GetVisibleResult(visible); };
    if (TellPendingChanges(ask, PENDING_IN_HOOKS)) return visible;
    if (!IsVisible()) return false;
    if (TellPendingChanges(ask, PENDING_IN_ATTACHES)) return visible;
    return true;
}

// ---- focus -----------------------------------------------------------------------

bool CItem::SetFocus() {
    // Climbs to the nearest item that has the focus right, starting with this one. True therefore
    // means the request went to the window for some item on the chain, not necessarily this one.
    for (CItem* item = this; item; item = item->m_parent) {
        if (!item->m_itemsWnd) return false;
        if (!item->IsFocusRight()) continue;
        item->m_itemsWnd->SetFocusItem(Badge(), item);
        return true;
    }
    return false;
}

bool CItem::IsFocusedInherit() const {
    const CItem* focus = GetFocusItem();
    return focus && focus->IsChildCItem(this, true);
}

CItem* CItem::GetFocusItem() const {
    return m_itemsWnd ? m_itemsWnd->GetFocusItem() : nullptr;
}

// ---- mouse participation ---------------------------------------------------------

void CItem::SetAcceptMouse(enumACCEPTMOUSE mode) {
    // Clears the mode's bits before writing the new ones; the second mask keeps an oversized mode
    // from spilling into neighbouring flags.
    m_flags = (m_flags & ~FLAG_ACCEPT_MOUSE_MASK) |
              ((DWORD(mode) << FLAG_ACCEPT_MOUSE_SHIFT) & FLAG_ACCEPT_MOUSE_MASK);
}

void CItem::SetAcceptMouseEvent(bool accept) {
    // Accepting means inheriting here, so an earlier explicit ACCEPTMOUSE_ACCEPT is replaced as
    // well.
    SetAcceptMouse(accept ? ACCEPTMOUSE_INHERIT : ACCEPTMOUSE_REJECT);
}

bool CItem::IsAcceptMouseEvent() const {
    const enumACCEPTMOUSE mode = GetAcceptMouse();
    // Looks at this item's mode alone: an inheriting item answers true whatever its parents are
    // set to.
    return mode == ACCEPTMOUSE_INHERIT || mode == ACCEPTMOUSE_ACCEPT;
}

// ---- visual state ------------------------------------------------------------------

CItem::enumSTATE CItem::GetItemState() const {
    // The order of the tests is the precedence: disabled beats dragging, and dragging beats pushed
    // and hot.
    if (!IsEnabledInherit()) return STATE_DISABLED;
    if (IsDragging()) return STATE_DRAGGING;
    enumSTATE state = STATE_NORMAL;
    if (IsCaptured())
        state = IsMouseIn() ? STATE_PUSHED : STATE_NORMAL;
    else if (IsMouseIn())
        state = STATE_HOT;
    // This also covers a captured item whose mouse has moved off: it is normal by the test above,
    // and becomes hot-out if it supports that state and has been under the mouse.
    if (state == STATE_NORMAL && IsItemStateHotOutExist() && HasFlag(FLAG_BEEN_UNDER_MOUSE))
        return STATE_HOTOUT;
    return state;
}

CString CItem::ItemState2Text(enumSTATE state) {
    static const struct {
        enumSTATE state;
        const wchar_t* text;
    } table[] = {
        {STATE_NORMAL, L"Normal"}, {STATE_HOTOUT, L"HotOut"},     {STATE_HOT, L"Hot"},
        {STATE_PUSHED, L"Pushed"}, {STATE_DISABLED, L"Disabled"}, {STATE_DRAGGING, L"Dragging"},
    };
    for (auto row = std::rbegin(table); row != std::rend(table); ++row) {
        if (row->state == state) return CString(row->text);
    }
    // A state outside the table gives an empty text.
    return CString();
}

CString CItem::GetItemStateDefaultText() {
    return ItemState2Text(STATE_NORMAL);
}

// ---- colour depth --------------------------------------------------------------------

void CItem::SetColorDepth(int depth, bool update) {
    // -1 stands for no depth of its own, and anything lower is treated alike: -5 is stored as -1
    // and the item inherits again.
    depth = std::clamp(depth, -1, GetColorDepthMax());
    if (GetColorDepthOwn() == depth) return;
    Side().m_colorDepth = static_cast<short>(depth);
    // Set only after Side() has been used to store the depth: GetColorDepthByClimbing follows
    // m_side on the strength of this flag, without a null check.
    SetFlag(FLAG_COLOR_DEPTH_OWN, depth >= 0);
    NoteInheritedDrawChange();
    CLifeWatch watch(this);
    OnColorDepthChanged(depth);
    if (!update || !watch.IsAlive() || !IsCreated()) return;
    // Inheriting descendants are repainted with the item; popups lie outside it.
    UpdateItemAllPopupChildItem();
    UpdateItem(false);
}

int CItem::GetColorDepth() const {
    // A draw state found for the item answers first; the climb up the parents is the fallback.
    if (const CDrawState* state = CDrawState::Of(this)) return state->GetColorDepth();
    return GetColorDepthByClimbing();
}

int CItem::GetColorDepthByClimbing() const {
    // The flags answer for each ancestor: the paint walk asks this for every
    // item drawn, and the side blocks on the way would each be a load more.
    for (const CItem* item = this; item; item = item->m_parent) {
        // The nearest own depth wins and depths do not combine: with 3 on the parent and 1 on the
        // grandparent, an inheriting item gets 3.
        if (item->HasFlag(FLAG_COLOR_DEPTH_OWN)) return item->m_side->m_colorDepth;
    }
    return GetColorDepthMax();
}

float CItem::GetColorDepth_f() const {
    // The cast comes before the division to keep the fraction: depth 1 of a maximum of 4 gives
    // 0.25, not 0.
    return static_cast<float>(GetColorDepth()) / GetColorDepthMax();
}

// ---- switches ------------------------------------------------------------------------

void CItem::SetDefaultDrawEnable(bool enable) {
    if (IsDefaultDrawEnable() == enable) return;
    SetFlag(FLAG_DEFAULT_DRAW, enable);
    if (IsCreated()) UpdateItem(false);
}

void CItem::SetAnimationEnable(bool own, bool enable) {
    // With own false the enable value is still stored, but IsAnimationEnable passes over it and
    // asks the parents.
    SetFlag(FLAG_ANIMATION_OWN, own);
    SetFlag(FLAG_ANIMATION_ENABLE, enable);
}

bool CItem::IsAnimationEnable() const {
    for (const CItem* item = this; item; item = item->m_parent) {
        // The nearest item with its own setting decides, so a child can animate under a parent
        // that has animation off. With no setting on the chain, animation is on.
        if (item->HasFlag(FLAG_ANIMATION_OWN)) return item->HasFlag(FLAG_ANIMATION_ENABLE);
    }
    return true;
}

void CItem::GetAnimationEnableOwn(bool& own, bool& enable) const {
    own = HasFlag(FLAG_ANIMATION_OWN);
    enable = HasFlag(FLAG_ANIMATION_ENABLE);
}

void CItem::SetMoveEnable(bool enable) {
    if (IsMoveEnable() == enable) return;
    SetFlag(FLAG_MOVE_ENABLE, enable);
    OnChangedMoveEnable();
}

// ---- cursor and hover ------------------------------------------------------------------

void CItem::SetCursor(HICON cursor) {
    auto* module = TakeHookModule<CItemsLocalModules::CIIMouseCursor>();
    if (module->m_cursor == cursor) return;
    module->m_cursor = cursor;
    if (m_itemsWnd) m_itemsWnd->RefreshMouseCursor();
}

void CItem::ReleaseCursor() {
    // Without a cursor module this deletes null, which does nothing.
    delete FindHookModule<CItemsLocalModules::CIIMouseCursor>();
}

void CItem::SetMouseHover(UINT hoverTime) {
    if (hoverTime > 0) {
        TakeHookModule<CItemsLocalModules::CIIMouseHover>()->m_hoverTime = hoverTime;
        return;
    }
    // A time of 0 removes the module, which is why GetMouseHover can report 0 for no hover.
    delete FindHookModule<CItemsLocalModules::CIIMouseHover>();
}

DWORD CItem::GetMouseHover() const {
    const auto* module = FindHookModule<CItemsLocalModules::CIIMouseHover>();
    return module ? module->m_hoverTime : 0;
}

// ---- capture ---------------------------------------------------------------------------

void CItem::CaptureOn() {
    if (m_itemsWnd) m_itemsWnd->SetCaptureItem(Badge(), this);
}

void CItem::CaptureOff() {
    // Only the holder can let go, so another item's capture is left alone. IsCaptured() also
    // proves that the window pointer is set.
    if (IsCaptured()) m_itemsWnd->SetCaptureItem(Badge(), nullptr);
}

bool CItem::IsCaptured() const {
    return m_itemsWnd && m_itemsWnd->GetCapturedItem() == this;
}

CItem* CItem::GetCapturedItem() const {
    return m_itemsWnd ? m_itemsWnd->GetCapturedItem() : nullptr;
}

bool CItem::IsDragging() const {
    return m_itemsWnd && m_itemsWnd->GetDraggingItem() == this;
}

bool CItem::IsDragOver() const {
    return m_itemsWnd && m_itemsWnd->GetOnDragOver() == this;
}
