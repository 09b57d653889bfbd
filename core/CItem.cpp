// CItem: construction, the life watch, lifecycle, tree, names, search, class
// names and the module registry. The other topics live in CItem*.cpp (see the
// map in CItem.h).
#include "core/CItem.h"

#include "core/CIIFont.h"
#include "core/CItemsLocalModules.h"
#include "core/CItemsTypeName.h"
#include "host/CItemsWnd.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Items are constructed on several interface threads; the counter wraps from
// 65535 to 0.
std::atomic<WORD> g_nextSerial{0};

// Each interface thread's default for its new items. Every item constructed
// reads it, so it is the thread's own variable rather than an entry of a
// locked table; a plain flag outlives static destruction as well.
thread_local bool t_defaultDefaultDrawEnable = true;

}  // namespace

// ---- life watch --------------------------------------------------------------

thread_local CItem::CLifeWatch* CItem::CLifeWatch::s_innermost = nullptr;

CItem::CLifeWatch::CLifeWatch(const CItem* item, CItemHookModule** pass, int passCount)
    : m_item(item),
      m_itemsWnd(item->m_itemsWnd),
      m_pass(pass),
      m_outer(s_innermost),
      m_passCount(passCount),
      m_serial(item->m_serial) {
    s_innermost = this;
    // A created item is in its window's registry whenever code can run
    // (items enter and leave it with their window pointer), so IsAlive
    // needs no lookup until an item of the window leaves the registry:
    // an event to a million elements costs no million lookups.
    if (!m_itemsWnd) return;
    m_seenRegistered = true;
    m_seenAtRelease = m_itemsWnd->GetReleasedItemCount();
}

CItem::CLifeWatch::~CLifeWatch() {
    s_innermost = m_outer;
}

bool CItem::CLifeWatch::IsAlive() const {
    if (m_deleted || m_windowGone) return false;
    if (!m_itemsWnd) return true;
    if (m_seenRegistered && m_seenAtRelease == m_itemsWnd->GetReleasedItemCount()) return true;
    m_seenRegistered = m_itemsWnd->IsCreatedCItem(m_item, m_serial);
    m_seenAtRelease = m_itemsWnd->GetReleasedItemCount();
    return m_seenRegistered;
}

// Nested calls may watch the same item several times, so the walk goes through the whole chain
// instead of stopping at the first match. The chain is per thread: only watches of the deleting
// thread are marked.
void CItem::CLifeWatch::OnItemDeleted(const CItem* item) {
    for (CLifeWatch* watch = s_innermost; watch; watch = watch->m_outer) {
        if (watch->m_item == item) watch->m_deleted = true;
    }
}

void CItem::CLifeWatch::OnItemsWndDeleted(const CItemsWnd* itemsWnd) {
    for (CLifeWatch* watch = s_innermost; watch; watch = watch->m_outer) {
        if (watch->m_itemsWnd != itemsWnd) continue;
        watch->m_itemsWnd = nullptr;
        watch->m_windowGone = true;
    }
}

void CItem::CLifeWatch::OnHookModuleReleased(const CItem* item, const CItemHookModule* module) {
    for (CLifeWatch* watch = s_innermost; watch; watch = watch->m_outer) {
        if (watch->m_item != item) continue;
        for (int i = 0; i < watch->m_passCount; ++i) {
            // The entry is nulled, not removed, so the indexes of the pass in progress stay as
            // they are and ForEachHookModule skips the gap.
            if (watch->m_pass[i] == module) watch->m_pass[i] = nullptr;
        }
    }
}

DWORD ItemsUiThreadOf(const CItem* item) {
    return item ? ItemsUiThreadOf(item->GetItemsWnd()) : 0;
}

bool CItem::IsLiveChild(const CChildRef& child) const {
    // The order matters: child.item may be a dangling pointer until the registry has confirmed it,
    // and only then may m_parent be read. The parent test drops a child that a handler has moved
    // elsewhere.
    return m_itemsWnd && m_itemsWnd->IsCreatedCItem(child.item, child.serial) && child.item->m_parent == this;
}

const CItemPtrArray& CItem::NoChildren() {
    static const CItemPtrArray none;
    return none;
}

const CString& CItem::NoName() {
    static const CString none;
    return none;
}

