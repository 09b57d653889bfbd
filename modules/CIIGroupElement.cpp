// CIIGroupElement: membership, selection, and the mouse rules of a group.
#include "modules/CIIGroupElement.h"

#include "modules/CIIButton.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <algorithm>

namespace {

// COLORREF keeps its bytes as 0x00BBGGRR, so both constants are pure blues: 100 of 255 here and
// 255 of 255 for the cursor frame.
constexpr COLORREF kSelectionColour = 0x640000;
constexpr COLORREF kCursorFrameColour = 0xFF0000;

}  // namespace

CIIGroupElement::CIIGroupElement(CItem* item) : CItemHookModule(item) {
    CIIButton::CreateModule(item);
}

CIIGroupElement::~CIIGroupElement() {
    Destroy();
}

bool CIIGroupElement::IsCursor() const {
    return m_manager && m_manager->GetCursorElement() == this;
}

void CIIGroupElement::SetGroupManager(CIIGroupManager* manager) {
    if (!manager || manager == m_manager) return;
    // Leaving comes first because AddElement overwrites m_manager and m_elementIndex, the two
    // values Destroy needs to find this element in the old group.
    Destroy();
    manager->AddElement(this);
}

// Releases the half-open range of one, so index 3 gives [3, 4). ReleaseElement resets m_manager to
// null, so a second call, such as the destructor's after OnDestroy, returns at once.
void CIIGroupElement::Destroy() {
    if (!m_manager) return;
    m_manager->ReleaseElement(CRRange<int>(m_elementIndex, m_elementIndex + 1));
}

void CIIGroupElement::SetSelectedFlag(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    GetItem()->UpdateItem(false);
}

// Deselecting asks nobody, and an element that is already selected is not asked about again. If
// the question deletes this element or takes it out of the group, AskSelectable answers false and
// the return comes before any member is touched.
void CIIGroupElement::SetSelect(bool select) {
    if (!m_manager) return;
    CIIGroupManager* const manager = m_manager;
    CIIGroupManager::CAfterNotify batch(manager, false);
    if (select) {
        if (manager->GetSelectMode() == CIIGroupManager::SELECTMODE_NONE) return;
        if (!m_selected && !manager->AskSelectable(this)) return;
        if (manager->GetSelectMode() == CIIGroupManager::SELECTMODE_SINGLE)
            manager->SelectExceptElement(m_elementIndex, false);
    }
    SetSelectedFlag(select);
}

void CIIGroupElement::SetSelectSingle(bool) {
    if (!m_manager) return;
    CIIGroupManager::CAfterNotify batch(m_manager, false);
    // The others are cleared before SetSelect asks about this element, so they stay deselected
    // even when it is refused.
    m_manager->SelectExceptElement(m_elementIndex, false);
    SetSelect(true);
}

bool CIIGroupElement::SetCursor() {
    if (!m_manager) return false;
    CIIGroupManager::CAfterNotify batch(m_manager, false);
    return m_manager->SetCursorIIElement(this);
}

void CIIGroupElement::OnDestroy() {
    Destroy();
}

void CIIGroupElement::OnLButtonDown(UINT nFlags, CPoint point) {
    ProcLRButtonDown(nFlags, point);
}

void CIIGroupElement::OnRButtonDown(UINT nFlags, CPoint point) {
    ProcLRButtonDown(nFlags, point);
}

void CIIGroupElement::SelectFromFirstTo(CIIGroupManager* manager) {
    manager->SelectExceptElement(m_elementIndex, false);
    const CIIGroupElement* first = manager->GetFirstElement();
    // Both ends are fixed before the loop, since a question inside SetSelect may delete this
    // element. With the anchor at 5 and a press on 2, the loop selects 2 to 5.
    const int anchor = first ? first->m_elementIndex : m_elementIndex;
    const int low = std::min(anchor, m_elementIndex);
    const int high = std::max(anchor, m_elementIndex);
    const std::shared_ptr<const bool> managerAlive = manager->m_life.Watch();
    // Each SetSelect asks the manager's item; the array is read again every time.
    for (int i = low; i <= high && *managerAlive; ++i)
        if (CIIGroupElement* element = manager->GetIIGroupElement(i)) element->SetSelect(true);
}

void CIIGroupElement::ProcLRButtonDown(UINT nFlags, CPoint) {
    CIIGroupManager* const manager = m_manager;
    if (!manager || manager->IsDefaultOperationDisable()) return;
    // Opened before any change, so the batches that SetSelect and SetSelectSingle open with false
    // stay inert and the press is reported as done by the user.
    CIIGroupManager::CAfterNotify batch(manager, true);
    const std::shared_ptr<const bool> alive = m_life.Watch();
    manager->SetCursorIIElement(this);
    // The question of the cursor move may have removed this element.
    if (!*alive || m_manager != manager) return;

    const bool shift = (nFlags & MK_SHIFT) != 0;
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    switch (manager->GetSelectMode()) {
        case CIIGroupManager::SELECTMODE_SINGLE:
            SetSelect(true);
            if (*alive && m_manager == manager) manager->SetFirstIIElement(this);
            break;
        case CIIGroupManager::SELECTMODE_MULTI:
            if (shift) {
                // The first element is left where it is, so repeated shift presses all extend from
                // the same anchor.
                SelectFromFirstTo(manager);
            } else {
                // The first element moves at once; with ctrl the selection
                // changes on the click, and a press on a selected element
                // keeps the selection so that it can be dragged.
                manager->SetFirstIIElement(this);
                if (!ctrl && !m_selected) SetSelectSingle(true);
            }
            break;
        case CIIGroupManager::SELECTMODE_NONE:
            break;
    }
}

void CIIGroupElement::OnClick(UINT nFlags, CPoint) {
    CIIGroupManager* const manager = m_manager;
    if (!manager || manager->IsDefaultOperationDisable()) return;
    CIIGroupManager::CAfterNotify batch(manager, true);
    // Single mode and shift were dealt with on the press; only multi mode has work left for the
    // click.
    if (manager->GetSelectMode() != CIIGroupManager::SELECTMODE_MULTI || (nFlags & MK_SHIFT)) return;
    if (nFlags & MK_CONTROL) {
        SetSelect(!m_selected);
        return;
    }
    // A plain click on one of several selected elements reduces the selection to that one, which
    // the press had left undone. The watch is needed because moving the cursor may ask the
    // application.
    const std::shared_ptr<const bool> alive = m_life.Watch();
    manager->SetCursorElement(m_elementIndex);
    if (*alive && m_manager == manager) SetSelectSingle(true);
}

void CIIGroupElement::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    const CItem* item = GetItem();
    if (!item->IsDefaultDrawEnable()) return;
    const float depth = item->GetColorDepth_f();
    // The fill uses a third of the item's depth and the frame half of it: a depth of 0.9 gives 0.3
    // and 0.45.
    if (m_selected)
        CRDibTools::DrawBoxFill(dib, itemRect, kSelectionColour, static_cast<float>(depth / 3.0), clip);
    if (IsCursor()) {
        CRect frame = itemRect;
        frame.DeflateRect(2, 2);
        CRDibMonoAPI::DrawBoxFrame(dib, frame, kCursorFrameColour, depth * 0.5f, clip);
    }
}
