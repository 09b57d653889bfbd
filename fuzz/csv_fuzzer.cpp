// libFuzzer target for CRString::Csv2StrArray: any text splits without a
// crash, and what it splits into joins into a line that splits back into the
// same fields, well-formed.
#include "platform/CRString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// One input byte per character: ASCII as it is (commas, quotes, CR, LF and
// spaces are what matters to the format), other bytes as characters beyond
// Latin-1 so that wide characters take part too.
CString TextOf(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) text += data[i] < 0x80 ? wchar_t(data[i]) : wchar_t(0x3000 + data[i]);
    return CString(text.c_str(), int(text.size()));
}

bool SameFields(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (a[i].GetLength() != b[i].GetLength()) return false;
        if (std::wstring(a[i].GetString(), size_t(a[i].GetLength())) !=
            std::wstring(b[i].GetString(), size_t(b[i].GetLength()))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    CStringArray fields;
    CRString::Csv2StrArray(TextOf(data, size), fields);

    CStringArray again;
    const bool wellFormed = CRString::Csv2StrArray(CRString::StrArray2Csv(fields), again);
    if (!wellFormed || !SameFields(fields, again)) __builtin_trap();
    return 0;
}
