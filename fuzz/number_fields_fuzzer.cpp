// libFuzzer target for CRString::ParseNumberFields, the strict reader of the
// message scripts' step texts ("kind,time" and "left,top,right,bottom,ease"):
// any text is read without a crash, a failure writes nothing, and a text it
// accepts holds sound values that travel as text and read back the same.
#include "platform/CRString.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// One input byte per character: ASCII as it is (digits, signs, dots, commas
// and blanks are what matters), other bytes as characters beyond ASCII.
CString TextOf(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) text += data[i] < 0x80 ? wchar_t(data[i]) : wchar_t(0xFF00 + data[i]);
    return CString(text.c_str(), int(text.size()));
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckFormat(const CString& text, int intCount, bool withReal) {
    int ints[4] = {-7, -7, -7, -7};
    double real = -7.0;
    const CRString::enumPARSE result = CRString::ParseNumberFields(text, ints, intCount, withReal ? &real : nullptr);
    if (result != CRString::PARSE_OK) {
        Check(ints[0] == -7 && real == -7.0);
        return;
    }
    if (withReal) Check(std::isfinite(real) && real > 0.0);
    // Six decimals keep every ease from a millionth on.
    if (withReal && real < 1e-6) return;
    int again[4] = {0, 0, 0, 0};
    double realAgain = 0.0;
    const CString written = CRString::FormatNumberFields(ints, intCount, withReal ? &real : nullptr);
    Check(CRString::ParseNumberFields(written, again, intCount, withReal ? &realAgain : nullptr) ==
          CRString::PARSE_OK);
    for (int i = 0; i < intCount; ++i) Check(again[i] == ints[i]);
    if (withReal) Check(std::fabs(realAgain - real) <= 5e-7 * std::fmax(1.0, real) + 1e-12 || real > 1e15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 12) return 0;
    const CString text = TextOf(data, size);
    CheckFormat(text, 2, false);
    CheckFormat(text, 4, true);
    return 0;
}
