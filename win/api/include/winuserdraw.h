// The user32 drawing functions of our Windows API subset: rectangles with
// brushes, focus rectangles, formatted text and the system colours. On
// Windows these are declared in winuser.h; they are kept apart here because
// they are implemented on the GDI side.
#pragma once

#include "windef.h"

// ---------------------------------------------------------------------------
// System colours (GetSysColor, GetSysColorBrush, and brush values
// (HBRUSH)(COLOR_xxx + 1) accepted wherever a brush is)

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

DWORD WINAPI GetSysColor(int nIndex);
// A brush of the system colour that belongs to the system: DeleteObject
// leaves it alone.
HBRUSH WINAPI GetSysColorBrush(int nIndex);

// ---------------------------------------------------------------------------
// Rectangles

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// A border one logical unit wide drawn with the brush.
int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// The dotted focus rectangle, drawn by inverting every other pixel of the
// border: drawing it a second time restores the picture.
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);

// ---------------------------------------------------------------------------
// Formatted text

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// Draws (or with DT_CALCRECT measures) text in the rectangle with the DC's
// font, text colour and background mode. Returns the height of the text in
// logical units (with DT_VCENTER or DT_BOTTOM the offset from lprc->top to
// the bottom of the drawn text), 0 on failure. DT_CALCRECT sets right and
// bottom to the extent that would be drawn (ellipsis included) and draws
// nothing; an empty text measures one empty line. As on Windows, the
// ellipsis goes only at the end of the whole text and a word wider than the
// rectangle is not broken. This implementation never modifies the string
// (DT_MODIFYSTRING is ignored), treats DT_WORD_ELLIPSIS and DT_PATH_ELLIPSIS
// as DT_END_ELLIPSIS, draws a tab without DT_EXPANDTABS as wide as a space
// and other control characters as nothing.
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
#define DrawText DrawTextW
