/*
 * Formats and replaces text and converts string lists to and from CSV lines. The work runs on
 * views of the CString buffers and builds std::wstring results, which ToCString copies out. For
 * CSV, AppendField writes what ReadField parses, so their quoting rules must change together.
 */
#include "platform/CRString.h"

#include <cstdarg>
#include <string>
#include <string_view>

namespace {

// The view borrows the string's buffer, so the CString must outlive it and stay unmodified.
std::wstring_view View(const CString& text) {
    return std::wstring_view(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
}

CString ToCString(std::wstring_view text) {
    return CString(text.data(), static_cast<int>(text.size()));
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool NeedsQuotes(std::wstring_view field, bool onlyField) {
    // A lone empty field needs quotes because a bare empty line reads back as a list with no
    // fields.
    if (field.empty()) return onlyField;
    if (IsBlank(field.front()) || IsBlank(field.back())) return true;
    return field.find_first_of(L",\"\r\n") != std::wstring_view::npos;
}

void AppendField(std::wstring& line, std::wstring_view field, bool onlyField) {
    if (!NeedsQuotes(field, onlyField)) {
        line += field;
        return;
    }
    line += L'"';
    for (wchar_t c : field) {
        if (c == L'"') line += L'"';
        line += c;
    }
    line += L'"';
}

// Reads one field starting at `pos`; leaves `pos` on the comma that ends it
// or at the end of the line. Returns false when the field is malformed.
bool ReadField(std::wstring_view line, size_t& pos, std::wstring& field) {
    field.clear();
    if (pos >= line.size() || line[pos] != L'"') {
        // find returns npos when no comma is left; the min turns that into the end of the line.
        const size_t end = std::min(line.find(L',', pos), line.size());
        field.assign(line.substr(pos, end - pos));
        pos = end;
        return field.find(L'"') == std::wstring::npos;
    }
    ++pos;  // the opening quote
    while (pos < line.size()) {
        const wchar_t c = line[pos++];
        if (c != L'"') {
            field += c;
            continue;
        }
        // A quote followed by another is one literal quote; any other quote closes the field.
        if (pos < line.size() && line[pos] == L'"') {
            field += L'"';
            ++pos;
            continue;
        }
        // The closing quote: anything before the next comma is stray text.
        const size_t end = std::min(line.find(L',', pos), line.size());
        field.append(line.substr(pos, end - pos));
        const bool clean = end == pos;
        pos = end;
        return clean;
    }
    // Here pos has reached the end of the line, so the caller's loop stops after adding this
    // field.
    return false;  // never closed
}

}  // namespace

CString CRString::SFormat(LPCTSTR format, ...) {
    CString result;
    if (!format) return result;
    va_list args;
    va_start(args, format);
    result.FormatV(format, args);
    va_end(args);
    return result;
}

CString CRString::Replace(const CString& source, const CString& from, const CString& to, int* count) {
    if (count) *count = 0;
    const std::wstring_view text = View(source);
    const std::wstring_view pattern = View(from);
    // An empty pattern would be found at the same position again and again, and the loop would
    // never end.
    if (pattern.empty()) return source;

    std::wstring result;
    result.reserve(text.size());
    int replaced = 0;
    size_t pos = 0;
    // The search resumes behind the match in the source, so inserted text is never searched: "aaa"
    // with "aa" replaced by "b" gives "ba", count 1.
    for (size_t hit = text.find(pattern); hit != std::wstring_view::npos; hit = text.find(pattern, pos)) {
        result.append(text.substr(pos, hit - pos));
        result.append(View(to));
        pos = hit + pattern.size();
        ++replaced;
    }
    if (replaced == 0) return source;
    result.append(text.substr(pos));
    if (count) *count = replaced;
    return ToCString(result);
}

CString CRString::StrArray2Csv(const CStringArray& fields) {
    const INT_PTR n = fields.GetSize();
    std::wstring line;
    for (INT_PTR i = 0; i < n; ++i) {
        if (i > 0) line += L',';
        AppendField(line, View(fields[i]), n == 1);
    }
    return ToCString(line);
}

bool CRString::Csv2StrArray(const CString& csv, CStringArray& fields) {
    fields.RemoveAll();
    const std::wstring_view line = View(csv);
    if (line.empty()) return true;

    bool wellFormed = true;
    std::wstring field;
    size_t pos = 0;
    for (;;) {
        // ReadField must stay the left operand: after a malformed field, && would otherwise skip
        // the call and pos would not move past the next field.
        wellFormed = ReadField(line, pos, field) && wellFormed;
        fields.Add(ToCString(field));
        if (pos >= line.size()) break;
        // For "a," this moves pos from 1 to 2, the line's length, and the next ReadField yields
        // the empty last field.
        ++pos;  // the comma; after a trailing one an empty field follows
    }
    return wellFormed;
}
