#include "modules/CIIButton.h"

#include "host/CItemsWnd.h"
#include "modules/CIITextBox.h"
#include "platform/CRDibMonoAPI.h"

// ---- auto-repeat event -----------------------------------------------------------

bool CIIButton::CPeriodic::IsItemStillPressable() {
    CItem* item = GetItem();
    if (item && item->IsCreated() && item->IsEnabledInherit()) return true;
    Stop();
    return false;
}

// The periodic event re-arms itself only when a callback neither stopped,
// restarted nor deleted it; each callback first makes sure the item can
// still be pressed, since a handler may have destroyed or disabled it
// without the capture change that normally stops the repeats.
void CIIButton::CPeriodic::OnPeriodicBegin() {
    if (!IsItemStillPressable()) return;
    GetItem()->OnLButtonPeriodicBegin();
}

void CIIButton::CPeriodic::OnPeriodic() {
    if (!IsItemStillPressable()) return;
    GetItem()->OnLButtonPeriodic();
}

// ---- watch -------------------------------------------------------------------------

CIIButton::CWatch::CWatch(const CIIButton* button)
    : m_module(button->m_life.Watch()),
      m_itemsWnd(button->GetItemsWnd()),
      m_item(button->GetItem()),
      m_serial(m_item ? m_item->GetSerial() : 0) {}

bool CIIButton::CWatch::IsAlive() const {
    if (!*m_module) return false;
    return !m_itemsWnd || m_itemsWnd->IsCreatedCItem(m_item, m_serial);
}

// ---- module --------------------------------------------------------------------------

CIIButton::CIIButton(CItem* item) : CItemHookModule(item) {
    // The item's own press handling captures before the module sees the press.
    if (item) item->SetLButtonDownMouseCapture(true);
}

// The life flag, declared last, turns false before the periodic events go.
CIIButton::~CIIButton() = default;

const CString& CIIButton::GetButtonTitle() const {
    static const CString noTitle;
    const CIITextBox* textBox = CIITextBox::GetModule(GetItem());
    return textBox ? textBox->GetText() : noTitle;
}

void CIIButton::SetButtonTitle(const CString& title) {
    if (CIITextBox* textBox = CIITextBox::CreateModule(GetItem())) textBox->SetText(title);
}

void CIIButton::SetPeriodic(EBUTTONKIND kind, bool clickAfterRepeat) {
    if (!IsKnownKind(kind)) return;
    ReleasePeriodic(kind);
    if (!m_periodics) m_periodics = std::make_unique<CPeriodics>();
    (*m_periodics)[kind] = std::make_unique<CPeriodic>(GetItem(), clickAfterRepeat);
}

void CIIButton::ReleasePeriodic(EBUTTONKIND kind) {
    if (!IsKnownKind(kind)) return;
    if (m_periodics) (*m_periodics)[kind].reset();
}

bool CIIButton::IsOperating() const {
    const CItemsWnd* itemsWnd = GetItemsWnd();
    return itemsWnd && GetItem() && itemsWnd->GetCapturedItem() == GetItem();
}

CIIButton::CPeriodic* CIIButton::GetpCPeriodic(EBUTTONKIND kind) const {
    if (!IsKnownKind(kind)) return nullptr;
    return m_periodics ? (*m_periodics)[kind].get() : nullptr;
}

void CIIButton::PeriodicStopAll() {
    if (!m_periodics) return;
    for (const std::unique_ptr<CPeriodic>& periodic : *m_periodics) {
        if (periodic) periodic->Stop();
    }
}

void CIIButton::NotifyStateChanged() {
    CItem* item = GetItem();
    if (!item) return;
    CWatch watch(this);
    item->OnChangeState();
    if (watch.IsAlive()) item->UpdateItem(false);
}

// ---- events ----------------------------------------------------------------------------

void CIIButton::OnChangeEnabledInherit() {
    CWatch watch(this);
    NotifyStateChanged();
    if (watch.IsAlive()) PeriodicStopAll();
}

