/*
 * Draws the gallery's simple items and turns mouse events into their looks and actions. Setters
 * store a value and call UpdateItem(); OnDraw() then reads the stored state, so the looks follow
 * from the fields alone. The pressable and the drag box share one pattern: button down captures
 * the mouse and sets a flag, and button up does nothing without that flag, else clears it and ends
 * the capture.
 */
#include "GalleryItems.h"

#include "platform/CPictraTools.h"
#include "platform/CRDib.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <algorithm>
#include <cwchar>

namespace {

// Colour arithmetic for the looks: lighter on hover, darker when pressed.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB) {
    // Integer arithmetic that drops the fraction: a channel of 100 mixed with 35 percent white
    // gives (100 * 65 + 255 * 35) / 100 = 154. The percentage must stay within 0 to 100 to keep
    // the result in a channel's range.
    auto channel = [&](int ca, int cb) { return (ca * (100 - percentOfB) + cb * percentOfB) / 100; };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

// ---- CGalleryBox ---------------------------------------------------------

CGalleryBox::CGalleryBox(COLORREF fill, COLORREF frame) : m_fill(fill), m_frame(frame) {}

void CGalleryBox::SetFill(COLORREF fill) {
    // An unchanged colour causes no update, so callers can set it freely.
    if (fill == m_fill) return;
    m_fill = fill;
    UpdateItem(false);
}

void CGalleryBox::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    CRDibTools::DrawBoxFill(dib, itemRect, m_fill, GetColorDepth_f(), clip);
    if (m_frame != CLR_INVALID) CRDibMonoAPI::DrawBoxFrame(dib, itemRect, m_frame, GetColorDepth_f(), clip);
}

// ---- CGalleryLabel -------------------------------------------------------

CGalleryLabel::CGalleryLabel(const CString& text, const LOGFONTW& font, COLORREF colour, UINT format)
    : m_text(text), m_font(font), m_colour(colour), m_format(format) {}

void CGalleryLabel::SetText(const CString& text) {
    if (text == m_text) return;
    m_text = text;
    UpdateItem(false);
}

void CGalleryLabel::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    // Looked up at every draw, so a label without a colour of its own follows later changes of the
    // item's text colour.
    const COLORREF colour = m_colour == CLR_INVALID ? GetTextColor() : m_colour;
    CPictraTools::DrawTextW(dib->GetpCDC(), m_text, itemRect, &m_font, colour, m_format, &clip);
}

LOGFONTW CGalleryLabel::Font(const wchar_t* face, int height, int weight, bool italic, bool underline) {
    LOGFONTW font{};
    // A negative lfHeight asks for that character height, where a positive one would mean the
    // height of the whole cell. Callers pass the height as a positive number.
    font.lfHeight = -height;
    font.lfWeight = weight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    // The structure starts zeroed and the copy stops one short of the array, so the name stays
    // terminated; a longer one is cut to 31 characters.
    std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// ---- CGalleryPressable ---------------------------------------------------

CGalleryPressable::CGalleryPressable(const CString& text, COLORREF colour, Action action)
    : m_text(text), m_font(DefaultFont()), m_colour(colour), m_action(std::move(action)) {
    // With the mouse captured, the release reaches this item even when it happens elsewhere, so
    // the pressed state can end.
    SetLButtonDownMouseCapture(true);
}

LOGFONTW CGalleryPressable::DefaultFont() {
    return CGalleryLabel::Font(L"DejaVu Sans", 13, FW_BOLD);
}

void CGalleryPressable::SetFont(const LOGFONTW& font) {
    m_font = font;
    UpdateItem(false);
}

int CGalleryPressable::TextWidth(const CString& text, const LOGFONTW& font) {
    // Measures on the screen's device context, so no window is needed; without a context the width
    // is 0. The earlier font goes back in before the context is released.
    HDC dc = ::GetDC(nullptr);
    if (!dc) return 0;
    const HGDIOBJ old = ::SelectObject(dc, CPictraTools::GetFont(&font));
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

void CGalleryPressable::SetSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    UpdateItem(false);
}

void CGalleryPressable::SetText(const CString& text) {
    if (text == m_text) return;
    m_text = text;
    UpdateItem(false);
}

COLORREF CGalleryPressable::CurrentFill() const {
    // Dark needs both flags: dragging off a held button returns it to its plain colour, which
    // shows that letting go there will do nothing.
    if (m_pressed && m_hovered) return Mix(m_colour, kBlack, 30);
    if (m_hovered) return Mix(m_colour, kWhite, 35);
    return m_colour;
}

void CGalleryPressable::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    const float depth = GetColorDepth_f();
    CRDibTools::DrawBoxFill(dib, itemRect, CurrentFill(), depth, clip);
    CRDibMonoAPI::DrawBoxFrame(dib, itemRect, m_selected ? kBlack : Mix(m_colour, kBlack, 45), depth, clip);
    if (m_selected) {
        // A second frame one pixel further in makes the selected outline two pixels thick.
        CRect inner = itemRect;
        inner.DeflateRect(1, 1);
        CRDibMonoAPI::DrawBoxFrame(dib, inner, kBlack, depth, clip);
    }
    CRect text = itemRect;
    if (m_pressed && m_hovered) text.OffsetRect(1, 1);  // the label sinks with the press
    CPictraTools::DrawTextW(dib->GetpCDC(), m_text, text, &m_font, kWhite,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE, &clip);
}

