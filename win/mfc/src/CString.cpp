#include <afx.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "TextConversion.h"
#include "WindowsPrintf.h"

namespace {

size_t SafeLength(LPCWSTR lpsz) {
    return lpsz ? std::wcslen(lpsz) : 0;
}

// Lower-case folding of one character, as _wcsicmp compares.
wchar_t Fold(wchar_t ch) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
}

bool Contains(LPCWSTR set, wchar_t ch) {
    return set && ch && std::wcschr(set, ch) != nullptr;
}

}  // namespace

CString::CString(LPCWSTR lpsz) : m_string(lpsz ? lpsz : L"") {}

CString::CString(LPCWSTR lpch, int nLength) {
    if (lpch && nLength > 0) m_string.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(LPCSTR lpsz) : m_string(afximpl::Utf8ToWide(lpsz)) {}

CString::CString(LPCSTR lpch, int nLength) {
    if (lpch && nLength > 0) m_string = afximpl::Utf8ToWide(lpch, static_cast<size_t>(nLength));
}

CString::CString(WCHAR ch, int nRepeat) {
    if (nRepeat > 0) m_string.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCWSTR lpsz) {
    SetString(lpsz);
    return *this;
}

CString& CString::operator=(LPCSTR lpsz) {
    m_string = afximpl::Utf8ToWide(lpsz);
    return *this;
}

CString& CString::operator=(WCHAR ch) {
    m_string.assign(1, ch);
    return *this;
}

WCHAR CString::GetAt(int iChar) const {
    if (iChar < 0 || iChar > GetLength()) AfxThrowInvalidArgException();
    return m_string.c_str()[iChar];
}

void CString::SetAt(int iChar, WCHAR ch) {
    if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
    m_string[static_cast<size_t>(iChar)] = ch;
}

// The source may point into this string, so it is copied before assigning.
void CString::SetString(LPCWSTR lpsz) {
    SetString(lpsz, static_cast<int>(SafeLength(lpsz)));
}

void CString::SetString(LPCWSTR lpsz, int nLength) {
    if (!lpsz || nLength <= 0) {
        m_string.clear();
        return;
    }
    // Into the room the string has (assign copes with a source inside it):
    // setting strings of a list again costs no allocation.
    m_string.assign(lpsz, static_cast<size_t>(nLength));
}

LPWSTR CString::GetBuffer() {
    return m_string.data();
}

LPWSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength < 0) AfxThrowInvalidArgException();
    if (static_cast<size_t>(nMinBufLength) > m_string.size())
        m_string.resize(static_cast<size_t>(nMinBufLength));
    return m_string.data();
}

LPWSTR CString::GetBufferSetLength(int nNewLength) {
    if (nNewLength < 0) AfxThrowInvalidArgException();
    m_string.resize(static_cast<size_t>(nNewLength));
    return m_string.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0) {
        m_string.resize(std::min(m_string.size(), m_string.find(L'\0')));
        return;
    }
    m_string.resize(std::min(m_string.size(), static_cast<size_t>(nNewLength)));
}

void CString::Preallocate(int nLength) {
    if (nLength > 0) m_string.reserve(static_cast<size_t>(nLength));
}

void CString::Truncate(int nNewLength) {
    if (nNewLength < 0 || nNewLength > GetLength()) AfxThrowInvalidArgException();
    m_string.resize(static_cast<size_t>(nNewLength));
}

CString& CString::operator+=(const CString& string) {
    m_string += string.m_string;
    return *this;
}

CString& CString::operator+=(LPCWSTR lpsz) {
    Append(lpsz, static_cast<int>(SafeLength(lpsz)));
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
    m_string += afximpl::Utf8ToWide(lpsz);
    return *this;
}

CString& CString::operator+=(WCHAR ch) {
    m_string.push_back(ch);
    return *this;
}

void CString::Append(LPCWSTR lpsz, int nLength) {
    if (!lpsz || nLength <= 0) return;
    const size_t length = std::min(static_cast<size_t>(nLength), std::wcslen(lpsz));
    m_string.append(std::wstring(lpsz, length));
}

