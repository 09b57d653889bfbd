// CIIGroupManager: the batch, elements, cursor and anchor, selection, order
// and membership, keys, and last the keyboard strategy
// (CIIGroupKeyDownOperation).
#include "modules/CIIGroupManager.h"

#include "modules/CIIGroupElement.h"

#include <algorithm>
#include <climits>

// ---- the batch ----------------------------------------------------------

void CIIGroupManager::CAfterNotify::Initialize(CIIGroupManager* manager, bool byUser) {
    if (m_manager || !manager || manager->m_pendingNotifier) return;
    m_manager = manager;
    m_byUser = byUser;
    const int count = manager->GetElementCount();
    for (int i = 0; i < count; ++i) {
        CIIGroupElement* element = manager->m_elements.GetAt(i);
        element->m_inBatch = true;
        element->m_selectedAtBatchStart = element->m_selected;
    }
    m_cursorAtStart = manager->m_cursorElement;
    m_cursorAtStartLeft = false;
    manager->m_pendingNotifier = this;
}

CIIGroupManager::CAfterNotify::~CAfterNotify() {
    if (m_manager) Finish();
}

// Clearing the pointer alone would lose a change: if the cursor element is released and no new
// cursor is set, both sides of the comparison in Finish are null. The flag records that the cursor
// did change.
void CIIGroupManager::CAfterNotify::ForgetElement(const CIIGroupElement* element) {
    if (element != m_cursorAtStart) return;
    m_cursorAtStart = nullptr;
    m_cursorAtStartLeft = true;
}

namespace {

// An item to notify, with the watch of the module that named it.
struct CNotifyTarget {
    // The item pointer may be used only while the watch is true, because an earlier handler may
    // have deleted the module that named it.
    CItem* item;
    std::shared_ptr<const bool> alive;

    bool IsAlive() const { return item && *alive; }
};

}  // namespace

void CIIGroupManager::CAfterNotify::Finish() {
    CIIGroupManager* const manager = m_manager;
    const CNotifyTarget managerTarget{manager->GetItem(), manager->m_life.Watch()};

    // What changed is collected before anything is called.
    std::vector<CNotifyTarget> cursorTargets;
    const bool cursorChanged = m_cursorAtStartLeft || m_cursorAtStart != manager->m_cursorElement;
    if (cursorChanged) {
        for (CIIGroupElement* element : {m_cursorAtStart, manager->m_cursorElement})
            if (element) cursorTargets.push_back({element->GetItem(), element->m_life.Watch()});
    }
    std::vector<CNotifyTarget> selectTargets;
    CUIntArray changedIndices;
    for (int i = 0; i < manager->GetElementCount(); ++i) {
        CIIGroupElement* element = manager->m_elements.GetAt(i);
        if (!element->m_inBatch || element->m_selectedAtBatchStart == element->m_selected) continue;
        selectTargets.push_back({element->GetItem(), element->m_life.Watch()});
        changedIndices.Add(static_cast<UINT>(i));
    }

    // Cleared before the calls, so that handlers may open batches of their own.
    manager->m_pendingNotifier = nullptr;
    m_manager = nullptr;

    const bool byUser = m_byUser;
    if (cursorChanged) {
        for (const CNotifyTarget& target : cursorTargets)
            if (target.IsAlive()) target.item->OnGroupElementCursorChanged(byUser);
        if (managerTarget.IsAlive()) managerTarget.item->OnGroupManagerCursorChanged(byUser);
    }
    for (const CNotifyTarget& target : selectTargets)
        if (target.IsAlive()) target.item->OnGroupElementSelectChanged(byUser);
    if (!changedIndices.IsEmpty() && managerTarget.IsAlive())
        managerTarget.item->OnGroupManagerSelectChanged(changedIndices, byUser);
}

// ---- construction -------------------------------------------------------

CIIGroupManager::CIIGroupManager(CItem* item) : CItemHookModule(item) {}

