/*
 * Holds an item's text, draws it inside the font's blank margins and reports changes. SetText puts
 * a CAfterNotify on the stack before assigning, and its destructor compares old and new text, then
 * repaints and notifies. Nested changes share one report through m_pendingNotifier.
 */
#include "modules/CIITextBox.h"

#include "platform/CPictraTools.h"
#include "platform/CRDib.h"

CIITextBox::CAfterNotify::CAfterNotify(CIITextBox* owner) : m_owner(owner), m_oldText(owner->m_text) {
    if (!m_owner->m_pendingNotifier) m_owner->m_pendingNotifier = this;
}

CIITextBox::CAfterNotify::~CAfterNotify() {
    if (m_owner->m_pendingNotifier != this) return;
    // Cleared before the notification, so that its handler may set the text
    // again and get a complete cycle of its own.
    m_owner->m_pendingNotifier = nullptr;
    // A text changed and then set back within one cycle, such as A to B to A, reports nothing.
    if (m_owner->m_text.Compare(m_oldText) == 0) return;
    CItem* item = m_owner->GetItem();
    if (!item) return;
    item->UpdateItem(false);
    item->OnTextBoxChangeText();
}

void CIITextBox::SetText(const CString& text) {
    if (m_text.Compare(text) == 0) return;
    // Must precede the assignment, because its constructor copies the old text.
    CAfterNotify notify(this);
    m_text = text;
}

void CIITextBox::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    const CItem* item = GetItem();
    if (!dib || !item || !item->IsDefaultDrawEnable()) return;
    const CItemsFontInfo& font = item->GetFontInfo();
    const CRect blank = font.GetTextDrawBlank();
    const CRect textRect(itemRect.left + blank.left, itemRect.top + blank.top, itemRect.right - blank.right,
                         itemRect.bottom - blank.bottom);
    CPictraTools::DrawTextW(dib->GetpCDC(), m_text, textRect, &font.GetLogfont(), item->GetTextColor(),
                            font.GetTextDrawFormat(), &clip);
}

void CIITextBox::OnChangedFont() {
    if (CItem* item = GetItem()) item->UpdateItem(false);
}