int CString::Compare(LPCWSTR lpsz) const {
    const int result = std::wcscmp(m_string.c_str(), lpsz ? lpsz : L"");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCWSTR lpsz) const {
    const wchar_t* a = m_string.c_str();
    const wchar_t* b = lpsz ? lpsz : L"";
    for (;; ++a, ++b) {
        const wchar_t fa = Fold(*a);
        const wchar_t fb = Fold(*b);
        if (fa != fb) return fa < fb ? -1 : 1;
        if (!fa) return 0;
    }
}

CString CString::Mid(int iFirst) const {
    return Mid(iFirst, GetLength() - std::max(iFirst, 0));
}

CString CString::Mid(int iFirst, int nCount) const {
    iFirst = std::max(iFirst, 0);
    nCount = std::max(nCount, 0);
    const int length = GetLength();
    if (iFirst >= length) return CString();
    nCount = std::min(nCount, length - iFirst);
    return CString(m_string.c_str() + iFirst, nCount);
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCWSTR lpszCharSet) const {
    size_t n = 0;
    while (n < m_string.size() && Contains(lpszCharSet, m_string[n])) ++n;
    return Left(static_cast<int>(n));
}

CString CString::SpanExcluding(LPCWSTR lpszCharSet) const {
    size_t n = 0;
    while (n < m_string.size() && !Contains(lpszCharSet, m_string[n])) ++n;
    return Left(static_cast<int>(n));
}

// Skips leading delimiters, returns the token up to the next delimiter and
// leaves iStart just past that delimiter; -1 and an empty result when no
// token is left.
CString CString::Tokenize(LPCWSTR pszTokens, int& iStart) const {
    if (iStart < 0) AfxThrowInvalidArgException();
    const int length = GetLength();
    if (!pszTokens || !*pszTokens) {
        if (iStart < length) {
            CString rest = Mid(iStart);
            iStart = length;
            return rest;
        }
        iStart = -1;
        return CString();
    }
    int from = iStart;
    while (from < length && Contains(pszTokens, m_string[static_cast<size_t>(from)])) ++from;
    if (from >= length) {
        iStart = -1;
        return CString();
    }
    int until = from;
    while (until < length && !Contains(pszTokens, m_string[static_cast<size_t>(until)])) ++until;
    iStart = until + 1;
    return Mid(from, until - from);
}