CIIGroupManager::~CIIGroupManager() {
    if (m_pendingNotifier) m_pendingNotifier->m_manager = nullptr;
    for (int i = 0; i < GetElementCount(); ++i) {
        CIIGroupElement* element = m_elements.GetAt(i);
        element->m_manager = nullptr;
        element->m_elementIndex = -1;
        element->m_inBatch = false;
    }
}

// ---- elements -------------------------------------------------------------

CIIGroupElement* CIIGroupManager::GetIIGroupElement(int index) const {
    if (index < 0 || index >= GetElementCount()) return nullptr;
    return m_elements.GetAt(index);
}

CItem* CIIGroupManager::GetGroupElement(int index) const {
    CIIGroupElement* element = GetIIGroupElement(index);
    return element ? element->GetItem() : nullptr;
}

int CIIGroupManager::GetElementIndex(const CItem* item) {
    const CIIGroupElement* element = CIIGroupElement::GetModule(item);
    return element ? element->GetElementIndex() : -1;
}

void CIIGroupManager::GetElementInRect(const CRect& rect, CElementArray& found) const {
    for (int i = GetElementCount() - 1; i >= 0; --i) {
        CIIGroupElement* element = m_elements.GetAt(i);
        CRect common;
        // IntersectRect yields false for an empty intersection, so rectangles that merely share an
        // edge do not count. Matches are added to whatever the array already holds.
        if (common.IntersectRect(&rect, &element->GetItem()->GetRect())) found.Add(element);
    }
}

void CIIGroupManager::AddElement(CIIGroupElement* element) {
    element->m_manager = this;
    element->m_inBatch = false;
    element->m_elementIndex = static_cast<int>(m_elements.Add(element));
}

// Restores the rule that an element's m_elementIndex equals its position in the array, for the
// half-open range [from, to). It must run after each change of the array, as Destroy and the
// selection code rely on the index.
void CIIGroupManager::Renumber(int from, int to) {
    for (int i = from; i < to; ++i) m_elements.GetAt(i)->m_elementIndex = i;
}

bool CIIGroupManager::AskSelectable(CIIGroupElement* element) {
    const std::shared_ptr<const bool> managerAlive = m_life.Watch();
    const std::shared_ptr<const bool> elementAlive = element->m_life.Watch();
    const bool selectable = GetItem()->OnGroupManagerIsSelectable(element->GetElementIndex());
    // The order of these tests matters: each watch is read before the object it guards, so
    // element->m_manager is reached only when both objects still exist.
    return selectable && *managerAlive && *elementAlive && element->m_manager == this;
}

template <class Fn>
bool CIIGroupManager::ForEachElementFromLast(Fn&& fn) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    for (int i = GetElementCount() - 1; i >= 0; --i) {
        // Application code called by fn may have released elements.
        if (i >= GetElementCount()) {
            // The loop's decrement then continues at the new last element. If the call at index 7
            // shrinks the array to 4 elements, index 6 is too high, i becomes 4, and the next call
            // gets index 3.
            i = GetElementCount();
            continue;
        }
        fn(m_elements.GetAt(i), i);
        if (!*alive) return false;
    }
    return true;
}

// ---- cursor and anchor ------------------------------------------------------

bool CIIGroupManager::SetCursorIIElement(CIIGroupElement* element) {
    // Setting the current cursor again succeeds without a question, so this call does not re-check
    // whether the element is still selectable.
    if (element == m_cursorElement) return true;
    CIIGroupElement* const previous = m_cursorElement;
    if (element && element->m_manager == this) {
        // A refusal leaves the old cursor in place.
        if (!AskSelectable(element)) return false;
        m_cursorElement = element;
        if (previous) previous->GetItem()->UpdateItem(false);
        element->GetItem()->UpdateItem(false);
        return true;
    }
    // Reached for null and for an element that belongs to another manager; both clear the cursor
    // and count as success.
    m_cursorElement = nullptr;
    if (previous) previous->GetItem()->UpdateItem(false);
    return true;
}