const std::vector<CItemsAttachModule*>& CItem::NoAttachModules() {
    static const std::vector<CItemsAttachModule*> none;
    return none;
}

// ---- construction --------------------------------------------------------------

CItem::CItem()
    : m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)),
      m_flags(FLAG_VISIBLE | FLAG_ENABLED |
              (GetDefaultDefaultDrawEnable() ? DWORD{FLAG_DEFAULT_DRAW} : DWORD{0}) |
              (DWORD{ZORDERLEVEL_NORMAL} << FLAG_ZORDER_SHIFT) | FLAG_MOVE_ENABLE) {}

CItem::~CItem() {
    // Must come first: a Destroy or TearDown further up the stack learns from this mark that it
    // may not touch the item again. The watches that the calls below begin start unmarked, so
    // those calls run to their end.
    CLifeWatch::OnItemDeleted(this);
    // The derived parts are already gone here, so OnDestroy no longer reaches an override in a
    // derived class, while the hook modules still hear it. An item whose own handler must run has
    // to be destroyed before it is deleted.
    if (IsCreated()) {
        // Deleted from inside its own destruction: finish it here, the outer
        // Destroy sees the deletion and returns.
        if (IsCreatedExceptDestroy())
            Destroy();
        else
            TearDown();
    }
    DeleteAttachModuleAll();
    DeleteHookModuleAll();
}

void CItem::SetDefaultDefaultDrawEnable(bool enable) {
    t_defaultDefaultDrawEnable = enable;
}

bool CItem::GetDefaultDefaultDrawEnable() {
    return t_defaultDefaultDrawEnable;
}

// ---- lifecycle -------------------------------------------------------------------

bool CItem::Create(CItemsWnd* itemsWnd) {
    ITEMS_CHECK_UI_THREAD_OF(itemsWnd);
    if (!itemsWnd || IsCreated()) {
        ITEMS_REFUSE("no window, or an item created already");
        return false;
    }
    // A window whose native window was never made (or is gone) would paint
    // and route nothing.
    if (!itemsWnd->GetSafeHwnd()) {
        ITEMS_REFUSE("the window's native window was never created, or is gone");
        return false;
    }
    if (itemsWnd->GetpCItemBase()) {
        ITEMS_REFUSE("the window has a base item already");
        return false;
    }
    SetItemsWnd(itemsWnd);
    itemsWnd->SetBaseItem(Badge(), this);
    TakeAttachModule<CIIFont>();  // the base item is the root of font inheritance
    SetFlag(FLAG_DRAWN | FLAG_ENABLED_INHERIT, true);
    m_depth = 0;
    AssignRect(CRect(0, 0, 0, 0));
    CItemPtrArray self;
    self.Add(this);
    itemsWnd->RegistItems(Badge(), self);
    SetFlag(FLAG_CREATED_EXCEPT_DESTROY, true);

    CLifeWatch watch(this);
    NotifyCreateEnd();
    if (watch.IsAlive()) SetRect(m_rect);  // lets the window size the base item
    return true;
}

bool CItem::Create(CItem* parent) {
    ITEMS_CHECK_UI_THREAD_OF(parent);
    if (!parent) return false;
    CItemPtrArray self;
    self.Add(this);
    return parent->CreateChildItems(self);
}

bool CItem::IsAcceptableNewChild(const CItem* child) const {
    // A created entry (a duplicate becomes one as soon as its first occurrence
    // is taken) would get a second parent; this item and its ancestors are
    // created, so a cycle is refused by the same test.
    return child && !child->IsCreated() && child != this && m_depth < kMaxDepth;
}

