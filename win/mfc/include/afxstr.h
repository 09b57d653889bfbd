// CString: MFC's wide-character string. Narrow strings given to it are UTF-8
// and are converted. Indexes and counts out of range are clamped as MFC
// clamps them; GetAt/SetAt out of range raise CInvalidArgException.
//
// Format/AppendFormat follow the Windows printf rules in a wide format: %s
// and %c take wide strings and characters, %S and %C narrow ones (as do %hs
// and %hc; %ls/%ws and %lc/%wc are wide again); %l is 32 bits as Windows'
// long, %I64/%ll 64 bits, %I/%z pointer-sized; %p prints the address as
// upper-case hex digits padded to the pointer width. A width or precision
// past 16,777,216 (written, or given by *), or past 4,096 for a number, makes
// the format fail: Format leaves the string empty and AppendFormat leaves it
// as it was.
#pragma once

#include "afx.h"

#include <cstdarg>
#include <string>

// MFC code often passes a CString itself to Format/TRACE, relying on MFC's
// one-pointer layout. g++ passes such an object by hidden reference and %s
// would print garbage, so that use is made a compile error: pass
// (LPCTSTR)str or str.GetString().
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic error "-Wconditionally-supported"
#endif

class CString {
public:
    typedef WCHAR XCHAR;
    typedef LPWSTR PXSTR;
    typedef LPCWSTR PCXSTR;

    CString() = default;
    CString(const CString& stringSrc) = default;
    CString(CString&& stringSrc) noexcept = default;
    CString(LPCWSTR lpsz);
    CString(LPCWSTR lpch, int nLength);
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    explicit CString(WCHAR ch, int nRepeat = 1);
    ~CString() = default;

    CString& operator=(const CString& stringSrc) = default;
    CString& operator=(CString&& stringSrc) noexcept = default;
    CString& operator=(LPCWSTR lpsz);
    CString& operator=(LPCSTR lpsz);
    CString& operator=(WCHAR ch);

    // Attributes and element access.
    int GetLength() const noexcept { return (int)m_string.size(); }
    BOOL IsEmpty() const noexcept { return m_string.empty(); }
    void Empty() noexcept { m_string.clear(); }
    // The terminating null at index GetLength() may be read.
    WCHAR GetAt(int iChar) const;
    void SetAt(int iChar, WCHAR ch);
    WCHAR operator[](int iChar) const { return GetAt(iChar); }
    operator LPCWSTR() const noexcept { return m_string.c_str(); }
    LPCWSTR GetString() const noexcept { return m_string.c_str(); }
    void SetString(LPCWSTR lpsz);
    void SetString(LPCWSTR lpsz, int nLength);

    // Direct buffer access: the buffer has room for at least nMinBufLength
    // characters and a terminator; ReleaseBuffer(-1) takes the length up to
    // the first null.
    LPWSTR GetBuffer();
    LPWSTR GetBuffer(int nMinBufLength);
    LPWSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void FreeExtra() { m_string.shrink_to_fit(); }
    void Preallocate(int nLength);
    int GetAllocLength() const noexcept { return (int)m_string.capacity(); }
    void Truncate(int nNewLength);

    // Concatenation.
    CString& operator+=(const CString& string);
    CString& operator+=(LPCWSTR lpsz);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(WCHAR ch);
    void Append(const CString& string) { *this += string; }
    void Append(LPCWSTR lpsz) { *this += lpsz; }
    void Append(LPCWSTR lpsz, int nLength);
    void AppendChar(WCHAR ch) { *this += ch; }

    // Comparison: ordinal on the character values, as wcscmp.
    int Compare(LPCWSTR lpsz) const;
    int CompareNoCase(LPCWSTR lpsz) const;
    int Collate(LPCWSTR lpsz) const { return Compare(lpsz); }
    int CollateNoCase(LPCWSTR lpsz) const { return CompareNoCase(lpsz); }

