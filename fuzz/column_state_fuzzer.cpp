// libFuzzer target for the column header's saved-state reader: any text
// parses without a crash, and the records it yields, written again, read
// back into the same records.
#include "controls/CItemColumnHeader.h"
#include "platform/CRString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using Header = CItemColumnHeader;

// As the CSV target: ASCII as it is, other bytes as wide characters.
CString TextOf(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) text += data[i] < 0x80 ? wchar_t(data[i]) : wchar_t(0x3000 + data[i]);
    return CString(text.c_str(), int(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    Header::CArrayColumnInfoLow parsed;
    Header::ColumnInfoStringParse(TextOf(data, size), parsed);

    CStringArray records;
    for (INT_PTR i = 0; i < parsed.GetSize(); ++i) {
        Header::CColumnInfoLow again;
        if (!again.StoreInfo(parsed[i].LoadInfo()) || again != parsed[i]) __builtin_trap();
        records.Add(parsed[i].LoadInfo());
    }
    Header::CArrayColumnInfoLow reread;
    const bool any = Header::ColumnInfoStringParse(CRString::StrArray2Csv(records), reread);
    if (any != (parsed.GetSize() > 0) || reread.GetSize() != parsed.GetSize()) __builtin_trap();
    for (INT_PTR i = 0; i < parsed.GetSize(); ++i)
        if (reread[i] != parsed[i]) __builtin_trap();
    return 0;
}