void CGalleryPressable::OnMouseIn(CPoint, CItem*) {
    m_hovered = true;
    UpdateItem(false);
}

void CGalleryPressable::OnMouseOut(CItem*) {
    m_hovered = false;
    UpdateItem(false);
}

void CGalleryPressable::OnLButtonDown(UINT, CPoint) {
    m_pressed = true;
    UpdateItem(false);
}

// A release without a press on this item is ignored. One outside its rectangle still clears the
// pressed state and the capture, but does not run the action.
void CGalleryPressable::OnLButtonUp(UINT, CPoint point) {
    if (!m_pressed) return;
    m_pressed = false;
    CaptureOff();
    UpdateItem(false);
    // The action may run a modal loop or rebuild the page: it comes last.
    if (GetRectMyScale().PtInRect(point) && m_action) m_action();
}

// ---- CGalleryDragBox -----------------------------------------------------

CGalleryDragBox::CGalleryDragBox(COLORREF fill) : CGalleryBox(fill, RGB(40, 40, 40)), m_restFill(fill) {
    SetLButtonDownMouseCapture(true);
}

void CGalleryDragBox::OnLButtonDown(UINT, CPoint point) {
    m_dragging = true;
    m_grip = point;
    // Darkens the resting colour, not the current one, so repeated presses do not get darker and
    // darker.
    SetFill(Mix(m_restFill, kBlack, 25));
}

void CGalleryDragBox::OnMouseMove(UINT, CPoint point, CItem*) {
    if (!m_dragging || !GetParentItem()) return;
    const CRect& rect = GetRect();
    // How far the box can travel: in a parent 200 wide, a box 60 wide may have its left edge from
    // 0 to 140.
    const CSize room = GetParentItem()->GetRect().Size() - rect.Size();
    // The mouse point is relative to the box, so its difference from the grip is how far the box
    // must move. A box at 40 gripped at 10 with the mouse now at 25 goes to 55, which puts the
    // grip under the mouse again; m_grip therefore stays as it is.
    CPoint to = rect.TopLeft() + (point - m_grip);
    // A box larger than its parent has negative room. Raising that to 0 pins the box to the edge
    // and keeps the upper bound from falling below the lower one, which std::clamp requires.
    to.x = std::clamp<LONG>(to.x, 0, std::max<LONG>(room.cx, 0));
    to.y = std::clamp<LONG>(to.y, 0, std::max<LONG>(room.cy, 0));
    if (to != rect.TopLeft()) SetPosition(to);
}

void CGalleryDragBox::OnLButtonUp(UINT, CPoint) {
    if (!m_dragging) return;
    m_dragging = false;
    CaptureOff();
    SetFill(m_restFill);
}
