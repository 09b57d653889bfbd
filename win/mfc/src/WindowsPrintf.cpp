// Map: ParseDirective reads one conversion ("%-08.3I64d") into a Directive; Emit*
// functions fetch the argument the Directive asks for and append it. Numbers are
// printed by the C library's narrow snprintf from a rebuilt, portable directive
// (their output is ASCII); characters, strings and pointers are done here
// so that their Windows meaning holds on every C library.
#include "WindowsPrintf.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "TextConversion.h"

namespace afximpl {

namespace {

// Turns a wide printf-style format and its arguments into text appended to the caller's string.
// Formatter walks the format once: plain characters are copied, while a % is parsed, checked
// against the field limits and then emitted or copied through. The argument list is shared state
// that only moves forward, so arguments must be taken in format order: a starred width, a starred
// precision, then the value. A field past its limit ends the run at once and leaves the text
// appended so far in place. AppendWindowsFormat is the entry point and gives Formatter its own
// copy of the list.
enum class ArgSize { Default, Char, Short, Int32, Int64, Pointer, IntMax, Wide, LongDouble };

// One parsed conversion. "%-08.3I64d" gives leftAlign and zeroPad set, numericFlags "-0", width 8,
// precision 3, size Int64 and conversion 'd'.
struct Directive {
    // Kept apart from numericFlags because AppendPadded lays out characters, strings and pointers
    // without snprintf.
    bool leftAlign = false;
    bool zeroPad = false;
    std::string numericFlags;  // the flags as they go to snprintf
    long long width = -1;  // wide enough for any run of digits, saturated
    // -1 means none was given, which differs from 0: "%.0s" prints nothing, "%s" the whole string.
    long long precision = -1;
    ArgSize size = ArgSize::Default;
    wchar_t conversion = 0;
};

class Formatter {
public:
    Formatter(std::wstring& out, va_list* args) : m_out(out), m_args(args) {}

    // False when a field is wider or more precise than kMaxFormatField.
    bool Run(const wchar_t* format) {
        const wchar_t* p = format;
        while (*p) {
            if (*p != L'%') {
                m_out.push_back(*p++);
                continue;
            }
            const wchar_t* start = p++;
            Directive directive;
            // Moves p past the conversion, so that start and p enclose exactly the text to copy if
            // it is unknown.
            const bool known = ParseDirective(p, directive);
            if (directive.width > kMaxFormatField || directive.precision > kMaxFormatField) return false;
            // Numbers have the tighter limit: "%5000d" fails here while "%5000s" goes on.
            if (known && IsPrintedByTheCLibrary(directive.conversion) &&
                (directive.width > kMaxNumberField || directive.precision > kMaxNumberField))
                return false;
            // A lone % at the end of the format also lands here: p stands on the terminator, so
            // "50%" comes out unchanged and the loop ends.
            if (!known) {
                // Unknown conversion: copy it through as written.
                m_out.append(start, p);
                continue;
            }
            Emit(directive);
        }
        return true;
    }

private:
    // Reads flags, width, precision, size and conversion in that order. On false, arguments
    // already taken for a star stay consumed.
    bool ParseDirective(const wchar_t*& p, Directive& directive) {
        for (;; ++p) {
            if (*p == L'-') {
                directive.leftAlign = true;
            } else if (*p == L'0') {
                directive.zeroPad = true;
            } else if (*p == L'+' || *p == L' ' || *p == L'#') {
            } else {
                break;
            }
            directive.numericFlags.push_back(static_cast<char>(*p));
        }
        if (*p == L'*') {
            ++p;
            directive.width = va_arg(*m_args, int);  // INT_MIN negates in the wider type
            // A negative starred width asks for left alignment: -8 acts like "%-8". Both forms of
            // the flag must be set, since AppendPadded reads one and snprintf the other.
            if (directive.width < 0) {
                directive.leftAlign = true;
                directive.numericFlags.push_back('-');
                directive.width = -directive.width;
            }
        } else {
            directive.width = ReadNumber(p);
        }
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                ++p;
                directive.precision = va_arg(*m_args, int);
                // A negative starred precision counts as none given.
                if (directive.precision < 0) directive.precision = -1;
            } else {
                directive.precision = ReadNumber(p);
                // A dot without digits means 0; left at -1, "%.s" would print the whole string.
                if (directive.precision < 0) directive.precision = 0;
            }
        }
        directive.size = ReadSize(p);
        // The terminator must not be stepped over, or Run would read on past the end of the
        // format.
        if (!*p) return false;
        directive.conversion = *p++;
        return IsConversion(directive.conversion);
    }

