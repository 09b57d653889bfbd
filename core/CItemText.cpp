// CItem text: the inherited font description and colours, the setters that
// give an item its own, and the per-thread defaults for root fonts.
// Propagation of a change to the inheriting children is OnChangedFont's
// (CItemDispatch.cpp).
#include "core/CItem.h"

#include "core/CIIFont.h"
#include "core/CIIFontColor.h"
#include "core/CItemsPerThread.h"
#include "host/CItemsWnd.h"

namespace {

CItemsPerThread<COLORREF>& DefaultTextColor() {
    static auto* value = new CItemsPerThread<COLORREF>(COLORREF{0xFFFFFFFF});
    return *value;
}

CItemsPerThread<COLORREF>& DefaultTextShadowColor() {
    static auto* value = new CItemsPerThread<COLORREF>(COLORREF{0});
    return *value;
}

CItemsPerThread<UINT>& DefaultTextDrawFormat() {
    // DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS
    static auto* value = new CItemsPerThread<UINT>(UINT{0x8935});
    return *value;
}

CItemsPerThread<CRect>& DefaultTextDrawBlank() {
    static auto* value = new CItemsPerThread<CRect>(CRect(2, 0, 2, 0));
    return *value;
}

}  // namespace

void CItem::SetDefaultTextColor(COLORREF color) {
    DefaultTextColor().Set(color);
}
COLORREF CItem::GetDefaultTextColor() {
    return DefaultTextColor().Get();
}
void CItem::SetDefaultTextShadowColor(COLORREF color) {
    DefaultTextShadowColor().Set(color);
}
COLORREF CItem::GetDefaultTextShadowColor() {
    return DefaultTextShadowColor().Get();
}
void CItem::SetDefaultTextDrawFormat(UINT format) {
    DefaultTextDrawFormat().Set(format);
}
UINT CItem::GetDefaultTextDrawFormat() {
    return DefaultTextDrawFormat().Get();
}
void CItem::SetDefaultTextDrawBlank(const CRect& blank) {
    DefaultTextDrawBlank().Set(blank);
}
CRect CItem::GetDefaultTextDrawBlank() {
    return DefaultTextDrawBlank().Get();
}

// ---- reading ---------------------------------------------------------------------

const CItemsFontInfo& CItem::GetFontInfo() const {
    for (const CItem* item = this; item; item = item->m_parent) {
        if (const CIIFont* font = item->FindAttachModule<CIIFont>()) return font->GetFontInfo();
    }
    // An item that is not created and has no font of its own.
    static const CItemsFontInfo fallback;
    return fallback;
}

const CItemsFontColor& CItem::GetFontColor() const {
    for (const CItem* item = this; item; item = item->m_parent) {
        if (!item->HasFlag(FLAG_FONT_COLOR_MODULE)) continue;
        if (const CIIFontColor* colors = item->FindAttachModule<CIIFontColor>())
            return colors->GetFontColor();
    }
    static const CItemsFontColor fallback;
    return fallback;
}

COLORREF CItem::GetTextColor() const {
    if (const CDrawState* state = CDrawState::Of(this)) return state->GetTextColor();
    return GetFontColor().GetTextColor();
}

// ---- writing ---------------------------------------------------------------------

template <class Change>
void CItem::ChangeOwnFont(Change&& change) {
    // A copy of what the item inherits, so that only the changed member
    // differs from it.
    CItemsFontInfo fontInfo = GetFontInfo();
    change(fontInfo);
    SetFontInfo(fontInfo);
}

void CItem::SetFontInfo(const CItemsFontInfo& fontInfo) {
    if (TakeAttachModule<CIIFont>()->SetFontInfo(fontInfo)) NotifyTextChanged(false);
}

void CItem::SetLogfont(const LOGFONTW& font) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetLogfont(font); });
}
void CItem::SetFontFaceName(const CString& faceName) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontFaceName(faceName); });
}
void CItem::SetFontHeight(long height) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontHeight(height); });
}
void CItem::SetFontWidth(long width) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontWidth(width); });
}
void CItem::SetFontWeight(long weight) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontWeight(weight); });
}
void CItem::SetFontItalic(int italic) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontItalic(italic); });
}
void CItem::SetFontCharSet(BYTE charSet) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontCharSet(charSet); });
}
void CItem::SetFontUnderline(int underline) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetFontUnderline(underline); });
}
void CItem::SetAntiAliasQuality(int quality) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetAntiAliasQuality(quality); });
}
void CItem::SetTextDrawFormat(UINT format) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetTextDrawFormat(format); });
}
void CItem::SetTextDrawBlank(const CRect& blank) {
    ChangeOwnFont([&](CItemsFontInfo& info) { info.SetTextDrawBlank(blank); });
}

void CItem::SetFontColor(const CItemsFontColor& fontColor) {
    if (TakeAttachModule<CIIFontColor>()->SetFontColor(fontColor)) NotifyTextChanged(true);
}

// The colour that is not set is the one the item has once it has colours of
// its own: its parent's, or at a root the thread's default (an item without
// colours reports the fallback, which would lose the default).
void CItem::SetTextColor(COLORREF color) {
    const CItemsFontColor& own = TakeAttachModule<CIIFontColor>()->GetFontColor();
    SetFontColor(CItemsFontColor(color, own.GetTextShadowColor()));
}

void CItem::SetTextShadowColor(COLORREF color) {
    const CItemsFontColor& own = TakeAttachModule<CIIFontColor>()->GetFontColor();
    SetFontColor(CItemsFontColor(own.GetTextColor(), color));
}

void CItem::UpdateInheritingPopups(bool colourChanged) {
    // Popup descendants are drawn outside this item's area, so repainting the
    // item does not repaint those that inherit what changed.
    if (!HasFlag(FLAG_HAS_POPUP_CHILD)) return;
    CItemPtrArray popups;
    GetAllPopupChildCItem(popups);
    for (INT_PTR i = 0; i < popups.GetSize(); ++i) {
        bool inherits = true;
        for (const CItem* item = popups.GetAt(i); item && item != this; item = item->m_parent) {
            if (colourChanged ? item->HasOwnFontColor() : item->HasOwnFont()) {
                inherits = false;
                break;
            }
        }
        if (inherits) popups.GetAt(i)->UpdateItem(false);
    }
}
