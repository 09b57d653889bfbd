#include "platform/CRAssert.h"

#include <cstdio>
#include <cstdlib>

void CRAssert::Fail(const char* message, const char* condition, const char* file, int line) {
    std::fprintf(stderr, "items: %s\n  (the rule `%s` was broken; checked at %s:%d)\n", message, condition,
                 file, line);
    std::fflush(stderr);
    std::abort();
}

void CRAssert::CheckThread(DWORD owner, const char* function, const char* file, int line) {
    if (owner == 0 || owner == ::GetCurrentThreadId()) return;
    std::fprintf(stderr,
                 "items: %s was called on another thread than the one that created the window: items and "
                 "their window are used only on that thread (post an item message to it instead)\n"
                 "  (checked at %s:%d)\n",
                 function, file, line);
    std::fflush(stderr);
    std::abort();
}