bool CItem::CreateChildItems(const CItemPtrArray& children) {
    ITEMS_CHECK_UI_THREAD();
    if (!m_itemsWnd || !m_itemsWnd->GetpCItemBase()) {
        ITEMS_REFUSE("children are created under a created item only");
        return false;
    }
    CItemPtrArray accepted;
    accepted.SetSize(0, children.GetSize());
    // Each serial is noted while its child is at hand: the handlers that run
    // afterwards may delete any of them.
    std::vector<WORD> serials;
    serials.reserve(static_cast<size_t>(children.GetSize()));
    bool blockWantsParentRect = false;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        CItem* child = children.GetAt(i);
        if (!IsAcceptableNewChild(child)) continue;
        blockWantsParentRect = blockWantsParentRect || child->IsNotifyOnChangeParentRect();
        TakeAsNewChild(child);
        accepted.Add(child);
        serials.push_back(child->m_serial);
    }
    const bool all = accepted.GetSize() == children.GetSize();
    if (!all)
        ITEMS_REFUSE("an entry was null, repeated, created already, this item or an ancestor, or too deep");
    if (accepted.GetSize() == 0) return all;
    // Read as the block was taken: the next change of this item's rectangle
    // need not walk a million children to learn that none of them listens.
    const signed char wantedBefore = m_side ? m_side->m_childWantsParentRect : static_cast<signed char>(0);
    InsertChildTable(accepted, true);
    if (wantedBefore != kChildWantsParentRectUnknown)
        m_side->m_childWantsParentRect = (wantedBefore == 1 || blockWantsParentRect) ? 1 : 0;
    m_itemsWnd->RegistItems(Badge(), accepted);
    NotifyChildrenCreated(accepted, serials);
    return all;
}

void CItem::TakeAsNewChild(CItem* child) {
    child->m_parent = this;
    child->SetItemsWnd(m_itemsWnd);
    child->m_depth = static_cast<unsigned short>(m_depth + 1);
    child->SetFlag(FLAG_DRAWN, child->IsVisible() && IsDrawn());
    child->SetFlag(FLAG_ENABLED_INHERIT, child->IsEnabled() && IsEnabledInherit());
    child->AssignRect(CRect(0, 0, 0, 0));
    child->SetFlag(FLAG_CREATED_EXCEPT_DESTROY, true);
}

void CItem::NotifyChildrenCreated(const CItemPtrArray& block, const std::vector<WORD>& serials) {
    // While no item of the window has left its registry since the block
    // entered it, each child of the block is still registered: a block of a
    // million elements needs no million lookups.
    const DWORD releasedAtEntry = m_itemsWnd->GetReleasedItemCount();
    const auto isLive = [&](const CChildRef& child) {
        if (m_itemsWnd && m_itemsWnd->GetReleasedItemCount() == releasedAtEntry)
            return child.item->m_parent == this;
        return IsLiveChild(child);
    };
    CLifeWatch watch(this);
    for (INT_PTR i = 0; i < block.GetSize(); ++i) {
        const CChildRef child{block.GetAt(i), serials[static_cast<size_t>(i)]};
        if (!isLive(child)) continue;
        OnRegistedChildItem(child.item);
        if (!watch.IsAlive()) return;
        if (isLive(child)) child.item->NotifyCreateEnd();
        if (!watch.IsAlive()) return;
    }
}

void CItem::NotifyCreateEnd() {
    CallModulesThenItem(&CItemInterface::OnCreateEnd);
}

void CItem::Destroy() {
    // Without bit 15 the destruction has begun further up the stack.
    if (!IsCreated() || !IsCreatedExceptDestroy()) return;
    SetFlag(FLAG_CREATED_EXCEPT_DESTROY, false);
    CLifeWatch watch(this);
    CallModulesThenItem(&CItemInterface::OnDestroy);
    // The destructor finished the destruction, or the window went meanwhile.
    if (watch.IsDeleted() || !IsCreated()) return;
    TearDown();
}

void CItem::LeaveDeletedWindow() {
    SetItemsWnd(nullptr);
    m_parent = nullptr;
    m_depth = 0;
    KeepChildrenForDrawUnderWay();
    if (m_side) {
        m_side->m_childSlots.RemoveAll();
        m_side->m_childHoles = false;
    }
    InvalidateChildHitTable();  // a walk over it may be under way
    SetFlag(FLAG_CREATED_EXCEPT_DESTROY | FLAG_DRAWN | FLAG_ENABLED_INHERIT | FLAG_HAS_POPUP_CHILD |
                FLAG_BEEN_UNDER_MOUSE | FLAG_USER_EVENTING,
            false);
    m_flags = (m_flags & ~FLAG_ZORDER_MASK) | (DWORD{ZORDERLEVEL_NORMAL} << FLAG_ZORDER_SHIFT);
}

