// CPictraTools: text drawing for items, on any device context (usually the
// one of a CRDib, CRDib::GetpCDC).
#pragma once

#include <windows.h>
#include <afx.h>
#include <atltypes.h>

class CDC;

class CPictraTools {
public:
    // Draws the text in the rectangle with the font, the colour and the
    // DrawText format flags, on a transparent background, clipped to `clip`
    // when one is given (an empty clip draws nothing and returns 0). A null
    // font means the default GUI font. The font is made once per distinct
    // LOGFONTW and kept for the life of the process. The device context's
    // font, text colour, background mode and clipping are as before when the
    // call returns. Returns what ::DrawTextW returns (the text height; 0 on
    // failure or for a null or handle-less DC). With DT_CALCRECT nothing is
    // drawn and the measured rectangle is discarded; the height is returned.
    static int DrawTextW(CDC* pDC, const CString& text, const CRect& rect, const LOGFONTW* font,
                         COLORREF colour, UINT format, const CRect* clip);

    // The font handle DrawTextW uses for a description (the cached one).
    static HFONT GetFont(const LOGFONTW* font);
};
