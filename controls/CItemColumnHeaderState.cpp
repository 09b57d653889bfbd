// The saved state of the column header: the record of one column and the
// line of all records. Kept apart from the header's items so that the
// format's reader can be built and fuzzed on its own.
#include "controls/CItemColumnHeader.h"

#include "platform/CRString.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class Array>
int IndexByName(const Array& array, const CString& name) {
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i].strName == name) return static_cast<int>(i);
    return -1;
}

// The longest prefix of hexadecimal digits, at most 8 of them; no blanks,
// sign or "0x" before it. False when there is no digit or more than 8.
bool ReadHexField(std::wstring_view field, UINT& value) {
    UINT result = 0;
    int digits = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const wchar_t c = field[i];
        int digit = -1;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        if (digit < 0) break;
        if (++digits > 8) return false;
        result = (result << 4) | static_cast<UINT>(digit);
    }
    if (digits == 0) return false;
    value = result;
    return true;
}

// The number of digits "%x" writes: lower-case, no prefix, no leading zeros.
size_t HexDigits(UINT value) {
    size_t digits = 1;
    while (value >>= 4) ++digits;
    return digits;
}

// Writes the value as "%x" does; returns the end of what it wrote.
wchar_t* WriteHex(wchar_t* out, UINT value) {
    const size_t digits = HexDigits(value);
    for (size_t i = digits; i-- > 0; value >>= 4) out[i] = L"0123456789abcdef"[value & 0xF];
    return out + digits;
}

void AppendHexField(std::wstring& line, UINT value) {
    wchar_t text[8];
    line.append(text, static_cast<size_t>(WriteHex(text, value) - text));
}

wchar_t* WriteText(wchar_t* out, std::wstring_view text) {
    return std::copy(text.begin(), text.end(), out);
}

std::wstring_view View(const CString& text) {
    return std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// The four fields of a record, read from the line without a list of
// strings, each a view into the record where it can be; false, with
// nothing stored, when it has fewer than four.
class CRecordReader {
public:
    bool Read(std::wstring_view record, CItemColumnHeader::CColumnInfoLow& info) {
        if (record.empty()) return false;  // the empty list
        std::wstring_view fields[4];
        size_t pos = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (pos > record.size()) return false;
            CRString::ReadCsvField(record, pos, fields[i], m_storage[i]);
            ++pos;  // past the comma (or the end)
        }
        info.strName = CString(fields[0].data(), static_cast<int>(fields[0].size()));
        info.strTitle = CString(fields[1].data(), static_cast<int>(fields[1].size()));
        UINT value = 0;
        if (ReadHexField(fields[2], value)) info.nWidth = static_cast<int>(value);
        if (ReadHexField(fields[3], value)) info.nFlags = value;
        return true;
    }

private:
    std::wstring m_storage[4];  // fields with doubled quotes
};

}  // namespace

// ---- records ------------------------------------------------------------------------

bool CItemColumnHeader::CColumnInfoLow::operator==(const CColumnInfoLow& other) const {
    return strName == other.strName && strTitle == other.strTitle && nWidth == other.nWidth &&
           nFlags == other.nFlags;
}

CString CItemColumnHeader::CColumnInfoLow::LoadInfo() const {
    std::wstring record;
    AppendRecord(record, View(strName), View(strTitle), nWidth, nFlags);
    return CString(record.data(), static_cast<int>(record.size()));
}

bool CItemColumnHeader::CColumnInfoLow::StoreInfo(const CString& record) {
    CRecordReader reader;
    return reader.Read(View(record), *this);
}

void CItemColumnHeader::AppendRecord(std::wstring& record, std::wstring_view name, std::wstring_view title,
                                     int width, UINT flags) {
    // As StrArray2Csv joins the four fields; the numbers never need quotes.
    CRString::AppendCsvField(record, name, false);
    record += L',';
    CRString::AppendCsvField(record, title, false);
    record += L',';
    AppendHexField(record, static_cast<UINT>(width));
    record += L',';
    AppendHexField(record, flags);
}

