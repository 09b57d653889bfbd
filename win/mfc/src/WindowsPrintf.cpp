// Map: ParseSpec reads one conversion ("%-08.3I64d") into a Spec; Emit*
// functions fetch the argument the Spec asks for and append it. Numbers are
// printed by the C library's narrow snprintf from a rebuilt, portable spec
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

enum class ArgSize { Default, Char, Short, Int32, Int64, Pointer, IntMax, Wide, LongDouble };

struct Spec {
    bool leftAlign = false;
    bool zeroPad = false;
    std::string numericFlags;  // the flags as they go to snprintf
    int width = -1;
    int precision = -1;
    ArgSize size = ArgSize::Default;
    wchar_t conversion = 0;
};

class Formatter {
public:
    Formatter(std::wstring& out, va_list* args) : m_out(out), m_args(args) {}

    void Run(const wchar_t* format) {
        const wchar_t* p = format;
        while (*p) {
            if (*p != L'%') {
                m_out.push_back(*p++);
                continue;
            }
            const wchar_t* start = p++;
            Spec spec;
            if (!ParseSpec(p, spec)) {
                // Unknown conversion: copy it through as written.
                m_out.append(start, p);
                continue;
            }
            Emit(spec);
        }
    }

private:
    bool ParseSpec(const wchar_t*& p, Spec& spec) {
        for (;; ++p) {
            if (*p == L'-') {
                spec.leftAlign = true;
            } else if (*p == L'0') {
                spec.zeroPad = true;
            } else if (*p == L'+' || *p == L' ' || *p == L'#') {
            } else {
                break;
            }
            spec.numericFlags.push_back(static_cast<char>(*p));
        }
        if (*p == L'*') {
            ++p;
            spec.width = va_arg(*m_args, int);
            if (spec.width < 0) {
                spec.leftAlign = true;
                spec.numericFlags.push_back('-');
                spec.width = -spec.width;
            }
        } else {
            spec.width = ReadNumber(p);
        }
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                ++p;
                spec.precision = va_arg(*m_args, int);
                if (spec.precision < 0) spec.precision = -1;
            } else {
                spec.precision = ReadNumber(p);
                if (spec.precision < 0) spec.precision = 0;
            }
        }
        spec.size = ReadSize(p);
        if (!*p) return false;
        spec.conversion = *p++;
        return IsConversion(spec.conversion);
    }

    static int ReadNumber(const wchar_t*& p) {
        if (*p < L'0' || *p > L'9') return -1;
        int value = 0;
        while (*p >= L'0' && *p <= L'9') value = value * 10 + (*p++ - L'0');
        return value;
    }

    static bool StartsWith(const wchar_t* p, const wchar_t* prefix) {
        return std::wcsncmp(p, prefix, std::wcslen(prefix)) == 0;
    }

    static ArgSize ReadSize(const wchar_t*& p) {
        struct Prefix {
            const wchar_t* text;
            ArgSize size;
        };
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

    static bool IsConversion(wchar_t c) { return c && std::wcschr(L"diuoxXfFeEgGaAcCsSp%", c) != nullptr; }

    void Emit(const Spec& spec) {
        switch (spec.conversion) {
            case L'%':
                m_out.push_back(L'%');
                return;
            case L'd':
            case L'i':
                EmitSigned(spec);
                return;
            case L'u':
            case L'o':
            case L'x':
            case L'X':
                EmitUnsigned(spec);
                return;
            case L'c':
            case L'C':
                EmitChar(spec);
                return;
            case L's':
            case L'S':
                EmitString(spec);
                return;
            case L'p':
                EmitPointer(spec);
                return;
            default:
                EmitFloat(spec);
                return;
        }
    }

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

    std::string NumericFormat(const Spec& spec, const char* length) const {
        std::string format = "%" + spec.numericFlags;
        if (spec.width >= 0) format += std::to_string(spec.width);
        if (spec.precision >= 0) format += "." + std::to_string(spec.precision);
        format += length;
        format.push_back(static_cast<char>(spec.conversion));
        return format;
    }

    template <class T>
    void AppendPrinted(const std::string& format, T value) {
        const int length = std::snprintf(nullptr, 0, format.c_str(), value);
        if (length <= 0) return;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), format.c_str(), value);
        m_out.append(text.begin(), text.begin() + length);
    }

    void EmitSigned(const Spec& spec) { AppendPrinted(NumericFormat(spec, "ll"), FetchSigned(spec.size)); }
    void EmitUnsigned(const Spec& spec) {
        AppendPrinted(NumericFormat(spec, "ll"), FetchUnsigned(spec.size));
    }
    // Windows' long double is a double, so %Lf reads a double as well.
    void EmitFloat(const Spec& spec) { AppendPrinted(NumericFormat(spec, ""), va_arg(*m_args, double)); }

    void AppendPadded(const std::wstring& text, const Spec& spec) {
        const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
        const size_t fill = width > text.size() ? width - text.size() : 0;
        if (spec.leftAlign) {
            m_out += text;
            m_out.append(fill, L' ');
            return;
        }
        m_out.append(fill, spec.zeroPad ? L'0' : L' ');
        m_out += text;
    }

    // Upper case: %C or an h; lower case: %c, or an l/w.
    static bool IsNarrow(const Spec& spec) {
        if (spec.size == ArgSize::Short) return true;
        if (spec.size == ArgSize::Int32 || spec.size == ArgSize::Wide) return false;
        return spec.conversion == L'C' || spec.conversion == L'S';
    }

    void EmitChar(const Spec& spec) {
        const int value = va_arg(*m_args, int);
        std::wstring text;
        if (IsNarrow(spec)) {
            const char narrow = static_cast<char>(value);
            text = Utf8ToWide(&narrow, 1);
        } else {
            text.push_back(static_cast<wchar_t>(value));
        }
        AppendPadded(text, spec);
    }

    // A precision bounds how far the argument is read: it need not be
    // terminated within that many characters.
    void EmitString(const Spec& spec) {
        std::wstring text;
        if (IsNarrow(spec)) {
            const char* narrow = va_arg(*m_args, const char*);
            if (!narrow) narrow = "(null)";
            size_t length = 0;
            while ((spec.precision < 0 || length < static_cast<size_t>(spec.precision)) && narrow[length])
                ++length;
            text = Utf8ToWide(narrow, length);
        } else {
            const wchar_t* wide = va_arg(*m_args, const wchar_t*);
            if (!wide) wide = L"(null)";
            size_t length = 0;
            while ((spec.precision < 0 || length < static_cast<size_t>(spec.precision)) && wide[length])
                ++length;
            text.assign(wide, length);
        }
        AppendPadded(text, spec);
    }

    void EmitPointer(const Spec& spec) {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(*m_args, void*));
        static const wchar_t kDigits[] = L"0123456789ABCDEF";
        std::wstring text(sizeof(void*) * 2, L'0');
        uintptr_t rest = value;
        for (size_t i = text.size(); i-- > 0; rest >>= 4) text[i] = kDigits[rest & 0xF];
        Spec padding = spec;
        padding.zeroPad = false;
        AppendPadded(text, padding);
    }

    std::wstring& m_out;
    va_list* m_args;
};

}  // namespace

void AppendWindowsFormat(std::wstring& out, const wchar_t* format, va_list args) {
    if (!format) return;
    va_list copy;
    va_copy(copy, args);
    Formatter(out, &copy).Run(format);
    va_end(copy);
}

}  // namespace afximpl