void CItem::TearDown() {
    CLifeWatch watch(this);
    while (Children().GetSize() > 0) {
        CItem* child = Children().GetAt(Children().GetSize() - 1);
        if (!child->IsCreatedExceptDestroy()) {
            // The child's own destruction is under way further up the stack
            // (its handler deleted this item): let it go on without a parent.
            RemoveChild(child);
            child->ForgetVisiblePart();
            child->m_parent = nullptr;
            child->SetFlag(FLAG_DRAWN | FLAG_ENABLED_INHERIT, false);
            continue;
        }
        child->Destroy();
        if (watch.IsDeleted() || !IsCreated()) return;
    }
    // A parent that is being destroyed and has a surface repaints an area
    // that holds this item's (a non-popup is clipped by it): the whole
    // subtree is invalidated once, not once a level.
    const bool coveredByParent =
        m_parent && !m_parent->IsCreatedExceptDestroy() && !m_parent->IsAlwaysTransparent() && !IsPopup();
    if (!coveredByParent) UpdateItemRect(GetRectMyScale(), false);
    SetZOrderLevel(ZORDERLEVEL_NORMAL, true);  // a popup leaves the window's popup list
    CItemsWnd* itemsWnd = m_itemsWnd;
    if (itemsWnd->GetCapturedItem() == this) {
        itemsWnd->SetCaptureItem(Badge(), nullptr);
        if (watch.IsDeleted() || !IsCreated()) return;
    }
    ForgetVisiblePart();
    itemsWnd->ReleaseCItem(Badge(), this);
    SetItemsWnd(nullptr);
    if (m_parent) m_parent->RemoveChild(this);
    // The popups below went without telling the ancestors (see
    // SetZOrderLevel); the root of the destruction does, once.
    if (m_parent && HasFlag(FLAG_HAS_POPUP_CHILD) && m_parent->IsCreatedExceptDestroy())
        m_parent->RefreshPopupChildFlagOfAncestors();
    SetFlag(FLAG_DRAWN | FLAG_ENABLED_INHERIT | FLAG_HAS_POPUP_CHILD | FLAG_BEEN_UNDER_MOUSE, false);
    // An item that lost its parent before it could leave its level (see the
    // children loop above) is normal again too: it is in no popup list now.
    m_flags = (m_flags & ~FLAG_ZORDER_MASK) | (DWORD{ZORDERLEVEL_NORMAL} << FLAG_ZORDER_SHIFT);
    m_parent = nullptr;
    m_depth = 0;
    NoteInheritedDrawChange();
}

bool CItem::SetParentItem(CItem* parent) {
    if (!parent || !m_parent || parent == m_parent || !IsCreatedExceptDestroy() ||
        !parent->IsCreatedExceptDestroy() || parent->m_itemsWnd != m_itemsWnd || IsChildCItem(parent, true)) {
        ITEMS_REFUSE("the new parent must be another created item of the same window, outside this subtree");
        return false;
    }
    if (parent->m_depth + 1 + GetSubtreeHeight() > kMaxDepth) {
        ITEMS_REFUSE("the move would make the tree deeper than the deepest it may be");
        return false;
    }

    CItem* oldParent = m_parent;
    UpdateItemAllPopupChildItem();
    UpdateItem(false);
    ForgetVisiblePart();  // with the entries of the subtree, at their old depths
    oldParent->RemoveChild(this);
    m_parent = parent;
    NoteInheritedDrawChange();
    SetSubtreeDepth(parent->m_depth + 1);
    parent->InsertChildTable(this, true);
    if (IsPopup() || HasFlag(FLAG_HAS_POPUP_CHILD)) {
        oldParent->RefreshPopupChildFlagOfAncestors();
        parent->RefreshPopupChildFlagOfAncestors();
    }

    // The inherited flags follow the new parent; their handlers may change the
    // tree again, so each step starts from the item's parent as it then is.
    if (!Update_PropertiesVisibleInherit(m_parent->IsDrawn()) || !m_parent) return true;
    if (!Update_PropertiesEnabledInherit(m_parent->IsEnabledInherit()) || !m_parent) return true;
    UpdateItem(false);
    UpdateItemAllPopupChildItem();
    return true;
}

// Both walk the subtree with a stack of their own: a subtree may be as deep
// as the limit allows.
int CItem::GetSubtreeHeight() const {
    int height = 0;
    std::vector<const CItem*> pending{this};
    while (!pending.empty()) {
        const CItem* item = pending.back();
        pending.pop_back();
        height = std::max(height, item->m_depth - m_depth);
        for (INT_PTR i = 0; i < item->Children().GetSize(); ++i) pending.push_back(item->Children().GetAt(i));
    }
    return height;
}

