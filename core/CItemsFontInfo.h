// The description of the font an item's text is drawn with: the LOGFONTW, the
// DrawText format and the margins around the text.
#pragma once

#include <afxwin.h>

class CItemsFontInfo {
public:
    CItemsFontInfo();
    CItemsFontInfo(const CItemsFontInfo&) = default;
    CItemsFontInfo& operator=(const CItemsFontInfo&) = default;
    virtual ~CItemsFontInfo() = default;

    void Set(const CItemsFontInfo& other) { *this = other; }
    // The LOGFONTW compares byte for byte, face-name bytes after the terminator
    // included; the rectangles compare as EqualRect does.
    bool operator==(const CItemsFontInfo& other) const;
    bool operator!=(const CItemsFontInfo& other) const { return !(*this == other); }

    const LOGFONTW& GetLogfont() const { return m_font; }
    UINT GetTextDrawFormat() const { return m_textDrawFormat; }
    // The text draw blank plus the additional blank, side by side.
    CRect GetTextDrawBlank() const;
    const CRect& GetAdditionalBlank() const { return m_additionalBlank; }
    int GetAntiAliasQuality() const { return m_antiAliasQuality; }

    void SetLogfont(const LOGFONTW& font) { m_font = font; }
    void SetFontHeight(long height) { m_font.lfHeight = static_cast<LONG>(height); }
    void SetFontWidth(long width) { m_font.lfWidth = static_cast<LONG>(width); }
    void SetFontWeight(long weight) { m_font.lfWeight = static_cast<LONG>(weight); }
    void SetFontItalic(int italic) { m_font.lfItalic = static_cast<BYTE>(italic); }
    void SetFontUnderline(int underline) { m_font.lfUnderline = static_cast<BYTE>(underline); }
    void SetFontCharSet(BYTE charSet) { m_font.lfCharSet = charSet; }
    // At most 31 characters; the rest of the face-name buffer is zeroed, so
    // equal names give equal descriptions.
    void SetFontFaceName(const CString& faceName);
    void SetTextDrawFormat(UINT format) { m_textDrawFormat = format; }
    void SetTextDrawBlank(const CRect& blank) { m_textDrawBlank = blank; }
    void SetAntiAliasQuality(int quality) { m_antiAliasQuality = quality; }

private:
    LOGFONTW m_font;
    UINT m_textDrawFormat = 0;
    CRect m_textDrawBlank{0, 0, 0, 0};
    CRect m_additionalBlank{0, 0, 0, 0};
    int m_antiAliasQuality = 0;
};
