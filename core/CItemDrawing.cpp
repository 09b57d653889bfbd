// CItem drawing: the visible part of an area (clipped by the ancestors up to
// the nearest popup or the base item), invalidation through the host window,
// and the recursive drawing of an item and its non-popup descendants.
#include "core/CItem.h"

#include "host/CItemsWnd.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <vector>

bool CItem::GetVisiblePart(CRect& rect) const {
    // Near the base item the climb is a few steps, cheaper than keeping the
    // window's path up to date (an animation step invalidates items under
    // one parent after another); deeper items follow the path.
    constexpr unsigned kClimbedDepth = 8;
    if (m_depth <= kClimbedDepth) return GetVisiblePartByClimbing(rect);
    const CVisiblePartCache::CEntry* entry = GetVisiblePartEntry();
    if (!entry) return GetVisiblePartByClimbing(rect);
    const CRect& clip = entry->clip;
    const long long left = std::max<long long>(rect.left + entry->originX, clip.left);
    const long long top = std::max<long long>(rect.top + entry->originY, clip.top);
    const long long right = std::min<long long>(rect.right + entry->originX, clip.right);
    const long long bottom = std::min<long long>(rect.bottom + entry->originY, clip.bottom);
    if (left >= right || top >= bottom) return false;
    rect.SetRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                 static_cast<int>(bottom));
    return true;
}

bool CItem::GetVisiblePartByClimbing(CRect& rect) const {
    // A non-popup item is clipped by itself and each ancestor up to the
    // nearest popup or the base item; a popup only by its own rectangle.
    // The part is kept in locals and stored once: every animated item asks
    // this on every step.
    LONG left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    auto shiftAndClip = [&](const RECT& bounds, LONG x, LONG y) {
        left = std::max(left + x, bounds.left);
        top = std::max(top + y, bounds.top);
        right = std::min(right + x, bounds.right);
        bottom = std::min(bottom + y, bounds.bottom);
        return left < right && top < bottom;
    };
    const CItem* item = this;
    while (item->m_parent && !item->IsPopup()) {
        if (!shiftAndClip(item->m_rect, item->m_rect.left, item->m_rect.top)) return false;
        item = item->m_parent;
    }
    const CRect bounds = item->m_parent ? item->GetRectBaseScale() : item->GetRectMyScale();
    if (!shiftAndClip(bounds, bounds.left, bounds.top)) return false;
    rect.SetRect(left, top, right, bottom);
    return true;
}

// ---- the visible-part cache ----------------------------------------------------------

namespace {

using CVisibleEntry = CItem::CVisiblePartCache::CEntry;

// `rect` shifted by `offset` and cut to `bounds`; false when nothing is left
// (what IntersectRect answers, without its calls: this runs for each child
// drawn).
bool ShiftAndClip(CRect& rect, const POINT& offset, const RECT& bounds) {
    const LONG left = std::max(rect.left + offset.x, bounds.left);
    const LONG top = std::max(rect.top + offset.y, bounds.top);
    const LONG right = std::min(rect.right + offset.x, bounds.right);
    const LONG bottom = std::min(rect.bottom + offset.y, bounds.bottom);
    if (left >= right || top >= bottom) return false;
    rect.SetRect(left, top, right, bottom);
    return true;
}

long long ClampOffset(long long value) {
    return std::clamp<long long>(value, -CItem::kMaxOffset, CItem::kMaxOffset);
}

// The entry of an item below one whose entry is known: what the climbing
// walk computes, in base coordinates and 64 bits.
CVisibleEntry EntryBelow(const CVisibleEntry& parent, const CItem* item) {
    const CRect& rect = item->GetRect();
    CVisibleEntry entry{item,
                        item->GetSerial(),
                        0,
                        0,
                        parent.positionX + rect.left,
                        parent.positionY + rect.top,
                        CRect(0, 0, 0, 0)};
    if (item->IsPopup()) {
        // As GetRectBaseScale places it: cut by nothing above it.
        const CRect placed(rect.left + static_cast<int>(ClampOffset(parent.positionX)),
                           rect.top + static_cast<int>(ClampOffset(parent.positionY)),
                           rect.right + static_cast<int>(ClampOffset(parent.positionX)),
                           rect.bottom + static_cast<int>(ClampOffset(parent.positionY)));
        entry.originX = placed.left;
        entry.originY = placed.top;
        entry.clip = placed;
        return entry;
    }
    entry.originX = parent.originX + rect.left;
    entry.originY = parent.originY + rect.top;
    const long long left = std::max<long long>(parent.originX + rect.left, parent.clip.left);
    const long long top = std::max<long long>(parent.originY + rect.top, parent.clip.top);
    const long long right = std::min<long long>(parent.originX + rect.right, parent.clip.right);
    const long long bottom = std::min<long long>(parent.originY + rect.bottom, parent.clip.bottom);
    if (left < right && top < bottom)
        entry.clip.SetRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                           static_cast<int>(bottom));
    return entry;
}

}  // namespace

