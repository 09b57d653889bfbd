// The saved state of the column header: the record of one column, and the
// line of all records read into records (CStateReader) and written from
// them. Nothing here touches the header's items, so that the format can be
// built and fuzzed on its own (fuzz/run.sh builds this file alone).
#include "controls/CItemColumnHeader.h"

#include "platform/CRString.h"

#include <algorithm>
#include <forward_list>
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

// ---- reader -------------------------------------------------------------------------

class CItemColumnHeader::CStateReader {
public:
    explicit CStateReader(CReadState& state) : m_records(state.records), m_kept(state.kept) {}

    // Reads each field of the line as one record: linear in the length of
    // the text, whatever it holds. True when at least one field had the
    // four fields of a record; the others are left empty records.
    bool ReadLine(std::wstring_view line) {
        m_records.clear();
        if (line.empty()) return false;
        // Room for the records of a usual state at once (one is some 30
        // characters long); a line of other fields grows it as it goes.
        m_records.reserve(line.size() / 16 + 1);
        bool any = false;
        std::wstring_view text;
        for (size_t pos = 0; pos <= line.size(); ++pos) {
            CRecordView& record = m_records.emplace_back();
            if (ReadPlainRecord(line, pos, record)) {
                any = true;
                continue;
            }
            CRString::ReadCsvField(line, pos, text, m_lineStorage);
            any = ReadRecord(Keep(text, m_lineStorage), record) || any;
        }
        return any;
    }

    // The four fields of a record, each a view into the text or into what
    // the reader keeps; false, with nothing stored, when it has fewer than
    // four. A number field that is not hexadecimal leaves its member as it
    // was.
    bool ReadRecord(std::wstring_view text, CRecordView& record) {
        if (text.empty()) return false;  // the empty list
        std::wstring_view fields[4];
        size_t pos = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (pos > text.size()) return false;
            CRString::ReadCsvField(text, pos, fields[i], m_fieldStorage[i]);
            ++pos;  // past the comma (or the end)
        }
        record.name = Keep(fields[0], m_fieldStorage[0]);
        record.title = Keep(fields[1], m_fieldStorage[1]);
        StoreNumbers(fields[2], fields[3], record);
        return true;
    }

private:
    static void StoreNumbers(std::wstring_view width, std::wstring_view flags, CRecordView& record) {
        UINT value = 0;
        if (ReadHexField(width, value)) record.width = static_cast<int>(value);
        if (ReadHexField(flags, value)) record.flags = value;
    }

    // The record as the line nearly always holds it: quoted, with no quote
    // of its own inside, so that its fields are the text between its
    // commas. One look at each character; false, `pos` unmoved, for any
    // other record (the general way reads it the same).
    static bool ReadPlainRecord(std::wstring_view line, size_t& pos, CRecordView& record) {
        if (pos >= line.size() || line[pos] != L'"') return false;
        size_t commas[4];  // the fourth, if any, ends the flags: further fields are ignored
        size_t found = 0;
        size_t end = pos + 1;
        for (; end < line.size(); ++end) {
            const wchar_t c = line[end];
            // One test for both, so that other characters (blanks in a
            // title too) take the same way every time.
            if (!((c == L'"') | (c == L','))) continue;
            if (c == L'"') break;
            if (found < 4) commas[found++] = end;
        }
        if (end >= line.size() || found < 3) return false;
        if (end + 1 < line.size() && line[end + 1] != L',') return false;  // a doubled quote or stray text
        const size_t fourthEnd = found == 4 ? commas[3] : end;
        record.name = line.substr(pos + 1, commas[0] - pos - 1);
        record.title = line.substr(commas[0] + 1, commas[1] - commas[0] - 1);
        StoreNumbers(line.substr(commas[1] + 1, commas[2] - commas[1] - 1),
                     line.substr(commas[2] + 1, fourthEnd - commas[2] - 1), record);
        pos = end + 1;
        return true;
    }

    // A field read into storage is copied where it stays for the records'
    // lifetime; a view into the text is left as it is.
    std::wstring_view Keep(std::wstring_view field, const std::wstring& storage) {
        if (field.data() != storage.data()) return field;
        return m_kept.emplace_front(field);
    }

    std::vector<CRecordView>& m_records;
    std::forward_list<std::wstring>& m_kept;
    std::wstring m_lineStorage;
    std::wstring m_fieldStorage[4];
};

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

size_t CItemColumnHeader::PlainRecordFieldLength(std::wstring_view name, std::wstring_view title, UINT width,
                                                 UINT flags) {
    return name.size() + title.size() + HexDigits(width) + HexDigits(flags) + 5;  // two quotes, three commas
}

wchar_t* CItemColumnHeader::WritePlainRecordField(wchar_t* out, std::wstring_view name, std::wstring_view title,
                                                  UINT width, UINT flags) {
    *out++ = L'"';
    out = WriteText(out, name);
    *out++ = L',';
    out = WriteText(out, title);
    *out++ = L',';
    out = WriteHex(out, width);
    *out++ = L',';
    out = WriteHex(out, flags);
    *out++ = L'"';
    return out;
}

bool CItemColumnHeader::ReadState(std::wstring_view line, CReadState& state) {
    CStateReader reader(state);
    return reader.ReadLine(line);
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

bool CItemColumnHeader::CColumnInfoLow::StoreInfo(const CString& record) {
    CReadState state;
    CStateReader reader(state);
    CRecordView read{View(strName), View(strTitle), nWidth, nFlags};
    if (!reader.ReadRecord(View(record), read)) return false;
    // Both made before either is stored: the record may be one of them.
    CString name(read.name.data(), static_cast<int>(read.name.size()));
    CString title(read.title.data(), static_cast<int>(read.title.size()));
    strName = std::move(name);
    strTitle = std::move(title);
    nWidth = read.width;
    nFlags = read.flags;
    return true;
}

bool CItemColumnHeader::ColumnInfoStringParse(const CString& text, CArrayColumnInfoLow& infos) {
    CReadState state;
    const bool any = ReadState(View(text), state);
    const std::vector<CRecordView>& records = state.records;
    infos.RemoveAll();
    infos.SetSize(static_cast<INT_PTR>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        CColumnInfoLow& info = infos[static_cast<INT_PTR>(i)];
        info.strName = CString(records[i].name.data(), static_cast<int>(records[i].name.size()));
        info.strTitle = CString(records[i].title.data(), static_cast<int>(records[i].title.size()));
        info.nWidth = records[i].width;
        info.nFlags = records[i].flags;
    }
    return any;
}