bool CIIGroupManager::SetCursorElement(int index) {
    return SetCursorIIElement(GetIIGroupElement(index));
}

CIIGroupElement* CIIGroupManager::GetFirstElement() {
    // The default is stored, not just returned. The anchor is an element, not an index, so it
    // follows that element through later reordering.
    if (!m_firstElement) m_firstElement = GetIIGroupElement(0);
    return m_firstElement;
}

void CIIGroupManager::SetFirstElement(int index) {
    SetFirstIIElement(GetIIGroupElement(index));
}

void CIIGroupManager::RefreshCursor(bool backward) {
    CIIGroupKeyDownOperation fallback;
    CIIGroupKeyDownOperation* operation = m_keyDownOperation ? m_keyDownOperation : &fallback;
    // Bound again on every use, because the operation is not owned by this manager and may have
    // been bound to another one, or to none.
    operation->SetGroupManager(this);
    operation->Refresh(backward);
}

// ---- selection ----------------------------------------------------------------

void CIIGroupManager::SetSelectAll(bool select) {
    CAfterNotify batch(this, false);
    if (!select) {
        // No element has index -1, so none is spared. Deselecting works in every select mode.
        SelectExceptElement(-1, false);
        return;
    }
    if (m_selectMode != SELECTMODE_MULTI) return;
    const bool alive = ForEachElementFromLast([&](CIIGroupElement* element, int) {
        // The flag is written directly, without SetSelect, so that a single redraw of the
        // manager's item after the loop serves all elements.
        if (!element->m_selected && AskSelectable(element)) element->m_selected = true;
    });
    if (alive) GetItem()->UpdateItem(false);
}

void CIIGroupManager::SelectExceptElement(int exceptIndex, bool select) {
    for (int i = GetElementCount() - 1; i >= 0; --i)
        if (i != exceptIndex) m_elements.GetAt(i)->m_selected = select;
    GetItem()->UpdateItem(false);
}

// ---- order and membership -------------------------------------------------------

// The new order over the affected part [0, size): entry k is the old index
// of the element that stands at k afterwards. The moved elements, in the
// order given, go just before the first element not moved at or after the
// insert position (at the end when there is none). Indices are valid and
// distinct.
std::vector<int> CIIGroupManager::ComputeNewOrder(int insertPos, const std::vector<int>& moved, int count) {
    int size = insertPos;
    for (int index : moved) size = std::max(size, index + 1);
    std::vector<char> isMoved(static_cast<size_t>(count), 0);
    for (int index : moved) isMoved[static_cast<size_t>(index)] = 1;
    int anchor = insertPos;
    while (anchor < size && isMoved[static_cast<size_t>(anchor)]) ++anchor;

    std::vector<int> order;
    order.reserve(static_cast<size_t>(size));
    for (int i = 0; i < anchor; ++i)
        if (!isMoved[static_cast<size_t>(i)]) order.push_back(i);
    order.insert(order.end(), moved.begin(), moved.end());
    for (int i = anchor; i < size; ++i)
        if (!isMoved[static_cast<size_t>(i)]) order.push_back(i);
    return order;
}

// The positions whose element changes; empty (0, 0) when none does.
CRRange<int> CIIGroupManager::ChangedRange(const std::vector<int>& order) {
    int begin = 0;
    int end = static_cast<int>(order.size());
    while (begin < end && order[static_cast<size_t>(begin)] == begin) ++begin;
    while (end > begin && order[static_cast<size_t>(end - 1)] == end - 1) --end;
    return begin < end ? CRRange<int>(begin, end) : CRRange<int>(0, 0);
}

namespace {

bool AreValidDistinctIndices(const CUIntArray& indices, int count) {
    std::vector<char> seen(static_cast<size_t>(count), 0);
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        const UINT index = indices.GetAt(i);
        // The comparison is unsigned, so a negative index stored as UINT becomes a huge value and
        // is refused. An empty list passes.
        if (index >= static_cast<UINT>(count) || seen[index]) return false;
        seen[index] = 1;
    }
    return true;
}

}  // namespace

