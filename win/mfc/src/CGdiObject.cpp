/*
 * Wraps GDI handles in objects that own them. The Create functions pass a new handle to Attach,
 * which records the object in the thread's handle map; a failed creation gives null, which Attach
 * turns into FALSE. Destruction deletes the handle after detaching it. FromHandle goes the other
 * way, from a handle to its permanent object or to a temporary wrapper.
 */
#include <afxwin.h>

#include "ThreadState.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

namespace {

// The permanent object of a handle when it is of class T, else the
// temporary wrapper of class T.
template <class T>
T* FromHandleAs(HGDIOBJ hObject) {
    if (!hObject) return nullptr;
    CGdiObject* permanent = afximpl::GetThreadState().gdiObjects.LookupPermanent(hObject);
    // The handle may be attached to an object of another class, such as a plain CGdiObject, and
    // casting that to T would be invalid. The class is checked first, and a mismatch falls through
    // to a wrapper of the right type.
    if (permanent && permanent->IsKindOf(RUNTIME_CLASS(T))) return static_cast<T*>(permanent);
    return afximpl::TemporaryGdiObject<T>(hObject);
}

}  // namespace

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
    if (!hObject) return nullptr;
    if (CGdiObject* permanent = afximpl::GetThreadState().gdiObjects.LookupPermanent(hObject))
        return permanent;
    return afximpl::TemporaryGdiObject<CGdiObject>(hObject);
}

void PASCAL CGdiObject::DeleteTempMap() {
    afximpl::GetThreadState().DeleteTemporaryGdiObjects();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // Attaching over an existing handle would lose it, so the object must be empty first.
    if (!hObject || m_hObject) return FALSE;
    m_hObject = hObject;
    afximpl::GetThreadState().gdiObjects.SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    if (!hObject) return nullptr;
    // Without a thread state there is no map to update, and the handle is still returned.
    if (afximpl::ThreadState* state = afximpl::TryGetThreadState())
        state->gdiObjects.RemovePermanent(hObject, this);
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detached before deletion, so the map never leads from a dead or reused handle to this
    // object.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObjectW(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const {
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    // The destructor will later pass the stock handle to DeleteObject, which does no harm to stock
    // objects.
    return Attach(::GetStockObject(nIndex));
}

CFont* PASCAL CFont::FromHandle(HFONT hFont) {
    return FromHandleAs<CFont>(hFont);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return Attach(::CreateFontIndirectW(lpLogFont));
}

int CFont::GetLogFont(LOGFONT* pLogFont) {
    return ::GetObjectW(m_hObject, sizeof(LOGFONT), pLogFont);
}

CBrush::CBrush(COLORREF crColor) {
    // A constructor can't return FALSE, so failure throws instead; CreateSolidBrush on an empty
    // object reports it by its return value.
    if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush) {
    return FromHandleAs<CBrush>(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) {
    return Attach(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) {
    return ::GetObjectW(m_hObject, sizeof(LOGBRUSH), pLogBrush);
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen* PASCAL CPen::FromHandle(HPEN hPen) {
    return FromHandleAs<CPen>(hPen);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

int CPen::GetLogPen(LOGPEN* pLogPen) {
    return ::GetObjectW(m_hObject, sizeof(LOGPEN), pLogPen);
}

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap) {
    return FromHandleAs<CBitmap>(hBitmap);
}

// Fills in only the BITMAP description, such as size and format, and copies no pixels.
int CBitmap::GetBitmap(BITMAP* pBitMap) {
    return ::GetObjectW(m_hObject, sizeof(BITMAP), pBitMap);
}

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn) {
    return FromHandleAs<CRgn>(hRgn);
}
