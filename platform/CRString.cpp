#include "platform/CRString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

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

bool IsQuotedCharacter(wchar_t c) {
    return c == L',' || c == L'"' || c == L'\r' || c == L'\n';
}

// One look at each character: a plain loop, where a search for any of a
// set of characters would call out once for every character of the field.
bool NeedsQuotes(std::wstring_view field, bool onlyField) {
    if (field.empty()) return onlyField;
    if (IsBlank(field.front()) || IsBlank(field.back())) return true;
    for (const wchar_t c : field)
        if (IsQuotedCharacter(c)) return true;
    return false;
}

void AppendQuotedIfNeeded(std::wstring& line, std::wstring_view field, bool onlyField) {
    if (!NeedsQuotes(field, onlyField)) {
        line += field;
        return;
    }
    line += L'"';
    // Runs between quotes in one piece; each quote doubled.
    size_t run = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != L'"') continue;
        line.append(field.substr(run, i + 1 - run));
        line += L'"';
        run = i + 1;
    }
    line.append(field.substr(run));
    line += L'"';
}

// Reads a quoted field whose opening quote is at `pos`, quotes undoubled;
// leaves `pos` as ReadOneField does.
bool ReadQuotedField(std::wstring_view line, size_t& pos, std::wstring& field) {
    field.clear();
    ++pos;  // the opening quote
    while (pos < line.size()) {
        // The text up to the next quote, in one piece.
        const size_t quote = std::min(line.find(L'"', pos), line.size());
        field.append(line.substr(pos, quote - pos));
        pos = quote;
        if (pos == line.size()) break;
        ++pos;  // the quote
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
    return false;  // never closed
}

// Reads one field starting at `pos`; leaves `pos` on the comma that ends it
// or at the end of the line. Returns false when the field is malformed. The
// field is a view into the line, unless it holds doubled quotes or is
// malformed: then it is written into `storage`, and the view shows that.
bool ReadOneField(std::wstring_view line, size_t& pos, std::wstring_view& field, std::wstring& storage) {
    if (pos >= line.size() || line[pos] != L'"') {
        const size_t end = std::min(line.find(L',', pos), line.size());
        field = line.substr(pos, end - pos);
        pos = end;
        return field.find(L'"') == std::wstring_view::npos;
    }
    // Most quoted fields hold no quote: one closing quote, then the comma.
    const size_t quote = line.find(L'"', pos + 1);
    if (quote != std::wstring_view::npos && (quote + 1 == line.size() || line[quote + 1] == L',')) {
        field = line.substr(pos + 1, quote - pos - 1);
        pos = quote + 1;
        return true;
    }
    const bool clean = ReadQuotedField(line, pos, storage);
    field = storage;
    return clean;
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

void CRString::AppendCsvField(std::wstring& line, std::wstring_view field, bool onlyField) {
    AppendQuotedIfNeeded(line, field, onlyField);
}

bool CRString::IsPlainCsvField(std::wstring_view field) {
    return !NeedsQuotes(field, false);
}

bool CRString::ReadCsvField(std::wstring_view line, size_t& pos, std::wstring& field) {
    std::wstring_view view;
    const bool clean = ReadOneField(line, pos, view, field);
    if (view.data() != field.data()) field.assign(view);
    return clean;
}

bool CRString::ReadCsvField(std::wstring_view line, size_t& pos, std::wstring_view& field, std::wstring& storage) {
    return ReadOneField(line, pos, field, storage);
}

CString CRString::StrArray2Csv(const CStringArray& fields) {
    const INT_PTR n = fields.GetSize();
    std::wstring line;
    for (INT_PTR i = 0; i < n; ++i) {
        if (i > 0) line += L',';
        AppendCsvField(line, View(fields[i]), n == 1);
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
        wellFormed = ReadCsvField(line, pos, field) && wellFormed;
        fields.Add(ToCString(field));
        if (pos >= line.size()) break;
        ++pos;  // the comma; after a trailing one an empty field follows
    }
    return wellFormed;
}

// ---- number fields -----------------------------------------------------------------

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The field as ASCII, when every character fits the kind of number.
bool NarrowField(std::wstring_view field, bool real, std::string& out) {
    out.clear();
    bool dot = false;
    size_t digits = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const wchar_t c = field[i];
        if (IsDigit(c)) {
            ++digits;
        } else if (!real && c == L'-' && i == 0) {
        } else if (real && c == L'.' && !dot && digits > 0 && i + 1 < field.size()) {
            dot = true;
        } else {
            return false;
        }
        out += char(c);
    }
    return digits > 0;
}

CRString::enumPARSE ParseInt(std::wstring_view field, int& value) {
    std::string text;
    if (!NarrowField(field, false, text)) return CRString::PARSE_NOT_A_NUMBER;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return CRString::PARSE_OUT_OF_RANGE;
    if (error != std::errc() || end != text.data() + text.size()) return CRString::PARSE_NOT_A_NUMBER;
    return CRString::PARSE_OK;
}

CRString::enumPARSE ParseReal(std::wstring_view field, double& value) {
    std::string text;
    if (!NarrowField(field, true, text)) return CRString::PARSE_NOT_A_NUMBER;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)))
        return CRString::PARSE_OUT_OF_RANGE;
    if (error != std::errc() || end != text.data() + text.size()) return CRString::PARSE_NOT_A_NUMBER;
    return value > 0.0 ? CRString::PARSE_OK : CRString::PARSE_NOT_POSITIVE;
}

}  // namespace

CString CRString::FormatNumberFields(const int* ints, int intCount, const double* real) {
    std::string text;
    char buffer[400];
    for (int i = 0; i < intCount; ++i) {
        if (i > 0) text += ',';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof(buffer), ints[i]).ptr);
    }
    if (real) {
        if (intCount > 0) text += ',';
        const auto written = std::to_chars(buffer, buffer + sizeof(buffer), *real, std::chars_format::fixed, 6);
        if (written.ec == std::errc()) text.append(buffer, written.ptr);
    }
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

CRString::enumPARSE CRString::ParseNumberFields(const CString& text, int* ints, int intCount, double* real) {
    const std::wstring_view line(text.GetString(), size_t(text.GetLength()));
    const int fieldCount = intCount + (real ? 1 : 0);
    // The results reach the caller only when the whole line is sound.
    std::vector<int> values(size_t(std::max(intCount, 0)));
    double realValue = 0.0;
    int parsed = 0;
    size_t begin = 0;
    for (;;) {
        const size_t comma = line.find(L',', begin);
        const std::wstring_view field = line.substr(begin, comma == std::wstring_view::npos ? line.npos : comma - begin);
        if (parsed == fieldCount) return PARSE_FIELD_COUNT;
        const enumPARSE result =
            parsed < intCount ? ParseInt(field, values[size_t(parsed)]) : ParseReal(field, realValue);
        if (result != PARSE_OK) return result;
        ++parsed;
        if (comma == std::wstring_view::npos) break;
        begin = comma + 1;
    }
    if (parsed != fieldCount) return PARSE_FIELD_COUNT;
    std::copy(values.begin(), values.end(), ints);
    if (real) *real = realValue;
    return PARSE_OK;
}