    // Every digit is read; the value stops growing once it is past any
    // field that is allowed.
    static long long ReadNumber(const wchar_t*& p) {
        if (*p < L'0' || *p > L'9') return -1;
        long long value = 0;
        for (; *p >= L'0' && *p <= L'9'; ++p) {
            // "99999999999" stops at 99999999 after eight digits. That is already above the limit
            // of 16777216, so Run refuses the field, and the value cannot overflow.
            if (value <= kMaxFormatField) value = value * 10 + (*p - L'0');
        }
        return value;
    }

    static bool IsPrintedByTheCLibrary(wchar_t conversion) {
        return std::wcschr(L"%cCsSp", conversion) == nullptr;
    }

    static bool StartsWith(const wchar_t* p, const wchar_t* prefix) {
        return std::wcsncmp(p, prefix, std::wcslen(prefix)) == 0;
    }

    static ArgSize ReadSize(const wchar_t*& p) {
        struct Prefix {
            const wchar_t* text;
            ArgSize size;
        };
        // The first match wins, so a longer prefix must stand before its own beginning: with "I"
        // ahead of "I64", "%I64d" would be read as size Pointer and conversion '6'. "l" is Int32
        // because long has 32 bits on Windows.
        static const Prefix kPrefixes[] = {
            {L"I64", ArgSize::Int64}, {L"I32", ArgSize::Int32}, {L"hh", ArgSize::Char},
            {L"ll", ArgSize::Int64},  {L"I", ArgSize::Pointer}, {L"h", ArgSize::Short},
            {L"l", ArgSize::Int32},   {L"w", ArgSize::Wide},    {L"z", ArgSize::Pointer},
            {L"t", ArgSize::Pointer}, {L"j", ArgSize::IntMax},  {L"L", ArgSize::LongDouble},
        };
        for (const Prefix& prefix : kPrefixes) {
            if (StartsWith(p, prefix.text)) {
                p += std::wcslen(prefix.text);
                return prefix.size;
            }
        }
        return ArgSize::Default;
    }

    // The test for 0 is needed because wcschr also finds the terminator of the string it searches.
    static bool IsConversion(wchar_t c) { return c && std::wcschr(L"diuoxXfFeEgGaAcCsSp%", c) != nullptr; }

    // Each letter IsConversion accepts needs a branch here; those without one fall to the default,
    // which takes a double from the list.
    void Emit(const Directive& directive) {
        switch (directive.conversion) {
            case L'%':
                m_out.push_back(L'%');
                return;
            case L'd':
            case L'i':
                EmitSigned(directive);
                return;
            case L'u':
            case L'o':
            case L'x':
            case L'X':
                EmitUnsigned(directive);
                return;
            case L'c':
            case L'C':
                EmitChar(directive);
                return;
            case L's':
            case L'S':
                EmitString(directive);
                return;
            case L'p':
                EmitPointer(directive);
                return;
            default:
                EmitFloat(directive);
                return;
        }
    }

    // Small types arrive promoted to int and are cut back by the cast: "%hhd" with 300 prints 44.
    // The type named in va_arg must match what was passed, or the arguments after it are misread.
    long long FetchSigned(ArgSize size) {
        switch (size) {
            case ArgSize::Char:
                return static_cast<signed char>(va_arg(*m_args, int));
            case ArgSize::Short:
                return static_cast<short>(va_arg(*m_args, int));
            case ArgSize::Int64:
                return va_arg(*m_args, long long);
            case ArgSize::Pointer:
                return va_arg(*m_args, intptr_t);
            case ArgSize::IntMax:
                return va_arg(*m_args, intmax_t);
            default:
                return va_arg(*m_args, int);
        }
    }

    unsigned long long FetchUnsigned(ArgSize size) {
        switch (size) {
            case ArgSize::Char:
                return static_cast<unsigned char>(va_arg(*m_args, unsigned int));
            case ArgSize::Short:
                return static_cast<unsigned short>(va_arg(*m_args, unsigned int));
            case ArgSize::Int64:
                return va_arg(*m_args, unsigned long long);
            case ArgSize::Pointer:
                return va_arg(*m_args, uintptr_t);
            case ArgSize::IntMax:
                return va_arg(*m_args, uintmax_t);
            default:
                return va_arg(*m_args, unsigned int);
        }
    }

    // Rebuilds the directive with the size replaced by length: "%-08.3I64d" becomes "%-08.3lld".
    // The length must fit the type given to AppendPrinted, "ll" for the 64-bit integers and "" for
    // a double.
    std::string NumericFormat(const Directive& directive, const char* length) const {
        std::string format = "%" + directive.numericFlags;
        if (directive.width >= 0) format += std::to_string(directive.width);
        if (directive.precision >= 0) format += "." + std::to_string(directive.precision);
        format += length;
        format.push_back(static_cast<char>(directive.conversion));
        return format;
    }