void CItem::SetSubtreeDepth(int depth) {
    const int shift = depth - m_depth;
    std::vector<CItem*> pending{this};
    while (!pending.empty()) {
        CItem* item = pending.back();
        pending.pop_back();
        item->m_depth = static_cast<unsigned short>(item->m_depth + shift);
        for (INT_PTR i = 0; i < item->Children().GetSize(); ++i) pending.push_back(item->Children().GetAt(i));
    }
}

void CItem::InsertChildTable(const CItemPtrArray& block, bool top) {
    if (block.GetSize() == 0) return;
    const CItemPtrArray& children = Children();
    const int level = block.GetAt(0)->GetZOrderLevel();
    INT_PTR at = -1;
    if (top) {
        at = 0;
        for (INT_PTR i = children.GetSize() - 1; i >= 0; --i) {
            if (children.GetAt(i)->GetZOrderLevel() >= level) {
                at = i + 1;
                break;
            }
        }
    } else {
        at = children.GetSize();
        for (INT_PTR i = 0; i < children.GetSize(); ++i) {
            if (children.GetAt(i)->GetZOrderLevel() <= level) {
                at = i;
                break;
            }
        }
    }
    KeepChildrenForDrawUnderWay();
    CItemPtrArray& slots = Side().m_childSlots;
    slots.InsertAt(at, nullptr, block.GetSize());
    for (INT_PTR i = 0; i < block.GetSize(); ++i) slots.SetAt(at + i, block.GetAt(i));
    NumberChildSlots(at);
    InvalidateChildHitTable();
}

void CItem::InsertChildTable(CItem* item, bool top) {
    CItemPtrArray block;
    block.Add(item);
    InsertChildTable(block, top);
}

void CItem::RemoveChild(CItem* child) {
    if (!m_side) return;  // no children
    CItemPtrArray& slots = m_side->m_childSlots;
    INT_PTR slot = child->m_slotInParent;
    if (slot >= slots.GetSize() || slots.GetAt(slot) != child) {
        slot = Children().GetIndex(child);  // not a child
        if (slot < 0) return;
    }
    KeepChildrenForDrawUnderWay();
    if (slot + 1 < slots.GetSize()) {
        slots.SetAt(slot, nullptr);
        m_side->m_childHoles = true;
    } else {
        // The topmost (as a destruction takes them) goes at once, with the
        // holes below it.
        INT_PTR end = slot;
        while (end > 0 && !slots.GetAt(end - 1)) --end;
        slots.SetSize(end);
        if (end == 0) m_side->m_childHoles = false;
    }
    InvalidateChildHitTable();
}

void CItem::CloseChildHoles() const {
    CItemPtrArray& slots = m_side->m_childSlots;
    m_side->m_childHoles = false;
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
        CItem* child = slots.GetAt(i);
        if (child) slots.SetAt(kept++, child);
    }
    slots.SetSize(kept);
    NumberChildSlots(0);
}

void CItem::NumberChildSlots(INT_PTR from) const {
    if (!m_side) return;
    const CItemPtrArray& slots = m_side->m_childSlots;
    for (INT_PTR i = from; i < slots.GetSize(); ++i)
        slots.GetAt(i)->m_slotInParent = static_cast<unsigned>(i);
}

CItem* CItem::GetBaseItem() const {
    return m_itemsWnd ? m_itemsWnd->GetpCItemBase() : nullptr;
}

// ---- names and search ------------------------------------------------------------

// Posting threads read the window pointer while the interface thread creates
// and destroys the item: it is written and read for posting atomically (a
// post that finds the item gone drops the message; one that races with its
// teardown is dropped at delivery, by the serial).
void CItem::SetItemsWnd(CItemsWnd* itemsWnd) {
    std::atomic_ref<CItemsWnd*>(m_itemsWnd).store(itemsWnd, std::memory_order_release);
}

CItemsWnd* CItem::GetItemsWndForPost() {
    return std::atomic_ref<CItemsWnd*>(m_itemsWnd).load(std::memory_order_acquire);
}

void CItem::SetName(const CString& name) {
    if (name == GetName()) return;
    if (m_itemsWnd) m_itemsWnd->ChangeItemName(Badge(), this, name, GetName());
    Side().m_name = name;
}

