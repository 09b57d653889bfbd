// UTF-8 <-> wide conversion, shared by the platform layer and the MFC subset.
// Wide strings are UTF-16 where wchar_t has 16 bits (Windows) and UTF-32
// where it has 32; malformed input becomes U+FFFD, as Windows converts it.
#pragma once

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>

namespace wintext {

namespace detail {

// Itself a valid code point outside the surrogate range, so both appenders encode it normally: one
// wchar_t, or the bytes EF BF BD.
inline constexpr char32_t kReplacement = 0xFFFD;

inline void AppendCodePoint(std::wstring& out, char32_t cp) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its top ten bits (0x3D) and low ten bits (0x200) give
            // the pair D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

// Does no range check: callers must already have replaced surrogates and values above 0x10FFFF.
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one sequence at text[i]; advances i past it (past one byte when
// the sequence is malformed, so decoding resynchronises on the next byte).
inline char32_t DecodeUtf8(const unsigned char* text, size_t length, size_t& i) {
    const unsigned char lead = text[i++];
    if (lead < 0x80) return lead;
    int trailing = 0;
    char32_t cp = 0;
    // Smallest value that needs this sequence length; the final check uses it to reject overlong
    // forms such as C0 80, which decodes to 0.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // i is already past the lead byte and at most length, so the subtraction cannot wrap. A
    // truncated E2 82 at the end yields two replacements, one per byte.
    if (length - i < static_cast<size_t>(trailing)) return kReplacement;
    for (int k = 0; k < trailing; ++k) {
        const unsigned char next = text[i + k];
        // i has not moved past the trailing bytes yet, so E2 41 42 gives U+FFFD and then A and B
        // rather than swallowing them.
        if ((next & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    i += trailing;
    return cp;
}

}  // namespace detail

inline std::wstring Utf8ToWide(const char* text, size_t length) {
    std::wstring out;
    if (!text) return out;
    // Enough for any input, since a sequence never yields more wide units than it has bytes.
    out.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // No increment here: DecodeUtf8 advances i by at least one byte, which also guarantees
    // termination.
    for (size_t i = 0; i < length;) detail::AppendCodePoint(out, detail::DecodeUtf8(bytes, length, i));
    return out;
}

inline std::wstring Utf8ToWide(const char* text) {
    return text ? Utf8ToWide(text, std::strlen(text)) : std::wstring();
}

inline std::string WideToUtf8(const wchar_t* text, size_t length) {
    std::string out;
    if (!text) return out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t cp = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            const bool high = cp >= 0xD800 && cp <= 0xDBFF;
            // The bound is tested before the low half is read, so a high surrogate at the end
            // stays unpaired.
            if (high && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
            }
        }
        // Catches unpaired surrogates, and with 32-bit wchar_t every surrogate, even one in a
        // pair.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = detail::kReplacement;
        detail::AppendUtf8(out, cp);
    }
    return out;
}

// Stops at the first terminator; text with embedded nulls needs the length overload. Null gives an
// empty string.
inline std::string WideToUtf8(const wchar_t* text) {
    return text ? WideToUtf8(text, std::wcslen(text)) : std::string();
}

}  // namespace wintext