bool CIIGroupManager::ReplaceOrder(int insertPos, const CUIntArray& indices, bool sort) {
    const int count = GetElementCount();
    if (insertPos < 0 || insertPos > count || !AreValidDistinctIndices(indices, count)) return false;

    std::vector<int> moved(static_cast<size_t>(indices.GetSize()));
    for (size_t i = 0; i < moved.size(); ++i)
        moved[i] = static_cast<int>(indices.GetAt(static_cast<INT_PTR>(i)));
    // Only the copy is sorted; the notification below receives the indices as the caller listed
    // them.
    if (sort) std::sort(moved.begin(), moved.end());
    const std::vector<int> order = ComputeNewOrder(insertPos, moved, count);
    const CRRange<int> range = ChangedRange(order);

    const int begin = range.GetLowerBound();
    const int end = range.GetUpperBound();
    // The old pointers are copied first, since writing in place would overwrite elements still to
    // be moved. Positions outside the range keep their elements, so within it order[k] also lies
    // in [begin, end) and order[k] - begin is a valid place in the copy. For {0, 4, 2, 1, 3},
    // position 1 takes before[3], the old element 4.
    std::vector<CIIGroupElement*> before(static_cast<size_t>(end - begin));
    for (int k = begin; k < end; ++k) before[static_cast<size_t>(k - begin)] = m_elements.GetAt(k);
    for (int k = begin; k < end; ++k)
        m_elements.SetAt(k, before[static_cast<size_t>(order[static_cast<size_t>(k)] - begin)]);
    Renumber(begin, end);

    // Covers position 0 up to the end of the affected part, not just the changed range. The
    // notification is sent even when nothing moved; the range is then (0, 0).
    CUIntArray newOrder;
    newOrder.SetSize(static_cast<INT_PTR>(order.size()));
    for (size_t k = 0; k < order.size(); ++k)
        newOrder.SetAt(static_cast<INT_PTR>(k), static_cast<UINT>(order[k]));
    GetItem()->OnGroupManagerElementOrderChanged(insertPos, indices, range, newOrder);
    return true;
}

void CIIGroupManager::ReleaseElement(const CRRange<int>& range) {
    const CRRange<int> removed = CRRange<int>::IntersectRect(range, CRRange<int>(0, GetElementCount()));
    if (removed.IsEmpty()) return;
    const int begin = removed.GetLowerBound();
    const int end = removed.GetUpperBound();

    if (m_cursorElement && removed.IsInRange(m_cursorElement->m_elementIndex)) m_cursorElement = nullptr;
    if (CIIGroupElement* first = GetFirstElement(); first && removed.IsInRange(first->m_elementIndex))
        m_firstElement = nullptr;
    for (int i = end - 1; i >= begin; --i) {
        CIIGroupElement* element = m_elements.GetAt(i);
        if (m_pendingNotifier) m_pendingNotifier->ForgetElement(element);
        element->m_manager = nullptr;
        element->m_elementIndex = -1;
        element->m_inBatch = false;
    }
    m_elements.RemoveAt(begin, end - begin);
    Renumber(begin, GetElementCount());
    GetItem()->OnGroupManagerReleaseElement(begin, end - begin);
}

// ---- keys -----------------------------------------------------------------------------

bool CIIGroupManager::DoKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Opened before the item's own handler runs, so selection changes made by that handler are
    // also reported once, as the user's.
    CAfterNotify batch(this, true);
    const std::shared_ptr<const bool> alive = m_life.Watch();
    if (GetItem()->OnGroupManagerProcKeyDown(nChar, nRepCnt, nFlags)) return true;
    if (!*alive) return false;
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    CIIGroupKeyDownOperation fallback;
    CIIGroupKeyDownOperation* operation = m_keyDownOperation ? m_keyDownOperation : &fallback;
    operation->SetGroupManager(this);
    return operation->Process(nChar, ctrl, shift);
}

