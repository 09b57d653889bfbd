/*
 * Gives the collection classes their CObject run-time class data and supplies the string hashes
 * for map keys. Every HashKey specialization here ends in one shared template, so the same ASCII
 * text hashes alike whether it arrives narrow, wide or as a CString.
 */
#include <afxcoll.h>

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToOb, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

namespace {

// MFC's string hash: h = h * 33 + c.
template <class CHAR_TYPE>
UINT HashString(const CHAR_TYPE* key) {
    // For "ab" this gives 97, then 97 * 33 + 98 = 3299; overflow simply wraps.
    UINT nHash = 0;
    // A null key hashes to 0, as an empty one does.
    if (!key) return nHash;
    while (*key) nHash = (nHash << 5) + nHash + static_cast<UINT>(*key++);
    return nHash;
}

}  // namespace

template <>
UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key) {
    return HashString(key);
}

template <>
UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) {
    // Unsigned bytes keep characters from 0x80 up from being sign-extended.
    return HashString(reinterpret_cast<const unsigned char*>(key));
}

template <>
UINT AFXAPI HashKey<const CString&>(const CString& key) {
    return HashString(key.GetString());
}

template <>
UINT AFXAPI HashKey<CString>(CString key) {
    return HashString(key.GetString());
}