const CItem::CVisiblePartCache::CEntry* CItem::CVisiblePartCache::Find(const CItem* item) const {
    const size_t depth = item->m_depth;
    if (depth >= m_path.size()) return nullptr;
    const CEntry& entry = m_path[depth];
    return entry.item == item && entry.serial == item->m_serial ? &entry : nullptr;
}

void CItem::CVisiblePartCache::Forget(const CItem* item) {
    if (Find(item)) m_path.resize(item->m_depth);
}

void CItem::ForgetVisiblePart() const {
    if (m_itemsWnd) m_itemsWnd->GetVisiblePartCache(Badge()).Forget(this);
}

const CItem::CVisiblePartCache::CEntry* CItem::GetVisiblePartEntry() const {
    if (!m_itemsWnd || !m_itemsWnd->GetpCItemBase()) return nullptr;
    CVisiblePartCache& cache = m_itemsWnd->GetVisiblePartCache(Badge());
    // Up to the nearest item with an entry, or the base item; the items
    // climbed are noted on the stack, not in a list made for each call.
    boost::container::small_vector<const CItem*, 16> climbed;
    const CItem* known = this;
    while (!cache.Find(known)) {
        if (!known->m_parent) {
            if (known != m_itemsWnd->GetpCItemBase()) return nullptr;
            const CRect bounds = known->GetRectBaseScale();
            cache.m_path.assign(1, {known, known->m_serial, bounds.left, bounds.top, 0, 0, bounds});
            break;
        }
        climbed.push_back(known);
        known = known->m_parent;
    }
    cache.m_path.resize(static_cast<size_t>(known->m_depth) + 1);
    for (auto item = climbed.rbegin(); item != climbed.rend(); ++item) {
        if ((*item)->m_depth != cache.m_path.size()) return nullptr;  // depths out of step: no cache
        cache.m_path.push_back(EntryBelow(cache.m_path.back(), *item));
    }
    return &cache.m_path.back();
}

bool CItem::GetValidateRect(CRect& rect) const {
    if (!IsDrawn() || !IsCreated()) return false;
    CRect visible = GetRectMyScale();
    if (!GetVisiblePart(visible)) return false;
    rect = visible;
    return true;
}

void CItem::UpdateItem(bool immediate) {
    UpdateItemRect(GetRectMyScale(), immediate);
}

void CItem::UpdateItemRect(const CRect& requested, bool immediate) const {
    if (!IsDrawn() || !IsCreated()) return;
    // Any area the caller names is held in the item coordinate range, so
    // that moving it up the tree stays inside the int range.
    auto clamp = [](int value) { return std::clamp(value, -kMaxCoordinate, kMaxCoordinate); };
    const CRect rect(clamp(requested.left), clamp(requested.top), clamp(requested.right),
                     clamp(requested.bottom));
    // With the whole bitmap waiting for a paint no area adds anything: a
    // tree built before its first paint walks no ancestors for each item.
    if (!immediate && m_itemsWnd->IsWholeBitmapPending()) return;
    bool handedOver = false;
    if (IsAlwaysTransparent()) {
        // No surface of its own: only what its non-popup children cover.
        for (INT_PTR i = GetChildItems().GetSize() - 1; i >= 0; --i) {
            const CItem* child = GetChildItems().GetAt(i);
            CRect part;
            if (child->IsPopup() || !part.IntersectRect(rect, child->m_rect)) continue;
            if (!GetVisiblePart(part)) continue;
            m_itemsWnd->AddValidateRect(Badge(), part);
            handedOver = true;
        }
    } else {
        CRect part = rect;
        if (GetVisiblePart(part)) {
            m_itemsWnd->AddValidateRect(Badge(), part);
            handedOver = true;
        }
    }
    // A paint under way takes the area with its next round: painting again
    // from inside it would re-enter the tree walk.
    if (handedOver && immediate && m_itemsWnd->GetSafeHwnd() && !m_itemsWnd->IsPainting())
        ::SendMessageW(m_itemsWnd->GetSafeHwnd(), WM_PAINT, 0, 0);
}

