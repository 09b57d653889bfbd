#include "controls/CItemCheckBox.h"

#include "core/CItemRegistryWatch.h"
#include "modules/CIIButton.h"
#include "modules/CIIGroupElement.h"
#include "platform/CPictraTools.h"
#include "platform/CRDib.h"

namespace {

constexpr int kButtonLeft = 2;
constexpr int kButtonSize = 18;
constexpr int kTextGap = 5;
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP;    // 0x124
constexpr UINT kMarkFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOCLIP;  // 0x125
constexpr COLORREF kMarkColour = RGB(255, 255, 255);

// The user's click on either part: reported first, then the toggle.
void ClickCheckBox(CItemCheckBox* checkBox) {
    if (!checkBox) return;
    checkBox->SetCheckInquire();
}

}  // namespace

// ---- check button ------------------------------------------------------------------

CItemCheckBox* CItemCheckBox::CIICheckButton::GetCheckBox() const {
    return GetItem() ? dynamic_cast<CItemCheckBox*>(GetItem()->GetParentItem()) : nullptr;
}

void CItemCheckBox::CIICheckButton::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    const CItemCheckBox* checkBox = GetCheckBox();
    if (!dib || !checkBox || !GetItem()->IsDefaultDrawEnable() || !checkBox->GetCheck()) return;
    CPictraTools::DrawTextW(dib->GetpCDC(), L"X", itemRect, &GetItem()->GetLogfont(), kMarkColour,
                            kMarkFormat, &clip);
}

void CItemCheckBox::CIICheckButton::OnClick(UINT, CPoint) {
    ClickCheckBox(GetCheckBox());
}

// A click on the check box itself (Enter or Space on the focused box, or a press
// between its parts) toggles it as a click on either part does.
void CItemCheckBox::OnClick(UINT nFlags, CPoint point) {
    CItem::OnClick(nFlags, point);
    ClickCheckBox(this);
}

void CItemCheckBox::CText::OnLButtonDown(UINT nFlags, CPoint point) {
    CItemTextBox::OnLButtonDown(nFlags, point);
    ClickCheckBox(dynamic_cast<CItemCheckBox*>(GetParentItem()));
}

// The second press of a quick pair toggles again, as on the check button.
void CItemCheckBox::CText::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CItemTextBox::OnLButtonDblClk(nFlags, point);
    ClickCheckBox(dynamic_cast<CItemCheckBox*>(GetParentItem()));
}

// ---- check box ---------------------------------------------------------------------

CItemCheckBox::~CItemCheckBox() {
    // The whole tree goes first, so that no child is deleted while created.
    Destroy();
    delete m_checkButton;
    delete m_text;
}

CItem* CItemCheckBox::NewCheckButton() {
    return new CItem;
}

CItemTextBox* CItemCheckBox::NewText() {
    return new CText;
}

// A check box created again after its destruction takes the children it
// made the first time: they were destroyed with it, not deleted.
void CItemCheckBox::OnCreateEnd() {
    if (!m_checkButton) m_checkButton = NewCheckButton();
    if (m_checkButton) {
        // The button module turns a press and release into the OnClick that
        // the check button reacts to; a plain item hears no clicks.
        CIIButton::CreateModule(m_checkButton);
        CIICheckButton::CreateModule(m_checkButton);
        m_checkButton->Create(this);
    }
    if (!m_text) m_text = NewText();
    if (m_text) {
        m_text->Create(this);
        m_text->SetTextDrawFormat(kTextFormat);
    }
    RefreshItems();
}

void CItemCheckBox::OnChangedRect() {
    CItem::OnChangedRect();
    RefreshItems();
}

void CItemCheckBox::RefreshItems() {
    CRect rect;
    if (m_checkButton && GetCheckButtonArea(rect)) m_checkButton->SetRect(rect);
    if (m_text && GetTextBoxArea(rect)) m_text->SetRect(rect);
    UpdateWhole();
}

void CItemCheckBox::UpdateWhole() {
    UpdateItemRect(CRect(CPoint(0, 0), GetSize()), false);
}

bool CItemCheckBox::GetCheckButtonArea(CRect& rect) {
    const int top = GetSize().cy / 2 - kButtonSize / 2;
    rect.SetRect(kButtonLeft, top, kButtonLeft + kButtonSize, top + kButtonSize);
    return true;
}

bool CItemCheckBox::GetTextBoxArea(CRect& rect) {
    CRect button;
    if (!GetCheckButtonArea(button)) return false;
    rect.SetRect(button.right + kTextGap, 0, GetSize().cx, GetSize().cy);
    return true;
}

bool CItemCheckBox::SetCheck(bool check) {
    const bool previous = m_check;
    bool state = check;
    if (CIIGroupElement* element = CIIGroupElement::GetModule(this)) {
        if (element->IsSelected()) {
            state = true;  // a selected radio element cannot be unchecked directly
        } else if (check) {
            const CItemRegistryWatch watch(this);
            element->SetSelect(true);  // its notification may check this box already
            if (!watch.IsAlive()) return previous;
        }
    }
    if (state == m_check) return previous;
    m_check = state;
    UpdateWhole();
    OnChangeCheck();
    return previous;
}

void CItemCheckBox::SetCheckInquire() {
    const CItemRegistryWatch watch(this);
    OnCheckBoxClick();
    if (watch.IsAlive() && IsCheckSetOnClick()) SetCheck(!GetCheck());
}

void CItemCheckBox::OnGroupElementSelectChanged(bool byUser) {
    CItem::OnGroupElementSelectChanged(byUser);
    if (const CIIGroupElement* element = CIIGroupElement::GetModule(this)) SetCheck(element->IsSelected());
}