bool CIIGroupManager::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    return DoKeyDown(nChar, nRepCnt, nFlags);
}

bool CIIGroupManager::OnChildKeyDownNotify(UINT nChar, UINT nRepCnt, UINT nFlags) {
    return DoKeyDown(nChar, nRepCnt, nFlags);
}

// ---- the keyboard strategy ----------------------------------------------------------

void CIIGroupManager::CIIGroupKeyDownOperation::SetGroupManager(CIIGroupManager* manager) {
    m_manager = manager;
    m_managerAlive = manager ? manager->m_life.Watch() : nullptr;
}

bool CIIGroupManager::CIIGroupKeyDownOperation::IsUsable(int index) {
    CIIGroupElement* element = m_manager->GetIIGroupElement(index);
    if (!element) return false;
    const CItem* item = element->GetItem();
    // The application is asked last, and only about visible, enabled items. Its answer may delete
    // the manager, so callers check IsBound before they use m_manager again.
    return item->IsVisible() && item->IsEnabled() && m_manager->AskSelectable(element);
}

// The search includes the index itself, and a negative one starts at 0. IsBound is tested before
// each read of the count because the previous IsUsable may have deleted the manager.
int CIIGroupManager::CIIGroupKeyDownOperation::GetNextEnableIndex(int index) {
    for (int i = std::max(index, 0); IsBound() && i < m_manager->GetElementCount(); ++i)
        if (IsUsable(i)) return i;
    return -1;
}

int CIIGroupManager::CIIGroupKeyDownOperation::GetPrevEnableIndex(int index) {
    // Needed besides the test in the loop, since the loop's start value already reads the element
    // count.
    if (!IsBound()) return -1;
    for (int i = std::min(index, m_manager->GetElementCount() - 1); IsBound() && i >= 0; --i)
        if (IsUsable(i)) return i;
    return -1;
}

int CIIGroupManager::CIIGroupKeyDownOperation::GetMinEnableElement() {
    return GetNextEnableIndex(0);
}

int CIIGroupManager::CIIGroupKeyDownOperation::GetMaxEnableElement() {
    return IsBound() ? GetPrevEnableIndex(m_manager->GetElementCount() - 1) : -1;
}

namespace {

// The cursor's index, or 0 when there is no cursor; -1 for an empty group.
int CursorIndexOrFirst(const CIIGroupManager& manager) {
    // Without a cursor, steps count from element 0, so Next(1) aims at index 1.
    if (const CIIGroupElement* cursor = manager.GetCursorElement()) return cursor->GetElementIndex();
    return manager.GetElementCount() > 0 ? 0 : -1;
}

}  // namespace

int CIIGroupManager::CIIGroupKeyDownOperation::Next(int step) {
    return Next(step, IsBound() && m_manager->IsRoundSelect());
}

int CIIGroupManager::CIIGroupKeyDownOperation::Back(int step) {
    return Back(step, IsBound() && m_manager->IsRoundSelect());
}

int CIIGroupManager::CIIGroupKeyDownOperation::Next(int step, bool roundSelect) {
    return StepFromCursor(step, true, roundSelect);
}

int CIIGroupManager::CIIGroupKeyDownOperation::Back(int step, bool roundSelect) {
    return StepFromCursor(step, false, roundSelect);
}

// Take indices 0 to 4 with 2 unusable. Forward 1 from 1 aims at 2 and lands on 3. Forward 1 from 4
// aims at 5 and is held at 4, or goes to 0 with round select. When no element is usable, first and
// last are both -1 and so is the result.
int CIIGroupManager::CIIGroupKeyDownOperation::StepFromCursor(int step, bool forward, bool roundSelect) {
    if (!IsBound()) return -1;
    const int current = CursorIndexOrFirst(*m_manager);
    if (current < 0) return -1;
    const int first = GetMinEnableElement();
    const int last = GetMaxEnableElement();
    // Computed in 64 bits so that a very large step cannot overflow int before it is clamped.
    const long long target =
        forward ? static_cast<long long>(current) + step : static_cast<long long>(current) - step;
    int result;
    if (target > last)
        result = last;
    else if (target < first)
        result = first;
    else
        result = forward ? GetNextEnableIndex(static_cast<int>(target))
                         : GetPrevEnableIndex(static_cast<int>(target));
    // A step of 0 wraps too: a forward refresh with round select goes to the first usable element.
    if (roundSelect && forward && (result <= current || current == last)) result = first;
    // Wrapping happens only when the step made no progress. With last at 4, forward 10 from 3
    // stops at 4, and only the next step wraps to the first. Backward mirrors this: from 0, back 1
    // is held at 0 and then becomes last.
    if (roundSelect && !forward && (result >= current || current == first)) result = last;
    return result;
}