void CItem::UpdateItemAllPopupChildItem() {
    // Popup descendants lie outside the item's area.
    if (!HasFlag(FLAG_HAS_POPUP_CHILD)) return;
    CItemPtrArray popups;
    GetAllPopupChildCItem(popups);
    for (INT_PTR i = popups.GetSize() - 1; i >= 0; --i) popups.GetAt(i)->UpdateItem(false);
}

// ---- what a drawn item inherits ------------------------------------------------------

thread_local const CItem::CDrawState* CItem::CDrawState::s_innermost = nullptr;
thread_local unsigned CItem::CDrawState::s_changes = 0;

CItem::CDrawState::CDrawState(const CItem* item) : m_item(item), m_outer(s_innermost), m_changes(s_changes) {
    // Inside a walk the innermost state is the parent's.
    const CDrawState* parent = m_outer;
    const bool inherits = parent && parent->m_item == item->m_parent && parent->IsFresh();
    if (item->HasFlag(FLAG_COLOR_DEPTH_OWN))
        m_colorDepth = item->m_side->m_colorDepth;
    else
        m_colorDepth = inherits ? parent->m_colorDepth : item->GetColorDepthByClimbing();
    // An item with colours of its own finds them on itself.
    if (inherits && !item->HasFlag(FLAG_FONT_COLOR_MODULE))
        m_textColor = parent->m_textColor;
    else
        m_textColor = item->GetFontColor().GetTextColor();
    s_innermost = this;
}

CItem::CDrawState::~CDrawState() {
    s_innermost = m_outer;
}

const CItem::CDrawState* CItem::CDrawState::Of(const CItem* item) {
    const CDrawState* state = s_innermost;
    return state && state->m_item == item && state->IsFresh() ? state : nullptr;
}

void CItem::CDrawState::NoteChange() {
    ++s_changes;
}

bool CItem::CDrawState::IsFresh() const {
    return m_changes == s_changes;
}

// ---- the drawing walk ---------------------------------------------------------------

// An item and what it draws are inlined into both callers: one frame
// fewer for each level of the walk.
#if defined(__GNUC__)
#define ITEMS_DRAW_LEVEL __attribute__((always_inline)) inline
#else
#define ITEMS_DRAW_LEVEL __forceinline
#endif

namespace {

// A child noted by a drawing walk, with its entry in the parent's table.
struct CDrawEntry {
    CItem* item;
    WORD serial;
    unsigned entry;
};

// The children noted by the drawing walks under way on this thread, a block
// per walk: a walk keeps its block's offset, as the walks inside it grow the
// store.
thread_local std::vector<CDrawEntry> t_drawStore;

struct CDrawBlock {
    const size_t first = t_drawStore.size();
    CDrawBlock() = default;
    CDrawBlock(const CDrawBlock&) = delete;
    CDrawBlock& operator=(const CDrawBlock&) = delete;
    ~CDrawBlock() { t_drawStore.resize(first); }
    size_t Count() const { return t_drawStore.size() - first; }
    const CDrawEntry& operator[](size_t i) const { return t_drawStore[first + i]; }
};

}  // namespace

void CItem::NoteChildrenToDraw(const CRect& itemRect, const CRect& clip) {
    GetChildHitTable();
    CRect localClip = clip;
    localClip.OffsetRect(-itemRect.left, -itemRect.top);
    static thread_local std::vector<unsigned> entries;
    entries.clear();
    FindChildEntriesInRect(localClip, entries);
    for (unsigned entry : entries) {
        CItem* const child = GetChildOfEntry(entry);
        t_drawStore.push_back({child, child->m_serial, entry});
    }
}