CString CItemColumnHeader::LoadColumnInfo() const {
    // Two passes: the fields of every column and the exact length of the
    // line, then the line written straight into the string's buffer. Each
    // record is one field of the line, as StrArray2Csv joins them; a record
    // always holds commas, so the line quotes it. A record of a plain name
    // and title (the usual one) goes between the quotes as it is; any other
    // is written the general way first.
    struct CSavedColumn {
        std::wstring_view name;
        std::wstring_view title;
        UINT width = 0;
        UINT flags = 0;
        int quoted = -1;  // the record as the general way wrote it, in `quotedRecords`
    };
    const size_t count = static_cast<size_t>(m_columns.GetSize());
    std::vector<CSavedColumn> columns(count);
    std::vector<std::wstring> quotedRecords;
    size_t length = count > 0 ? count - 1 : 0;  // the commas between records
    for (size_t i = 0; i < count; ++i) {
        CSavedColumn& column = columns[i];
        if (const CIIColumn* module = ModuleAt(static_cast<INT_PTR>(i))) {
            column.name = View(module->GetItem()->GetName());
            column.title = View(module->Title());
            column.width = static_cast<UINT>(module->Width());
            column.flags = module->Flags();
        }
        if (CRString::IsPlainCsvField(column.name) && CRString::IsPlainCsvField(column.title)) {
            length += column.name.size() + column.title.size() + HexDigits(column.width) +
                      HexDigits(column.flags) + 5;  // two quotes and three commas
            continue;
        }
        std::wstring record;
        AppendRecord(record, column.name, column.title, static_cast<int>(column.width), column.flags);
        std::wstring quoted;
        CRString::AppendCsvField(quoted, record, count == 1);
        length += quoted.size();
        column.quoted = static_cast<int>(quotedRecords.size());
        quotedRecords.push_back(std::move(quoted));
    }

    CString line;
    wchar_t* out = line.GetBufferSetLength(static_cast<int>(length));
    for (size_t i = 0; i < count; ++i) {
        const CSavedColumn& column = columns[i];
        if (i > 0) *out++ = L',';
        if (column.quoted >= 0) {
            out = WriteText(out, quotedRecords[static_cast<size_t>(column.quoted)]);
            continue;
        }
        *out++ = L'"';
        out = WriteText(out, column.name);
        *out++ = L',';
        out = WriteText(out, column.title);
        *out++ = L',';
        out = WriteHex(out, column.width);
        *out++ = L',';
        out = WriteHex(out, column.flags);
        *out++ = L'"';
    }
    line.ReleaseBuffer(static_cast<int>(length));
    return line;
}

bool CItemColumnHeader::CColumnInfo::operator==(const CColumnInfo& other) const {
    return CColumnInfoLow::operator==(other) && nNumber == other.nNumber && rect.EqualRect(other.rect) &&
           rectResult.EqualRect(other.rectResult) && bUnderChevron == other.bUnderChevron;
}

int CItemColumnHeader::CArrayColumnInfo::GetColumnInfoIndexByName(const CString& name) const {
    return IndexByName(*this, name);
}

int CItemColumnHeader::CArrayColumnInfoLow::GetColumnInfoIndexByName(const CString& name) const {
    return IndexByName(*this, name);
}

bool CItemColumnHeader::ColumnInfoStringParse(const CString& text, CArrayColumnInfoLow& infos) {
    infos.RemoveAll();
    // Each field of the line is one record, read as the line is walked:
    // linear in the length of the text, whatever it holds.
    const std::wstring_view line = View(text);
    if (line.empty()) return false;
    CRecordReader reader;
    std::wstring_view record;
    std::wstring storage;
    bool any = false;
    for (size_t pos = 0; pos <= line.size(); ++pos) {
        CRString::ReadCsvField(line, pos, record, storage);
        CColumnInfoLow& info = infos[infos.Add(CColumnInfoLow())];
        any = reader.Read(record, info) || any;
    }
    return any;
}