bool CItem::ExtraSearchChildCItem(CItem*&, const CString&, const CString&, bool) const {
    return false;
}

bool CItem::ExtraSearchChildCItem(CItemPtrArray&, const CString&, const CString&, bool) const {
    return false;
}

void CItem::SearchChildCItem(CItemPtrArray& found, const CString& name, const CString& className,
                             bool recursive) const {
    if (ExtraSearchChildCItem(found, name, className, recursive)) return;
    if (name.IsEmpty() && className.IsEmpty()) {
        found.Append(Children());
    } else {
        for (INT_PTR i = Children().GetSize() - 1; i >= 0; --i) {
            CItem* child = Children().GetAt(i);
            if (!name.IsEmpty() && child->GetName() != name) continue;
            if (!className.IsEmpty() && !child->ExistClassName(className)) continue;
            found.Add(child);
        }
    }
    if (!recursive) return;
    for (INT_PTR i = Children().GetSize() - 1; i >= 0; --i)
        Children().GetAt(i)->SearchChildCItem(found, name, className, true);
}

CItem* CItem::SearchChildCItem(const CString& name, const CString& className, bool recursive) const {
    CItem* extra = nullptr;
    if (ExtraSearchChildCItem(extra, name, className, recursive)) return extra;
    for (INT_PTR i = Children().GetSize() - 1; i >= 0; --i) {
        CItem* child = Children().GetAt(i);
        if (!name.IsEmpty() && child->GetName() != name) continue;
        if (className.IsEmpty() || child->ExistClassName(className)) return child;
    }
    if (!recursive) return nullptr;
    for (INT_PTR i = Children().GetSize() - 1; i >= 0; --i) {
        if (CItem* found = Children().GetAt(i)->SearchChildCItem(name, className, true)) return found;
    }
    return nullptr;
}

CItem* CItem::SearchChildCItemCache(const CString& name, const CString& className) {
    auto* cache = TakeAttachModule<CItemsLocalModules::CIISearchChildItemCache>();
    const CString key = name + L"," + className;
    if (CItem* cached = cache->Lookup(key)) return cached;
    CItem* found = SearchChildCItem(name, className, true);
    // Misses are not stored, so an item created later is found by the next call.
    if (found) cache->Store(key, found);
    return found;
}

// Appends without clearing, unlike GetAllPopupChildCItem. Empty filters accept every child, yet
// ExtraSearchChildCItem may still answer instead.
void CItem::GetAllChildCItem(CItemPtrArray& found, bool recursive) const {
    SearchChildCItem(found, CString(), CString(), recursive);
}

bool CItem::IsChildCItem(const CItem* item, bool orSelf) const {
    if (!item) return false;
    if (orSelf && item == this) return true;
    // Climbs from the item towards the root, so the cost depends on its depth and not on the size
    // of this subtree.
    for (const CItem* ancestor = item->m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == this) return true;
    }
    return false;
}

namespace {

// Whether the item is `root` or lies below it; each item on the way up is
// decided once and remembered, so that all the popups of a chain of nested
// popups are placed in the chain's length, not its square.
bool IsAtOrBelow(const CItem* item, std::unordered_map<const CItem*, bool>& decided) {
    std::vector<const CItem*> path;
    bool below = false;
    for (; item; item = item->GetParentItem()) {
        const auto known = decided.find(item);
        if (known != decided.end()) {
            below = known->second;
            break;
        }
        path.push_back(item);
    }
    for (const CItem* walked : path) decided.emplace(walked, below);
    return below;
}

}  // namespace

void CItem::GetAllPopupChildCItem(CItemPtrArray& found) const {
    found.RemoveAll();
    if (!m_itemsWnd) return;
    std::unordered_map<const CItem*, bool> decided{{this, true}};
    m_itemsWnd->ForEachPopupItem(true, [&](CItem* popup) {
        if (IsAtOrBelow(popup->m_parent, decided)) found.Add(popup);
    });
}

// ---- class names -----------------------------------------------------------------

const CString& CItem::GetClassNameW() {
    static const CString name(L"CItem");
    return name;
}

void CItem::GetClassNames(CStringArray* names) const {
    // Empties the list first, so an override that adds its own name has to call this before
    // adding.
    names->RemoveAll();
    names->Add(GetClassNameW());
}