    // Extraction.
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCWSTR lpszCharSet) const;
    CString SpanExcluding(LPCWSTR lpszCharSet) const;
    CString Tokenize(LPCWSTR pszTokens, int& iStart) const;

    // Searching; a start outside the string finds nothing.
    int Find(WCHAR ch, int iStart = 0) const;
    int Find(LPCWSTR lpszSub, int iStart = 0) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(LPCWSTR lpszCharSet) const;

    // Modification; each returns what MFC returns.
    int Replace(WCHAR chOld, WCHAR chNew);
    int Replace(LPCWSTR lpszOld, LPCWSTR lpszNew);
    int Remove(WCHAR chRemove);
    int Insert(int iIndex, WCHAR ch);
    int Insert(int iIndex, LPCWSTR psz);
    int Delete(int iIndex, int nCount = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(WCHAR chTarget);
    CString& Trim(LPCWSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(WCHAR chTarget);
    CString& TrimLeft(LPCWSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(WCHAR chTarget);
    CString& TrimRight(LPCWSTR pszTargets);

    // Formatting with the Windows printf rules (see the top of this file).
    void Format(LPCWSTR lpszFormat, ...);
    void FormatV(LPCWSTR lpszFormat, va_list args);
    void AppendFormat(LPCWSTR lpszFormat, ...);
    void AppendFormatV(LPCWSTR lpszFormat, va_list args);

    // String resources are not available on this platform.
    BOOL LoadString(UINT nID);

    friend CString operator+(const CString& str1, const CString& str2);
    friend CString operator+(const CString& str1, LPCWSTR psz2);
    friend CString operator+(LPCWSTR psz1, const CString& str2);
    friend CString operator+(const CString& str1, WCHAR ch2);
    friend CString operator+(WCHAR ch1, const CString& str2);

private:
    std::wstring m_string;
};

typedef CString CStringW;

inline bool operator==(const CString& str1, const CString& str2) {
    return str1.Compare(str2) == 0;
}
inline bool operator==(const CString& str1, LPCWSTR psz2) {
    return str1.Compare(psz2) == 0;
}
inline bool operator==(LPCWSTR psz1, const CString& str2) {
    return str2.Compare(psz1) == 0;
}
inline bool operator!=(const CString& str1, const CString& str2) {
    return str1.Compare(str2) != 0;
}
inline bool operator!=(const CString& str1, LPCWSTR psz2) {
    return str1.Compare(psz2) != 0;
}
inline bool operator!=(LPCWSTR psz1, const CString& str2) {
    return str2.Compare(psz1) != 0;
}
inline bool operator<(const CString& str1, const CString& str2) {
    return str1.Compare(str2) < 0;
}
inline bool operator<(const CString& str1, LPCWSTR psz2) {
    return str1.Compare(psz2) < 0;
}
inline bool operator<(LPCWSTR psz1, const CString& str2) {
    return str2.Compare(psz1) > 0;
}
inline bool operator>(const CString& str1, const CString& str2) {
    return str1.Compare(str2) > 0;
}
inline bool operator>(const CString& str1, LPCWSTR psz2) {
    return str1.Compare(psz2) > 0;
}
inline bool operator>(LPCWSTR psz1, const CString& str2) {
    return str2.Compare(psz1) < 0;
}
inline bool operator<=(const CString& str1, const CString& str2) {
    return str1.Compare(str2) <= 0;
}
inline bool operator<=(const CString& str1, LPCWSTR psz2) {
    return str1.Compare(psz2) <= 0;
}
inline bool operator<=(LPCWSTR psz1, const CString& str2) {
    return str2.Compare(psz1) >= 0;
}
inline bool operator>=(const CString& str1, const CString& str2) {
    return str1.Compare(str2) >= 0;
}
inline bool operator>=(const CString& str1, LPCWSTR psz2) {
    return str1.Compare(psz2) >= 0;
}
inline bool operator>=(LPCWSTR psz1, const CString& str2) {
    return str2.Compare(psz1) <= 0;
}
