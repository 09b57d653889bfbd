// GDI object functions: creation of brushes, pens and fonts, selection,
// deletion, stock objects, system colours and GetObjectW.
#include "internal/GdiDC.h"
#include "internal/GdiObjects.h"

#include <algorithm>
#include <cstring>

using namespace winapi::internal;

namespace {

// A null buffer asks for the size needed. A buffer that is too small gets nothing and yields 0, so
// a structure is never half written; a larger one still reports sizeof(T).
template <class T>
int CopyOut(const T& value, int c, LPVOID pv) {
    if (pv == nullptr) return static_cast<int>(sizeof(T));
    if (c < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(pv, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

BITMAP DescribeBitmap(const BitmapObject& bitmap) {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = bitmap.Width();
    bm.bmHeight = bitmap.Height();
    bm.bmWidthBytes = bitmap.Stride();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bitmap.BitsPerPixel());
    // Only a DIB section exposes its pixels. The pointer leads into the bitmap's own storage and
    // is valid only while that object lives.
    bm.bmBits = bitmap.IsDibSection() ? const_cast<uint8_t*>(bitmap.Bits()) : nullptr;
    return bm;
}

// The buffer size chooses the structure: a DIB section fills a DIBSECTION if there is room,
// otherwise it falls back to a plain BITMAP. A size query on one reports the larger structure.
// DIBSECTION members not set here stay zero.
int GetBitmapObject(const BitmapObject& bitmap, int c, LPVOID pv) {
    if (bitmap.IsDibSection() && (pv == nullptr || c >= static_cast<int>(sizeof(DIBSECTION)))) {
        DIBSECTION ds{};
        ds.dsBm = DescribeBitmap(bitmap);
        ds.dsBmih = bitmap.Header();
        return CopyOut(ds, c, pv);
    }
    return CopyOut(DescribeBitmap(bitmap), c, pv);
}

}  // namespace

// Returns the handle of the object displaced, which the caller needs to restore the context later.
// The lookup takes real handles only, so a COLOR_xxx + 1 value yields null here, unlike in
// FillRect.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    auto dc = FindDc(hdc);
    if (!dc) return nullptr;
    std::shared_ptr<GdiObject> object = GdiHandleTable::Instance().Find(h);
    if (!object || object->Kind() == GdiKind::Dc) return nullptr;
    std::shared_ptr<GdiObject> previous = dc->Select(object);
    return previous ? previous->Handle() : nullptr;
}

// Unknown handles and device contexts are refused.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    std::shared_ptr<GdiObject> object = GdiHandleTable::Instance().Find(ho);
    if (!object || object->Kind() == GdiKind::Dc) return FALSE;
    // Deleting a stock object is harmless and does nothing.
    if (object->IsStock()) return TRUE;
    // An object still selected into a context must be replaced there first. Stock objects were
    // answered above, so they report success even while selected.
    if (object->SelectionCount() > 0) return FALSE;
    // Find and Remove lock the table separately, so another thread may have deleted the object in
    // between; then this reports FALSE.
    return GdiHandleTable::Instance().Remove(ho) ? TRUE : FALSE;
}

// Null results both for an index outside the table and for one that has no object. The same handle
// comes back on each call.
HGDIOBJ WINAPI GetStockObject(int i) {
    std::shared_ptr<GdiObject> object = StockObject(i);
    return object ? object->Handle() : nullptr;
}

