/*
 * Implements the simple exceptions, which are thrown as pointers to shared static instances. An
 * AfxThrow function throws the address of its instance; the catcher can ask for the text with
 * GetErrorMessage and then calls Delete, which frees only objects marked for it.
 */
#include <afxwin.h>

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

namespace {

// Clears the help context even when there is no buffer to fill and FALSE is returned.
BOOL CopyMessage(LPCWSTR message, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    // Leaves room for the terminator and cuts longer text: with nMaxError 5, "Out of memory." is
    // stored as "Out " and a null. The zero check above keeps nMaxError - 1 from wrapping round.
    const size_t length = std::min<size_t>(std::wcslen(message), nMaxError - 1);
    std::wmemcpy(lpszError, message, length);
    lpszError[length] = L'\0';
    return TRUE;
}

// The shared instances thrown by the AfxThrow functions; nothing allocates
// when memory has run out, and catchers may Delete() them safely.
CInvalidArgException g_invalidArgException(FALSE);
CMemoryException g_memoryException(FALSE);
CNotSupportedException g_notSupportedException(FALSE);
CResourceException g_resourceException(FALSE);

}  // namespace

void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

// The base class has no text, so it returns FALSE but still leaves an empty string in the buffer.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (lpszError && nMaxError > 0) *lpszError = L'\0';
    return FALSE;
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage(L"Invalid argument.", lpszError, nMaxError, pnHelpContext);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage(L"Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage(L"Unsupported operation.", lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowInvalidArgException() {
    // Handlers must catch a pointer, either to this class or to one of its bases. Every throw
    // passes the same object, so nothing specific to one failure can be kept in it.
    throw static_cast<CInvalidArgException*>(&g_invalidArgException);
}

void AFXAPI AfxThrowMemoryException() {
    throw static_cast<CMemoryException*>(&g_memoryException);
}

void AFXAPI AfxThrowNotSupportedException() {
    throw static_cast<CNotSupportedException*>(&g_notSupportedException);
}

BOOL CResourceException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CopyMessage(L"A required resource was unavailable.", lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowResourceException() {
    throw static_cast<CResourceException*>(&g_resourceException);
}