bool CItem::ExistClassName(const CString& name) const {
    return name == GetClassNameW();
}

const char* CItem::GetTypeidName() const {
    // typeid on the dereferenced pointer yields the most-derived class; inside a constructor or
    // destructor it yields only the class being built or torn down.
    return CItemsTypeName::Of(typeid(*this));
}

CString CItem::GetTypeidNameBody() const {
    return CItemsTypeName::BodyOf(GetTypeidName());
}

// ---- module registry ---------------------------------------------------------------

namespace {
// Shared by the UI threads; each reads it only about its own items.
std::atomic<std::uint64_t> g_hookModulesSerial{1};
}  // namespace

std::uint64_t CItem::GetHookModulesSerial() {
    return g_hookModulesSerial.load(std::memory_order_relaxed);
}

void CItem::RegistHookModule(CItemHookModule* module) {
    m_hookModules.push_back(module);
    // The module is not of its final class yet: it is asked on the next pass.
    SetFlag(FLAG_RECT_HEARERS_KNOWN, false);
    g_hookModulesSerial.fetch_add(1, std::memory_order_relaxed);
}

void CItem::ReleaseHookModule(CItemHookModule* module) {
    m_hookModules.Remove(module);
    SetFlag(FLAG_RECT_HEARERS_KNOWN, false);
    g_hookModulesSerial.fetch_add(1, std::memory_order_relaxed);
    CLifeWatch::OnHookModuleReleased(this, module);
}

bool CItem::HasRectHearingHookModules() {
    if (m_hookModules.empty()) return false;
    if (!HasFlag(FLAG_RECT_HEARERS_KNOWN)) {
        const bool hears = std::any_of(m_hookModules.begin(), m_hookModules.end(),
                                       [](const CItemHookModule* module) { return module->HearsRectChanges(); });
        SetFlag(FLAG_RECT_HEARERS, hears);
        SetFlag(FLAG_RECT_HEARERS_KNOWN, true);
    }
    return HasFlag(FLAG_RECT_HEARERS);
}

void CItem::MoveHookModule(CItemHookModule* module, bool toFirst) {
    if (!m_hookModules.Remove(module)) return;
    if (toFirst)
        m_hookModules.push_back(module);  // the end of the array is called first
    else
        m_hookModules.push_front(module);
}

size_t CItem::CHookModuleList::size() const {
    if (IsOnHeap()) return HeapSize();
    size_t count = 0;
    while (count < kInline && m_slots[count]) ++count;
    return count;
}

void CItem::CHookModuleList::SetHeap(CItemHookModule** array, std::uint64_t size, std::uint64_t capacity) {
    m_slots[0] = reinterpret_cast<CItemHookModule*>(array);
    m_slots[1] = reinterpret_cast<CItemHookModule*>(static_cast<std::uintptr_t>(size | (capacity << 32)));
    for (size_t i = 2; i < kInline; ++i) m_slots[i] = OnHeapMark();
}

void CItem::CHookModuleList::InsertAt(size_t at, CItemHookModule* module) {
    ITEMS_ASSERT(module && module != OnHeapMark(), "a hook module needs an address");
    const size_t count = size();
    if (!IsOnHeap() && count < kInline) {
        std::copy_backward(m_slots + at, m_slots + count, m_slots + count + 1);
        m_slots[at] = module;
        return;
    }
    CItemHookModule** array = IsOnHeap() ? HeapArray() : nullptr;
    size_t capacity = IsOnHeap() ? HeapCapacity() : kInline;
    if (count == capacity) {
        // One more than the item holds first: a list's element with a fourth
        // module takes the smallest array that fits it.
        capacity = IsOnHeap() ? capacity * 2 : kInline + 1;
        CItemHookModule** const grown = NewArray(capacity);
        std::copy(begin(), end(), grown);
        if (array) FreeArray(array, HeapCapacity());
        array = grown;
    }
    std::copy_backward(array + at, array + count, array + count + 1);
    array[at] = module;
    SetHeap(array, count + 1, capacity);
}