void CIIButton::MoveFocusOnPress() {
    // SetFocus walks up from where it starts to the first item with the
    // focus right: the item itself when it has it, else its nearest ancestor.
    CItem* item = GetItem();
    if (!item->IsCreated()) return;
    if (item->IsFocusRight())
        item->SetFocus();
    else if (CItem* parent = item->GetParentItem())
        parent->SetFocus();
}

void CIIButton::OnLButtonDown(UINT, CPoint) {
    m_pushed = true;
    if (CPeriodic* periodic = GetpCPeriodic(BUTTONKIND_LBUTTON)) periodic->Start();
    CWatch watch(this);
    MoveFocusOnPress();
    if (watch.IsAlive()) NotifyStateChanged();
}

// The second press of a quick pair arrives as a double click; a button counts it
// as a press of its own, so that no click of the pair is lost.
void CIIButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    OnLButtonDown(nFlags, point);
}

bool CIIButton::IsClickRelease() const {
    const CItem* item = GetItem();
    const CItemsWnd* itemsWnd = GetItemsWnd();
    if (!m_pushed || !item || !itemsWnd) return false;
    if (itemsWnd->GetDraggingItem() == item) return false;
    if (itemsWnd->GetOnMouseItem() != item) return false;  // released away from the button
    const CPeriodic* periodic = GetpCPeriodic(BUTTONKIND_LBUTTON);
    const bool repeated = periodic && !periodic->IsFirstPeriodic();
    return !repeated || periodic->IsClickAfterRepeat();
}

void CIIButton::OnLButtonUp(UINT nFlags, CPoint point) {
    const bool click = IsClickRelease();
    CItem* item = GetItem();
    if (!item) return;
    CWatch watch(this);
    // The released look comes first: OnCaptureChanged ends the press.
    item->CaptureOff();
    if (!watch.IsAlive()) return;
    // A press the item did not capture (its capture flag was cleared) ends
    // with its release all the same, or a later release would click.
    if (m_pushed) {
        OnCaptureChanged();
        if (!watch.IsAlive()) return;
    }
    if (click && m_clickEnabled) item->OnClick(nFlags, point);
}

void CIIButton::OnMouseIn(CPoint, CItem*) {
    NotifyStateChanged();
}

void CIIButton::OnMouseOut(CItem*) {
    NotifyStateChanged();
}

void CIIButton::OnCaptureChanged() {
    m_pushed = false;
    if (CPeriodic* periodic = GetpCPeriodic(BUTTONKIND_LBUTTON)) periodic->Stop();
    NotifyStateChanged();
}

void CIIButton::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    const CItem* item = GetItem();
    if (!dib || !item || !item->IsDefaultDrawEnable()) return;
    const float depth = item->GetColorDepth_f();
    const COLORREF text = item->GetTextColor();
    switch (item->GetItemState()) {
        case CItem::STATE_HOT:
            CRDibMonoAPI::DrawEdge(dib, itemRect, true, text, depth, clip);
            break;
        case CItem::STATE_PUSHED:
            CRDibMonoAPI::DrawEdge(dib, itemRect, false, text, depth, clip);
            break;
        case CItem::STATE_DISABLED:
            CRDibMonoAPI::DrawBoxFrame(dib, itemRect, text, depth * 0.5f, clip);
            break;
        case CItem::STATE_DRAGGING:
            CRDibMonoAPI::DrawBoxFrame(dib, itemRect, RGB(255, 0, 0), depth * 0.5f, clip);
            break;
        default:
            CRDibMonoAPI::DrawBoxFrame(dib, itemRect, text, depth, clip);
            break;
    }
}

bool CIIButton::OnGetItemStateText(CString& text) {
    if (m_clickEnabled || !GetItem()) return false;
    // A button that cannot be clicked shows no reaction to the pointer.
    switch (GetItem()->GetItemState()) {
        case CItem::STATE_HOTOUT:
        case CItem::STATE_HOT:
        case CItem::STATE_PUSHED:
            text = CItem::ItemState2Text(CItem::STATE_NORMAL);
            return true;
        default:
            return false;
    }
}