bool CItem::DrawChildren(const CRect& itemRect, const CRect& clip, const CLifeWatch& watch) {
    // A leaf has no child slots at all: asked for every item drawn.
    if (GetChildSlotCount() == 0 || GetChildItems().GetSize() == 0) return true;
    // The walk visits the children that met the clip as it began, lowest
    // first, like every walk that calls out; the table's order finds them,
    // so that a map of a million elements draws the few in view. Finding
    // them is out of line, off the frames of the recursion.
    const CDrawBlock block;
    NoteChildrenToDraw(itemRect, clip);
    CChildHitTable& table = *m_side->m_childHitTable;
    const unsigned builds = table.m_builds, moves = table.m_moves;
    struct CDrawUnderWay {
        CChildHitTable& table;
        const CLifeWatch& watch;
        ~CDrawUnderWay() {
            if (watch.IsDeleted() || --table.m_drawsUnderWay > 0) return;
            table.m_childrenAsDrawBeganKept = false;
            std::vector<CChildRef>().swap(table.m_childrenAsDrawBegan);
        }
    } underWay{table, watch};
    ++table.m_drawsUnderWay;
    for (size_t i = 0; i < block.Count(); ++i) {
        // While the table stands as the walk found it, its entries are the
        // children array, and a child in the array is created (items enter
        // and leave the array and the registry together). Once a child's
        // drawing changed the table, each child left is checked in full.
        if (!table.m_valid || table.m_builds != builds || table.m_moves != moves)
            return DrawChildrenLeft(itemRect, clip, builds, i == 0 ? 0 : block[i - 1].entry + 1);
        block[i].item->DrawAsChild(itemRect, clip);
        if (!watch.IsAlive()) return false;
    }
    return true;
}

ITEMS_DRAW_LEVEL void CItem::DrawWithChildren(const CRect& itemRect, const CRect& clip) {
    CRDib* dib = m_itemsWnd ? m_itemsWnd->GetDibOffscreen() : nullptr;
    // An always-transparent item has no surface: its invalidation covers
    // only its children, so anything it drew itself would stay behind as a
    // ghost when it moves or hides.
    const bool ownSurface = !IsAlwaysTransparent();
    // Out of line: a trace must not grow the frames of the recursion.
    if (ITEMS_TRACE_ON(PAINT)) TraceDraw(itemRect, clip, ownSurface);
    const CDrawState state(this);
    CLifeWatch watch(this);
    if (ownSurface) OnDraw(dib, itemRect, clip);
    if (!watch.IsAlive() || !DrawChildren(itemRect, clip, watch)) return;
    if (ownSurface) OnDrawAfterChildDraw(dib, itemRect, clip);
}

void CItem::OnBaseDraw(const CRect& itemRect, const CRect& clip) {
    DrawWithChildren(itemRect, clip);
}

void CItem::DrawAsChild(const CRect& parentRect, const CRect& parentClip) {
    if (!IsVisible() || IsPopup()) return;  // popups are drawn by the window, last
    CRect clip = m_rect;
    if (!ShiftAndClip(clip, parentRect.TopLeft(), parentClip)) return;
    const CRect rect(m_rect.left + parentRect.left, m_rect.top + parentRect.top, m_rect.right + parentRect.left,
                     m_rect.bottom + parentRect.top);
    DrawWithChildren(rect, clip);
}

bool CItem::DrawChildrenLeft(const CRect& itemRect, const CRect& clip, unsigned builds, size_t from) {
    const CChildHitTable& table = *m_side->m_childHitTable;
    const CDrawBlock block;
    if (table.m_childrenAsDrawBeganKept && table.m_childrenAsDrawBeganBuild == builds) {
        const std::vector<CChildRef>& began = table.m_childrenAsDrawBegan;  // the children changed
        for (size_t entry = from; entry < began.size(); ++entry)
            t_drawStore.push_back({began[entry].item, began[entry].serial, static_cast<unsigned>(entry)});
    } else if (table.m_builds == builds) {
        const CItemPtrArray& children = GetChildItems();  // only rectangles changed
        for (INT_PTR entry = static_cast<INT_PTR>(from); entry < children.GetSize(); ++entry) {
            CItem* const child = children.GetAt(entry);
            t_drawStore.push_back({child, child->m_serial, static_cast<unsigned>(entry)});
        }
    } else {
        return true;  // nested in another walk of this item's children: the next paint shows the rest
    }
    CLifeWatch watch(this);
    for (size_t i = 0; i < block.Count(); ++i) {
        const CDrawEntry child = block[i];
        if (!IsLiveChild({child.item, child.serial})) continue;
        child.item->DrawAsChild(itemRect, clip);
        if (!watch.IsAlive()) return false;
    }
    return true;
}
