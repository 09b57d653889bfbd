#include "platform/CRTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct CategoryName {
    CRTrace::enumCATEGORY category;
    const char* name;
};
constexpr CategoryName kCategoryNames[] = {
    {CRTrace::CATEGORY_ROUTING, "routing"}, {CRTrace::CATEGORY_PAINT, "paint"},
    {CRTrace::CATEGORY_FOCUS, "focus"},     {CRTrace::CATEGORY_MESSAGES, "messages"},
    {CRTrace::CATEGORY_TIMERS, "timers"},
};

const char* NameOf(CRTrace::enumCATEGORY category) {
    for (const CategoryName& entry : kCategoryNames) {
        if (entry.category == category) return entry.name;
    }
    return "refused";
}

// Lines come from every thread that posts item messages: one at a time.
std::mutex& SinkLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

CRTrace::CSink& Sink() {
    static auto* sink = new CRTrace::CSink;
    return *sink;
}

void Emit(const std::string& line) {
    std::lock_guard<std::mutex> hold(SinkLock());
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::atomic<unsigned> CRTrace::s_categories{CRTrace::ParseCategories(std::getenv("ITEMS_TRACE"))};

unsigned CRTrace::SetCategories(unsigned categories) {
    return s_categories.exchange(categories & CATEGORY_ALL, std::memory_order_relaxed);
}

unsigned CRTrace::ParseCategories(const char* list) {
    if (!list) return 0;
    unsigned categories = 0;
    for (const char* at = list; *at;) {
        const size_t length = std::strcspn(at, ", ");
        const std::string name(at, length);
        if (name == "all") categories |= CATEGORY_ALL;
        for (const CategoryName& entry : kCategoryNames) {
            if (name == entry.name) categories |= entry.category;
        }
        at += length;
        if (*at) ++at;
    }
    return categories;
}

CRTrace::CSink CRTrace::SetSink(CSink sink) {
    std::lock_guard<std::mutex> hold(SinkLock());
    CSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void CRTrace::Write(enumCATEGORY category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line = std::string("items ") + NameOf(category) + ": ";
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        line.append(text.data(), static_cast<size_t>(length));
    }
    va_end(args);
    Emit(line);
}

std::string CRTrace::Text(const CString& text) {
    std::string out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        unsigned long code = static_cast<unsigned long>(text[i]);
        // UTF-16 (wchar_t of two bytes): a surrogate pair is one code point.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < length) {
            const unsigned long low = static_cast<unsigned long>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, code);
    }
    return out;
}

void CRTrace::WriteRefusal(const char* reason, const char* function) {
    Emit(std::string("items refused: ") + function + ": " + reason);
}
