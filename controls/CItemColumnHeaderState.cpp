// The saved state of the column header: the record of one column and the
// line of all records. Kept apart from the header's items so that the
// format's reader can be built and fuzzed on its own.
#include "controls/CItemColumnHeader.h"

#include "platform/CRString.h"

namespace {

template <class Array>
int IndexByName(const Array& array, const CString& name) {
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i].strName == name) return static_cast<int>(i);
    return -1;
}

// The longest prefix of hexadecimal digits, at most 8 of them; no blanks,
// sign or "0x" before it. False when there is no digit or more than 8.
bool ReadHexField(const CString& field, UINT& value) {
    UINT result = 0;
    int digits = 0;
    for (int i = 0; i < field.GetLength(); ++i) {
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

// "%x": lower-case digits, no prefix, no leading zeros.
CString HexField(UINT value) {
    wchar_t text[8];
    int first = 8;
    do {
        text[--first] = L"0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return CString(text + first, 8 - first);
}

}  // namespace

// ---- records ------------------------------------------------------------------------

bool CItemColumnHeader::CColumnInfoLow::operator==(const CColumnInfoLow& other) const {
    return strName == other.strName && strTitle == other.strTitle && nWidth == other.nWidth &&
           nFlags == other.nFlags;
}

CString CItemColumnHeader::CColumnInfoLow::LoadInfo() const {
    CStringArray fields;
    fields.Add(strName);
    fields.Add(strTitle);
    fields.Add(HexField(static_cast<UINT>(nWidth)));
    fields.Add(HexField(nFlags));
    return CRString::StrArray2Csv(fields);
}

bool CItemColumnHeader::CColumnInfoLow::StoreInfo(const CString& record) {
    CStringArray fields;
    CRString::Csv2StrArray(record, fields);
    if (fields.GetSize() < 4) return false;
    strName = fields[0];
    strTitle = fields[1];
    UINT value = 0;
    if (ReadHexField(fields[2], value)) nWidth = static_cast<int>(value);
    if (ReadHexField(fields[3], value)) nFlags = value;
    return true;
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
    CStringArray records;
    CRString::Csv2StrArray(text, records);
    infos.SetSize(records.GetSize());
    bool any = false;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) any = infos[i].StoreInfo(records[i]) || any;
    return any;
}