bool CItem::CHookModuleList::Remove(const CItemHookModule* module) {
    const auto found = std::find(rbegin(), rend(), module);
    if (found == rend()) return false;
    CItemHookModule** const first = const_cast<CItemHookModule**>(begin());
    const size_t at = static_cast<size_t>(std::next(found).base() - begin());
    const size_t count = size();
    std::copy(first + at + 1, first + count, first + at);
    if (!IsOnHeap()) {
        m_slots[count - 1] = nullptr;
        return true;
    }
    SetHeap(HeapArray(), count - 1, HeapCapacity());
    if (count - 1 <= kInline) MoveInline();
    return true;
}

void CItem::CHookModuleList::MoveInline() {
    CItemHookModule** const array = HeapArray();
    const size_t count = HeapSize();
    const size_t capacity = HeapCapacity();
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
    std::copy(array, array + count, m_slots);
    FreeArray(array, capacity);
}

void CItem::RegistAttachModule(CItemsAttachModule* module) {
    Side().m_attachModules.push_back(module);
}

void CItem::ReleaseAttachModule(CItemsAttachModule* module) {
    if (!m_side) return;
    std::vector<CItemsAttachModule*>& modules = m_side->m_attachModules;
    const auto found = std::find(modules.rbegin(), modules.rend(), module);
    if (found == modules.rend()) return;
    modules.erase(std::next(found).base());
    NoteInheritedDrawChange();  // it may have been the item's own colours
}

namespace {

// The newest module whose run-time type name is `name`: the canonical pointer
// (what GetModuleName hands out) or any string of the same characters.
template <class MODULES>
auto FindModuleByName(const MODULES& modules, const char* name) -> typename MODULES::value_type {
    if (!name) return nullptr;
    for (auto i = modules.rbegin(); i != modules.rend(); ++i) {
        auto* module = *i;
        const char* moduleName = module->GetRunTimeTypeName();
        if (moduleName == name || std::strcmp(moduleName, name) == 0) return module;
    }
    return nullptr;
}

// The copy is in registration order, the reverse of the calling order. It holds borrowed pointers,
// which the item's own array no longer updates when a module is deleted.
template <class MODULES, class ARRAY>
void CopyModules(const MODULES& modules, ARRAY* out) {
    out->RemoveAll();
    for (auto* module : modules) out->Add(module);
}

}  // namespace

CItemHookModule* CItem::GetHookModule(const char* name) const {
    return FindModuleByName(m_hookModules, name);
}

void CItemsPendingChange::CountOnItem(CItem* item, bool added) {
    if (!item) return;
    // Counted in the side block; the flag lets the many items without one
    // answer at once.
    unsigned& count = item->Side().m_pendingChangeModules;
    if (added) {
        ++count;
    } else {
        ITEMS_ASSERT(count > 0, "a change module left an item that did not count it");
        --count;
    }
    item->SetFlag(CItem::FLAG_PENDING_CHANGES, count > 0);
}

bool CItem::HasOnlyHookModulesOf(std::initializer_list<const std::type_info*> types) const {
    for (const CItemHookModule* module : m_hookModules) {
        const std::type_info& moduleType = typeid(*module);
        const auto listed = [&](const std::type_info* type) { return IsModuleOfType(moduleType, *type); };
        if (std::none_of(types.begin(), types.end(), listed)) return false;
    }
    return true;
}

CItemsAttachModule* CItem::GetAttachModule(const char* name) const {
    return FindModuleByName(GetAttachModules(), name);
}

void CItem::GetHookModuleAll(CTypedPtrArray<CPtrArray, CItemHookModule*>* modules) const {
    CopyModules(m_hookModules, modules);
}

void CItem::GetAttachModuleAll(CTypedPtrArray<CPtrArray, CItemsAttachModule*>* modules) const {
    CopyModules(GetAttachModules(), modules);
}

// Deletes only the newest module of that type; with two of them a second call is needed. It may be
// called from within an event, since unregistering also clears the module from running passes.
bool CItem::DeleteHookModule(const char* name) {
    CItemHookModule* module = GetHookModule(name);
    if (!module) return false;
    delete module;  // its destructor unregisters it
    return true;
}

bool CItem::DeleteAttachModule(const char* name) {
    CItemsAttachModule* module = GetAttachModule(name);
    if (!module) return false;
    delete module;
    return true;
}

void CItem::DeleteHookModuleAll() {
    while (!m_hookModules.empty()) delete m_hookModules.back();
}

void CItem::DeleteAttachModuleAll() {
    while (!GetAttachModules().empty()) delete GetAttachModules().back();
}