int WINAPI GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
    std::shared_ptr<GdiObject> object = GdiHandleTable::Instance().Find(h);
    // COLOR_xxx + 1 values have no slot number and fail the table lookup, so they are tried as
    // system colour brushes.
    if (!object && FindBrush(h)) object = FindBrush(h);
    // A negative size must stop here: the font case would turn it into a huge size_t for memcpy.
    if (!object || c < 0) return 0;
    switch (object->Kind()) {
        case GdiKind::Pen: {
            const auto& pen = static_cast<const PenObject&>(*object);
            // LOGPEN holds its width in a POINT, of which only x carries a value.
            return CopyOut(LOGPEN{pen.Style(), POINT{pen.Width(), 0}, pen.Color()}, c, pv);
        }
        case GdiKind::Brush: {
            const auto& brush = static_cast<const BrushObject&>(*object);
            return CopyOut(LOGBRUSH{brush.Style(), brush.Color(), 0}, c, pv);
        }
        case GdiKind::Font: {
            // Windows copies as much of the LOGFONTW as the buffer holds.
            const LOGFONTW& lf = static_cast<const FontObject&>(*object).Logfont();
            if (pv == nullptr) return static_cast<int>(sizeof(LOGFONTW));
            // A buffer of 20 bytes receives the first 20 and the result is 20, whereas CopyOut
            // would return 0.
            const int n = std::min(c, static_cast<int>(sizeof(LOGFONTW)));
            std::memcpy(pv, &lf, static_cast<size_t>(n));
            return n;
        }
        case GdiKind::Bitmap:
            return GetBitmapObject(static_cast<const BitmapObject&>(*object), c, pv);
        case GdiKind::Dc:
            return 0;
    }
    return 0;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
    std::shared_ptr<GdiObject> object = GdiHandleTable::Instance().Find(h);
    if (!object) return 0;
    switch (object->Kind()) {
        case GdiKind::Pen:
            return OBJ_PEN;
        case GdiKind::Brush:
            return OBJ_BRUSH;
        case GdiKind::Font:
            return OBJ_FONT;
        case GdiKind::Bitmap:
            return OBJ_BITMAP;
        case GdiKind::Dc:
            // Both sorts of context share one kind in the handle table, so the object itself must
            // tell them apart.
            return static_cast<const DeviceContext&>(*object).IsWindowDc() ? OBJ_DC : OBJ_MEMDC;
    }
    return 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    auto dc = FindDc(hdc);
    if (!dc) return nullptr;
    const DeviceContext::State& state = dc->Current();
    // Generic because the selected objects are held through pointers of different types; an empty
    // selection becomes a null handle.
    auto handleOf = [](const auto& object) -> HGDIOBJ { return object ? object->Handle() : nullptr; };
    switch (type) {
        case OBJ_PEN:
            return handleOf(state.pen);
        case OBJ_BRUSH:
            return handleOf(state.brush);
        case OBJ_FONT:
            return handleOf(state.font);
        case OBJ_BITMAP:
            return handleOf(state.bitmap);
        default:
            return nullptr;
    }
}

// The top byte is dropped, so 0xFF0000FF is stored as 0x000000FF. The table keeps the brush alive
// after the local pointer goes, until DeleteObject removes it.
HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto brush = std::make_shared<BrushObject>(BS_SOLID, color & 0x00FFFFFFu);
    return static_cast<HBRUSH>(GdiHandleTable::Instance().Insert(brush));
}

// Styles outside PS_SOLID to PS_INSIDEFRAME give null. PS_NULL lies within that range and makes a
// pen that draws nothing. Widths of 0 or less become 1.
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) return nullptr;
    auto pen =
        std::make_shared<PenObject>(static_cast<UINT>(iStyle), std::max(cWidth, 1), color & 0x00FFFFFFu);
    return static_cast<HPEN>(GdiHandleTable::Instance().Insert(pen));
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
    if (lplf == nullptr) return nullptr;
    auto font = std::make_shared<FontObject>(*lplf);
    return static_cast<HFONT>(GdiHandleTable::Instance().Insert(font));
}

HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                         LPCWSTR pszFaceName) {
    LOGFONTW lf;
    // Clearing the whole structure also ends the face name: at most LF_FACESIZE - 1 characters are
    // copied below, so the last one stays zero even when a long name is cut. A null name leaves it
    // empty.
    std::memset(&lf, 0, sizeof(lf));
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName != nullptr) std::wcsncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// An index outside the table gives 0, which is also black; GetSysColorBrush returns null for such
// an index and so can tell the two apart.
DWORD WINAPI GetSysColor(int nIndex) {
    return SysColor(nIndex);
}

// The brush is a shared stock object, so callers need not delete it and DeleteObject leaves it in
// place.
HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    std::shared_ptr<BrushObject> brush = SysColorBrush(nIndex);
    return brush ? static_cast<HBRUSH>(brush->Handle()) : nullptr;
}
