// AfxGetTypeName: the Itanium-ABI mangled name of a std::type_info is
// demangled and respelled the way the Windows compiler's type_info::name()
// spells the type: "class " before each class (the mangled name cannot tell
// a struct or enum from a class, so every user-defined type is a "class"),
// template arguments separated by "," with a space before a ">" that closes
// after another ">", Windows names for the fundamental types, "* __ptr64"
// for 64-bit pointers and "`anonymous namespace'".
#include <afx.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "TextConversion.h"

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

const char* FundamentalName(std::string_view name) {
    struct Spelling {
        std::string_view gnu;
        const char* windows;
    };
    static const Spelling kSpellings[] = {
        {"void", "void"},
        {"bool", "bool"},
        {"char", "char"},
        {"signed char", "signed char"},
        {"unsigned char", "unsigned char"},
        {"wchar_t", "wchar_t"},
        {"char8_t", "char8_t"},
        {"char16_t", "char16_t"},
        {"char32_t", "char32_t"},
        {"short", "short"},
        {"unsigned short", "unsigned short"},
        {"int", "int"},
        {"unsigned int", "unsigned int"},
        {"long", "long"},
        {"unsigned long", "unsigned long"},
        {"long long", "__int64"},
        {"unsigned long long", "unsigned __int64"},
        {"float", "float"},
        {"double", "double"},
        {"long double", "long double"},
        {"decltype(nullptr)", "std::nullptr_t"},
    };
    for (const Spelling& spelling : kSpellings) {
        if (spelling.gnu == name) return spelling.windows;
    }
    return nullptr;
}

bool IsLiteral(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    // "(char)5" is a literal; "(anonymous namespace)::X" is a name.
    if (first == '(') return text.substr(0, 21) != "(anonymous namespace)";
    return first == '-' || (first >= '0' && first <= '9') || text == "true" || text == "false";
}

std::string ConvertType(std::string_view type);

// Splits "a, b<c, d>, e" at the commas outside angle brackets.
std::vector<std::string_view> SplitArguments(std::string_view list) {
    std::vector<std::string_view> arguments;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ',' && depth == 0) {
            arguments.push_back(Trim(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    arguments.push_back(Trim(list.substr(start)));
    return arguments;
}

size_t MatchingClose(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '<') ++depth;
        if (text[i] == '>' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// A qualified class name, possibly with template arguments at any level.
std::string ConvertName(std::string_view name) {
    static constexpr std::string_view kAnonymous = "(anonymous namespace)";
    std::string out;
    for (size_t i = 0; i < name.size();) {
        if (name.substr(i, kAnonymous.size()) == kAnonymous) {
            out += "`anonymous namespace'";
            i += kAnonymous.size();
            continue;
        }
        if (name[i] != '<') {
            out.push_back(name[i++]);
            continue;
        }
        const size_t close = MatchingClose(name, i);
        if (close == std::string_view::npos) {
            out.append(name.substr(i));
            break;
        }
        std::string arguments;
        for (std::string_view argument : SplitArguments(name.substr(i + 1, close - i - 1))) {
            if (!arguments.empty()) arguments.push_back(',');
            arguments += ConvertType(argument);
        }
        out.push_back('<');
        out += arguments;
        if (!arguments.empty() && arguments.back() == '>') out.push_back(' ');
        out.push_back('>');
        i = close + 1;
    }
    return out;
}

// Peels the declarator suffixes off "T const*&" from the right.
std::string ConvertType(std::string_view type) {
    type = Trim(type);
    static const char* const kPointerSuffix = sizeof(void*) == 8 ? " __ptr64" : "";
    std::vector<std::string> suffixes;
    for (;;) {
        if (!type.empty() && (type.back() == '*' || type.back() == '&')) {
            suffixes.push_back(std::string(" ") + type.back() + kPointerSuffix);
            type = Trim(type.substr(0, type.size() - 1));
        } else if (type.size() > 6 && type.substr(type.size() - 6) == " const") {
            suffixes.push_back(" const");
            type = Trim(type.substr(0, type.size() - 6));
        } else if (type.size() > 9 && type.substr(type.size() - 9) == " volatile") {
            suffixes.push_back(" volatile");
            type = Trim(type.substr(0, type.size() - 9));
        } else {
            break;
        }
    }
    std::string out;
    if (const char* fundamental = FundamentalName(type)) {
        out = fundamental;
    } else if (IsLiteral(type)) {
        out = type;
    } else {
        out = "class " + ConvertName(type);
    }
    for (auto it = suffixes.rbegin(); it != suffixes.rend(); ++it) out += *it;
    return out;
}

std::string WindowsTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) return type.name();
    return ConvertType(demangled.get());
}

struct TypeNames {
    std::string narrow;
    std::wstring wide;
};

// One entry per type for the life of the process; the entries never move, so
// the pointers handed out stay valid.
const TypeNames& CachedTypeNames(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<TypeNames>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<TypeNames>& entry = cache[std::type_index(type)];
    if (!entry) {
        entry = std::make_unique<TypeNames>();
        entry->narrow = WindowsTypeName(type);
        entry->wide = afximpl::Utf8ToWide(entry->narrow.c_str(), entry->narrow.size());
    }
    return *entry;
}

}  // namespace

LPCSTR AFXAPI AfxGetTypeName(const std::type_info& type) {
    return CachedTypeNames(type).narrow.c_str();
}

LPCWSTR AFXAPI AfxGetTypeNameW(const std::type_info& type) {
    return CachedTypeNames(type).wide.c_str();
}