    template <class T>
    void AppendPrinted(const std::string& format, T value) {
        // The first call only measures and the second writes; the value was fetched beforehand, so
        // the list advances once. A length of 0 is valid: "%.0d" with 0 prints nothing.
        const int length = std::snprintf(nullptr, 0, format.c_str(), value);
        if (length <= 0) return;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), format.c_str(), value);
        m_out.append(text.begin(), text.begin() + length);
    }

    void EmitSigned(const Directive& directive) {
        AppendPrinted(NumericFormat(directive, "ll"), FetchSigned(directive.size));
    }
    void EmitUnsigned(const Directive& directive) {
        AppendPrinted(NumericFormat(directive, "ll"), FetchUnsigned(directive.size));
    }
    // Windows' long double is a double, so %Lf reads a double as well.
    void EmitFloat(const Directive& directive) {
        AppendPrinted(NumericFormat(directive, ""), va_arg(*m_args, double));
    }

    // The width is a minimum and never cuts: 5 characters in a width of 8 get 3 of fill. Left
    // alignment overrides the zero flag.
    void AppendPadded(const std::wstring& text, const Directive& directive) {
        const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
        const size_t fill = width > text.size() ? width - text.size() : 0;
        if (directive.leftAlign) {
            m_out += text;
            m_out.append(fill, L' ');
            return;
        }
        m_out.append(fill, directive.zeroPad ? L'0' : L' ');
        m_out += text;
    }

    // Upper case: %C or an h; lower case: %c, or an l/w.
    static bool IsNarrow(const Directive& directive) {
        // The size decides before the letter does: "%hs" and "%S" are narrow, "%ls" and "%s" wide.
        if (directive.size == ArgSize::Short) return true;
        if (directive.size == ArgSize::Int32 || directive.size == ArgSize::Wide) return false;
        return directive.conversion == L'C' || directive.conversion == L'S';
    }

    void EmitChar(const Directive& directive) {
        const int value = va_arg(*m_args, int);
        std::wstring text;
        if (IsNarrow(directive)) {
            const char narrow = static_cast<char>(value);
            text = Utf8ToWide(&narrow, 1);
        } else {
            text.push_back(static_cast<wchar_t>(value));
        }
        AppendPadded(text, directive);
    }

    // A precision bounds how far the argument is read: it need not be
    // terminated within that many characters.
    void EmitString(const Directive& directive) {
        std::wstring text;
        if (IsNarrow(directive)) {
            const char* narrow = va_arg(*m_args, const char*);
            if (!narrow) narrow = "(null)";
            size_t length = 0;
            // The bound is tested before the character is read, so nothing past the precision is
            // touched. It counts bytes of the argument here, not converted characters.
            while ((directive.precision < 0 || length < static_cast<size_t>(directive.precision)) &&
                   narrow[length])
                ++length;
            text = Utf8ToWide(narrow, length);
        } else {
            const wchar_t* wide = va_arg(*m_args, const wchar_t*);
            if (!wide) wide = L"(null)";
            size_t length = 0;
            while ((directive.precision < 0 || length < static_cast<size_t>(directive.precision)) &&
                   wide[length])
                ++length;
            text.assign(wide, length);
        }
        AppendPadded(text, directive);
    }

    void EmitPointer(const Directive& directive) {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(*m_args, void*));
        static const wchar_t kDigits[] = L"0123456789ABCDEF";
        std::wstring text(sizeof(void*) * 2, L'0');
        uintptr_t rest = value;
        // Fills from the right, one digit for four bits, and keeps the leading zeros: with 8-byte
        // pointers 0x1F gives 14 zeros and "1F".
        for (size_t i = text.size(); i-- > 0; rest >>= 4) text[i] = kDigits[rest & 0xF];
        Directive padding = directive;
        // Extra width is filled with spaces even under a 0 flag, so the digit count still shows
        // the pointer size.
        padding.zeroPad = false;
        AppendPadded(text, padding);
    }

    std::wstring& m_out;
    va_list* m_args;
};

}  // namespace

bool AppendWindowsFormat(std::wstring& out, const wchar_t* format, va_list args) {
    if (!format) return true;
    va_list copy;
    // Formatter needs a pointer to a va_list. Where that is an array type, the parameter has
    // decayed to a pointer and its address has the wrong type; the copy is a real va_list, and the
    // caller's list stays unread.
    va_copy(copy, args);
    const bool formatted = Formatter(out, &copy).Run(format);
    va_end(copy);
    return formatted;
}

}  // namespace afximpl
