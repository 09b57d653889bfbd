// The two text colours of an item: text and text shadow.
#pragma once

#include <afxwin.h>

// A plain value: CItem::SetTextColor builds a new one from the changed colour and the shadow
// colour the item already has.
class CItemsFontColor {
public:
    CItemsFontColor() = default;
    CItemsFontColor(COLORREF text, COLORREF shadow) : m_textColor(text), m_textShadowColor(shadow) {}
    CItemsFontColor(const CItemsFontColor&) = default;
    CItemsFontColor& operator=(const CItemsFontColor&) = default;
    virtual ~CItemsFontColor() = default;

    void Set(const CItemsFontColor& other) { *this = other; }
    // Compares the whole COLORREF values, so a difference in the high byte alone counts as a
    // change.
    bool operator==(const CItemsFontColor& other) const {
        return m_textColor == other.m_textColor && m_textShadowColor == other.m_textShadowColor;
    }
    bool operator!=(const CItemsFontColor& other) const { return !(*this == other); }

    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetTextShadowColor() const { return m_textShadowColor; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetTextShadowColor(COLORREF color) { m_textShadowColor = color; }

private:
    // Both start at 0, black, which is what CItem::GetFontColor's fallback reports.
    COLORREF m_textColor = 0;
    COLORREF m_textShadowColor = 0;
};
