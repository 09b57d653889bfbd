// CRTrace: trace lines by category, to answer "why did my item not get the
// click?" without a debugger.
//
//   ITEMS_TRACE=routing,paint,focus,messages,timers   (or "all")
//
// in the environment switches categories on when the library loads; tests
// and debuggers may change them with SetCategories. Every line goes to
// stderr as "items <category>: <text>", or to the sink a test installs.
// Off by default, and free when off: ITEMS_TRACE(category, ...) is one load
// and one branch that is predicted, and its arguments are not evaluated.
//
//   routing   the item a mouse message hits, why the items above it at the
//             point were passed over, and the item the message goes to
//   paint     the renewal rectangles of each paint and the items drawn
//   focus     focus changes and the key messages and who used them
//   messages  item messages posted, delivered and dropped
//   timers    item timers set, killed and fired
//
// Refusal(...) is for the quiet `return false` that answers misuse: in Debug
// builds it writes the reason once per call site, whatever the categories;
// in other builds it is nothing.
#pragma once

#include <afx.h>

#include <atomic>
#include <functional>
#include <string>

class CRTrace {
public:
    enum enumCATEGORY : unsigned {
        CATEGORY_ROUTING = 1u << 0,
        CATEGORY_PAINT = 1u << 1,
        CATEGORY_FOCUS = 1u << 2,
        CATEGORY_MESSAGES = 1u << 3,
        CATEGORY_TIMERS = 1u << 4,
        CATEGORY_ALL = (1u << 5) - 1,
    };
    // Where lines go; an empty sink means stderr.
    using CSink = std::function<void(const std::string& line)>;

    static bool IsOn(enumCATEGORY category) {
        return (s_categories.load(std::memory_order_relaxed) & category) != 0;
    }
    static unsigned GetCategories() { return s_categories.load(std::memory_order_relaxed); }
    // Returns the categories that were on.
    static unsigned SetCategories(unsigned categories);
    // The categories a list such as "routing,paint" names; unknown names are
    // ignored, "all" names every category.
    static unsigned ParseCategories(const char* list);
    // Returns the sink that was installed.
    static CSink SetSink(CSink sink);

    // printf-style text for one line of the category (%s takes a narrow
    // string: pass wide ones through Text).
    static void Write(enumCATEGORY category, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // A wide string as UTF-8, for %s.
    static std::string Text(const CString& text);
    static void WriteRefusal(const char* reason, const char* function);

private:
    static std::atomic<unsigned> s_categories;
};

#define ITEMS_TRACE_ON(category) (::CRTrace::IsOn(::CRTrace::CATEGORY_##category))
#define ITEMS_TRACE(category, ...)                                                                   \
    do {                                                                                             \
        if (ITEMS_TRACE_ON(category)) ::CRTrace::Write(::CRTrace::CATEGORY_##category, __VA_ARGS__); \
    } while (0)

#if defined(ITEMS_ASSERTS_ON)
#define ITEMS_REFUSE(reason)                                                                 \
    do {                                                                                     \
        static std::atomic<bool> items_refusal_said{false};                                  \
        if (!items_refusal_said.exchange(true)) ::CRTrace::WriteRefusal((reason), __func__); \
    } while (0)
#else
#define ITEMS_REFUSE(reason) static_cast<void>(0)
#endif