int CString::Find(WCHAR ch, int iStart) const {
    if (iStart < 0 || iStart >= GetLength()) return -1;
    const size_t found = m_string.find(ch, static_cast<size_t>(iStart));
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::Find(LPCWSTR lpszSub, int iStart) const {
    if (!lpszSub || iStart < 0 || iStart > GetLength()) return -1;
    const size_t found = m_string.find(lpszSub, static_cast<size_t>(iStart));
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(WCHAR ch) const {
    const size_t found = m_string.rfind(ch);
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::FindOneOf(LPCWSTR lpszCharSet) const {
    if (!lpszCharSet) return -1;
    const size_t found = m_string.find_first_of(lpszCharSet);
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int CString::Replace(WCHAR chOld, WCHAR chNew) {
    if (chOld == chNew) return 0;
    int count = 0;
    for (wchar_t& ch : m_string) {
        if (ch != chOld) continue;
        ch = chNew;
        ++count;
    }
    return count;
}

int CString::Replace(LPCWSTR lpszOld, LPCWSTR lpszNew) {
    const std::wstring oldText(lpszOld ? lpszOld : L"");
    const std::wstring newText(lpszNew ? lpszNew : L"");
    if (oldText.empty()) return 0;
    std::wstring result;
    int count = 0;
    size_t from = 0;
    for (size_t found; (found = m_string.find(oldText, from)) != std::wstring::npos;
         from = found + oldText.size()) {
        result.append(m_string, from, found - from);
        result += newText;
        ++count;
    }
    if (count == 0) return 0;
    result.append(m_string, from, std::wstring::npos);
    m_string = std::move(result);
    return count;
}

int CString::Remove(WCHAR chRemove) {
    const size_t before = m_string.size();
    std::erase(m_string, chRemove);
    return static_cast<int>(before - m_string.size());
}

int CString::Insert(int iIndex, WCHAR ch) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    m_string.insert(static_cast<size_t>(iIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int iIndex, LPCWSTR psz) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    if (psz) m_string.insert(static_cast<size_t>(iIndex), std::wstring(psz));
    return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
    iIndex = std::max(iIndex, 0);
    nCount = std::max(nCount, 0);
    const int length = GetLength();
    if (iIndex >= length || nCount == 0) return length;
    nCount = std::min(nCount, length - iIndex);
    m_string.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    return GetLength();
}

CString& CString::MakeUpper() {
    for (wchar_t& ch : m_string) ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return *this;
}

CString& CString::MakeLower() {
    for (wchar_t& ch : m_string) ch = Fold(ch);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_string.begin(), m_string.end());
    return *this;
}

namespace {

bool IsSpace(wchar_t ch) {
    return std::iswspace(static_cast<wint_t>(ch)) != 0;
}

template <class Predicate>
void TrimLeftWhile(std::wstring& text, Predicate trimmed) {
    size_t n = 0;
    while (n < text.size() && trimmed(text[n])) ++n;
    text.erase(0, n);
}

template <class Predicate>
void TrimRightWhile(std::wstring& text, Predicate trimmed) {
    size_t n = text.size();
    while (n > 0 && trimmed(text[n - 1])) --n;
    text.erase(n);
}

}  // namespace

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}
CString& CString::Trim(WCHAR chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}
CString& CString::Trim(LPCWSTR pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft() {
    TrimLeftWhile(m_string, IsSpace);
    return *this;
}

CString& CString::TrimLeft(WCHAR chTarget) {
    TrimLeftWhile(m_string, [chTarget](wchar_t ch) { return ch == chTarget; });
    return *this;
}

CString& CString::TrimLeft(LPCWSTR pszTargets) {
    TrimLeftWhile(m_string, [pszTargets](wchar_t ch) { return Contains(pszTargets, ch); });
    return *this;
}

CString& CString::TrimRight() {
    TrimRightWhile(m_string, IsSpace);
    return *this;
}

CString& CString::TrimRight(WCHAR chTarget) {
    TrimRightWhile(m_string, [chTarget](wchar_t ch) { return ch == chTarget; });
    return *this;
}

CString& CString::TrimRight(LPCWSTR pszTargets) {
    TrimRightWhile(m_string, [pszTargets](wchar_t ch) { return Contains(pszTargets, ch); });
    return *this;
}

void CString::Format(LPCWSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

// The arguments may include this string's own text, so the result is built
// aside and assigned at the end.
void CString::FormatV(LPCWSTR lpszFormat, va_list args) {
    std::wstring result;
    if (!afximpl::AppendWindowsFormat(result, lpszFormat, args)) result.clear();
    m_string = std::move(result);
}

void CString::AppendFormat(LPCWSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    AppendFormatV(lpszFormat, args);
    va_end(args);
}

void CString::AppendFormatV(LPCWSTR lpszFormat, va_list args) {
    std::wstring result;
    if (afximpl::AppendWindowsFormat(result, lpszFormat, args)) m_string += result;
}

BOOL CString::LoadString(UINT) {
    return FALSE;
}

CString operator+(const CString& str1, const CString& str2) {
    CString result(str1);
    result += str2;
    return result;
}

CString operator+(const CString& str1, LPCWSTR psz2) {
    CString result(str1);
    result += psz2;
    return result;
}

CString operator+(LPCWSTR psz1, const CString& str2) {
    CString result(psz1);
    result += str2;
    return result;
}

CString operator+(const CString& str1, WCHAR ch2) {
    CString result(str1);
    result += ch2;
    return result;
}

CString operator+(WCHAR ch1, const CString& str2) {
    CString result(ch1);
    result += str2;
    return result;
}
