// The small items the gallery's pages are built from, made of plain CItem
// events and drawing calls only (no behaviour modules):
//   CGalleryBox        a filled rectangle, optionally framed
//   CGalleryLabel      text in a font, a colour (CLR_INVALID: the item's text
//                      colour) and a DrawText format
//   CGalleryPressable  a labelled box with hover and pressed looks that
//                      calls back when a press is released over it
//   CGalleryDragBox    a box that follows the mouse while the left button is
//                      held on it, kept inside its parent
#pragma once

#include "core/CItem.h"

#include <functional>

class CGalleryBox : public CItem {
public:
    explicit CGalleryBox(COLORREF fill, COLORREF frame = CLR_INVALID);
    void SetFill(COLORREF fill);
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;

protected:
    COLORREF m_fill;
    COLORREF m_frame;
};

class CGalleryLabel : public CItem {
public:
    CGalleryLabel(const CString& text, const LOGFONTW& font, COLORREF colour, UINT format);
    void SetText(const CString& text);
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;

    // A font description: face, pixel height, weight, italic, underline.
    static LOGFONTW Font(const wchar_t* face, int height, int weight = FW_NORMAL, bool italic = false,
                         bool underline = false);
    // The style of the captions and notes on the pages.
    static LOGFONTW CaptionFont() { return Font(L"DejaVu Sans", 12); }
    static constexpr COLORREF kCaptionColour = RGB(60, 60, 70);

private:
    CString m_text;
    LOGFONTW m_font;
    COLORREF m_colour;
    UINT m_format;
};

class CGalleryPressable : public CItem {
public:
    using Action = std::function<void()>;

    CGalleryPressable(const CString& text, COLORREF colour, Action action);
    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }
    void SetSelected(bool selected);
    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }
    // The label's font: DefaultFont() unless set.
    void SetFont(const LOGFONTW& font);
    static LOGFONTW DefaultFont();
    // How wide the text is in the font, in pixels.
    static int TextWidth(const CString& text, const LOGFONTW& font);

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnMouseIn(CPoint point, CItem* captured) override;
    void OnMouseOut(CItem* captured) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    // A quick second click is a press as well, as with the system's buttons.
    void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    COLORREF CurrentFill() const;

    CString m_text;
    LOGFONTW m_font;
    COLORREF m_colour;
    Action m_action;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_selected = false;
};

class CGalleryDragBox : public CGalleryBox {
public:
    explicit CGalleryDragBox(COLORREF fill);
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point, CItem* captured) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    COLORREF m_restFill;
    bool m_dragging = false;
    CPoint m_grip;  // where the box was taken, in its own coordinates
};