void CIIGroupManager::CIIGroupKeyDownOperation::Refresh(bool backward) {
    // Without round select, a step of 0 keeps a usable cursor and otherwise finds the nearest
    // usable index in that direction. An index of -1 clears the cursor.
    const int index = backward ? Back(0) : Next(0);
    if (IsBound()) m_manager->SetCursorElement(index);
}

bool CIIGroupManager::CIIGroupKeyDownOperation::SelectAll() {
    if (!IsBound()) return false;
    m_manager->SetSelectAll(true);
    return true;
}

int CIIGroupManager::CIIGroupKeyDownOperation::CalcNextCursor(UINT nChar, bool, bool) {
    if (!IsBound() || m_manager->GetElementCount() == 0) return -1;
    switch (nChar) {
        case VK_DOWN:
            return Next(1);
        case VK_UP:
            return Back(1);
        case VK_HOME:
            return GetNextEnableIndex(0);
        case VK_END:
            return GetPrevEnableIndex(m_manager->GetElementCount() - 1);
        default:
            return -1;
    }
}

void CIIGroupManager::CIIGroupKeyDownOperation::SelectRangeFromFirst(int next) {
    CIIGroupElement* first = m_manager->GetFirstElement();
    const int anchor = first ? first->GetElementIndex() : next;
    const int low = std::min(anchor, next);
    const int high = std::max(anchor, next);
    // SetSelect may call the application, hence the walk that tolerates released elements.
    // Elements outside the range are deselected without a question, and those already selected
    // inside it are not asked about again.
    m_manager->ForEachElementFromLast(
        [&](CIIGroupElement* element, int index) { element->SetSelect(low <= index && index <= high); });
}

bool CIIGroupManager::CIIGroupKeyDownOperation::Process(UINT nChar, bool ctrl, bool shift) {
    if (!IsBound()) return false;
    if (nChar == 'A' && ctrl && m_manager->GetSelectMode() == SELECTMODE_MULTI) {
        m_manager->SetSelectAll(true);
        return true;
    }
    const int next = CalcNextCursor(nChar, ctrl, shift);
    // CalcNextCursor is virtual and may ask the application, so the binding is checked again
    // before the manager is used.
    if (!IsBound()) return false;
    CIIGroupElement* target = m_manager->GetIIGroupElement(next);
    // An index of -1 gives no element, and the key is reported as not used.
    if (!target) return false;
    const std::shared_ptr<const bool> targetAlive = target->m_life.Watch();

    if (m_manager->GetSelectMode() == SELECTMODE_SINGLE) {
        target->SetSelectSingle(true);
    } else if (m_manager->GetSelectMode() == SELECTMODE_MULTI) {
        // Shift extends from the anchor and leaves it in place. A plain move selects the target
        // alone and makes it the new anchor. With ctrl only the cursor moves, as it also does in
        // the mode without selection.
        if (shift) {
            SelectRangeFromFirst(next);
        } else if (!ctrl) {
            target->SetSelectSingle(true);
            if (IsBound() && *targetAlive) m_manager->SetFirstIIElement(target);
        }
    }
    // Selection questions may have removed the element or the manager.
    if (!IsBound() || !*targetAlive) return true;
    m_manager->SetCursorIIElement(target);
    return true;
}
