// CRAssert: the rules of the framework, checked where they are stated.
//
//   ITEMS_ASSERT(condition, message)   the rule holds, or the program stops
//                                      with the message, which tells the
//                                      caller what they did ("a modal item
//                                      outlived its window").
//   ITEMS_CHECK_UI_THREAD()            the call is on the thread that created
//                                      the window of `this` (an item or a
//                                      host window; one not yet in a window
//                                      belongs to no thread yet).
//   ITEMS_CHECK_UI_THREAD_OF(owner)    the same for another item or window.
//
// On in Debug builds and in the sanitizer build (ITEMS_ASSERTS_ON, set by the
// build), where a broken rule stops the program at once; compiled away
// elsewhere, condition and all. The thread check asks the owner's layer for
// the owner's thread through an overload of ItemsUiThreadOf(owner), declared
// beside CItem and CItemsWnd: this layer knows neither.
//
// A quiet refusal that a part of the framework must answer (a `return false`
// on misuse) stays quiet in every build; CRTrace::Refusal says why, once, in
// Debug builds (see CRTrace.h).
#pragma once

#include <windows.h>

class CRAssert {
public:
    static constexpr bool kEnabled =
#if defined(ITEMS_ASSERTS_ON)
        true;
#else
        false;
#endif

    // Writes the broken rule and where it was checked, then aborts.
    [[noreturn]] static void Fail(const char* message, const char* condition, const char* file, int line);
    // Fails unless the calling thread is `owner` (0: no owner yet, any thread).
    static void CheckThread(DWORD owner, const char* function, const char* file, int line);
};

#if defined(ITEMS_ASSERTS_ON)
#define ITEMS_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::CRAssert::Fail((message), #condition, __FILE__, __LINE__))
#define ITEMS_CHECK_UI_THREAD_OF(owner) \
    ::CRAssert::CheckThread(ItemsUiThreadOf(owner), __func__, __FILE__, __LINE__)
#else
// Not evaluated, but still compiled: a rule that stops compiling is noticed
// in every build.
#define ITEMS_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#define ITEMS_CHECK_UI_THREAD_OF(owner) static_cast<void>(sizeof(ItemsUiThreadOf(owner)))
#endif
#define ITEMS_CHECK_UI_THREAD() ITEMS_CHECK_UI_THREAD_OF(this)
