/*
 * Shares one native hook per kind and thread among the registered objects. Regist and Unregist
 * keep a flag per kind in the object and pass the change on to the thread's state, whose list
 * decides when the native hook is installed and removed. Windows calls one of three static
 * procedures, which cast the arguments for their kind, and Dispatch takes the message along the
 * list and then to the next hook. As the state belongs to a thread, an object has to unregister on
 * the thread where it registered.
 */
#include "platform/CRLocalMessageHook.h"

#include "platform/CRThreadSlot.h"

#include <algorithm>
#include <vector>

// The calling thread's native hooks and registrants, one set per kind.
class CRLocalMessageHookThread {
public:
    using enumKIND = CRLocalMessageHook::enumKIND;

    static bool Add(CRLocalMessageHook* hook, enumKIND kind);
    static void Remove(CRLocalMessageHook* hook, enumKIND kind);

private:
    struct CKind {
        HHOOK native = NULL;
        std::vector<CRLocalMessageHook*> registrants;  // newest first
        // Dispatches of this kind in progress on the thread; above 1 when a callback sets off
        // another message of the same kind.
        int dispatchDepth = 0;
    };
    struct CState {
        CKind kinds[CRLocalMessageHook::KIND_COUNT];
        ~CState();
    };

    static CState* State();
    static void RemoveNativeIfUnused(CKind& kind);
    static bool IsRegistered(const CKind& kind, const CRLocalMessageHook* hook);
    template <class Call>
    static LRESULT Dispatch(enumKIND kind, int code, WPARAM wParam, LPARAM lParam, Call call);

    static LRESULT CALLBACK GetMsgProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndRetProc(int code, WPARAM wParam, LPARAM lParam);
};

// Takes out the native hooks still installed when the state is destroyed. The registrants are left
// alone, as the lists only borrow their pointers.
CRLocalMessageHookThread::CState::~CState() {
    for (CKind& kind : kinds) {
        if (kind.native) ::UnhookWindowsHookEx(kind.native);
    }
}

CRLocalMessageHookThread::CState* CRLocalMessageHookThread::State() {
    static CRThreadLocal<CState> state;
    return state.Get();
}

bool CRLocalMessageHookThread::Add(CRLocalMessageHook* hook, enumKIND kind) {
    // Both tables are indexed by enumKIND, so their order must follow the enumeration.
    static const int idHook[CRLocalMessageHook::KIND_COUNT] = {WH_GETMESSAGE, WH_CALLWNDPROC,
                                                               WH_CALLWNDPROCRET};
    static const HOOKPROC proc[CRLocalMessageHook::KIND_COUNT] = {&GetMsgProc, &CallWndProc, &CallWndRetProc};
    CState* state = State();
    if (!state) return false;
    CKind& entry = state->kinds[kind];
    if (!entry.native) {
        // Installed before the object joins the list, so a failure leaves no registrant behind.
        // The module handle is NULL because the procedure lies in this process and the hook is
        // limited to the current thread.
        entry.native = ::SetWindowsHookExW(idHook[kind], proc[kind], NULL, ::GetCurrentThreadId());
        if (!entry.native) return false;
    }
    entry.registrants.insert(entry.registrants.begin(), hook);
    return true;
}

void CRLocalMessageHookThread::Remove(CRLocalMessageHook* hook, enumKIND kind) {
    CState* state = State();
    if (!state) return;
    CKind& entry = state->kinds[kind];
    std::erase(entry.registrants, hook);
    RemoveNativeIfUnused(entry);
}

void CRLocalMessageHookThread::RemoveNativeIfUnused(CKind& kind) {
    if (!kind.registrants.empty() || kind.dispatchDepth > 0 || !kind.native) return;
    ::UnhookWindowsHookEx(kind.native);
    kind.native = NULL;
}

// Compares addresses without following them, so the pointer may be that of an object deleted by an
// earlier callback.
bool CRLocalMessageHookThread::IsRegistered(const CKind& kind, const CRLocalMessageHook* hook) {
    return std::find(kind.registrants.begin(), kind.registrants.end(), hook) != kind.registrants.end();
}

// Calls the registrants of a snapshot that are still registered when their
// turn comes, then the next hook unless a registrant said no. The native hook
// stays installed until the outermost dispatch of its kind has finished.
template <class Call>
LRESULT CRLocalMessageHookThread::Dispatch(enumKIND kind, int code, WPARAM wParam, LPARAM lParam, Call call) {
    CState* state = State();
    if (!state) return ::CallNextHookEx(NULL, code, wParam, lParam);
    CKind& entry = state->kinds[kind];
    const HHOOK native = entry.native;
    if (code < 0) return ::CallNextHookEx(native, code, wParam, lParam);

    ++entry.dispatchDepth;
    // A copy, because callbacks that register or unregister change the vector and would invalidate
    // its iterators. An object registered during this dispatch is first called for a later
    // message.
    const std::vector<CRLocalMessageHook*> snapshot = entry.registrants;
    bool callNext = true;
    for (CRLocalMessageHook* hook : snapshot) {
        if (!IsRegistered(entry, hook)) continue;
        call(hook, callNext);
        if (!callNext) break;
    }
    // The depth is lowered only after this call, so code run by the next hook cannot cause the
    // native hook to be removed midway. A stopped message yields 0.
    const LRESULT result = callNext ? ::CallNextHookEx(native, code, wParam, lParam) : 0;
    --entry.dispatchDepth;
    // Finishes a removal put off during the callbacks. If the sole registrant unregisters itself
    // at depth 1, Remove empties the list but keeps the native hook; here the depth is 0 and it
    // goes. In a nested dispatch the depth falls from 2 to 1, and the hook stays for the outer
    // one.
    RemoveNativeIfUnused(entry);
    return result;
}

LRESULT CALLBACK CRLocalMessageHookThread::GetMsgProc(int code, WPARAM wParam, LPARAM lParam) {
    return Dispatch(CRLocalMessageHook::KIND_GETMESSAGE, code, wParam, lParam,
                    [&](CRLocalMessageHook* hook, bool& callNext) {
                        hook->OnGetMsgProc(code, UINT(wParam), *reinterpret_cast<MSG*>(lParam), callNext);
                    });
}

LRESULT CALLBACK CRLocalMessageHookThread::CallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    return Dispatch(CRLocalMessageHook::KIND_CALLWNDPROC, code, wParam, lParam,
                    [&](CRLocalMessageHook* hook, bool& callNext) {
                        hook->OnCallWndProc(code, UINT(wParam), *reinterpret_cast<CWPSTRUCT*>(lParam),
                                            callNext);
                    });
}

LRESULT CALLBACK CRLocalMessageHookThread::CallWndRetProc(int code, WPARAM wParam, LPARAM lParam) {
    // The callback gets no callNext, so the flag stays true and the message goes on to the other
    // registrants and the next hook.
    return Dispatch(CRLocalMessageHook::KIND_CALLWNDPROCRET, code, wParam, lParam,
                    [&](CRLocalMessageHook* hook, bool&) {
                        hook->OnCallWndRetProc(code, UINT(wParam), *reinterpret_cast<CWPRETSTRUCT*>(lParam));
                    });
}

CRLocalMessageHook::~CRLocalMessageHook() {
    UnregistAll();
}

bool CRLocalMessageHook::Regist(enumKIND kind) {
    if (m_registered[kind]) return true;
    // A failed Add leaves the flag false, so a later call tries again.
    m_registered[kind] = CRLocalMessageHookThread::Add(this, kind);
    return m_registered[kind];
}

void CRLocalMessageHook::Unregist(enumKIND kind) {
    // The flag keeps an unregistered kind from reaching the thread's state, which lets UnregistAll
    // run over all kinds blindly.
    if (!m_registered[kind]) return;
    m_registered[kind] = false;
    CRLocalMessageHookThread::Remove(this, kind);
}

bool CRLocalMessageHook::RegistGetMessage() {
    return Regist(KIND_GETMESSAGE);
}
bool CRLocalMessageHook::RegistCallWndProc() {
    return Regist(KIND_CALLWNDPROC);
}
bool CRLocalMessageHook::RegistCallWndProcRet() {
    return Regist(KIND_CALLWNDPROCRET);
}
void CRLocalMessageHook::UnregistGetMessage() {
    Unregist(KIND_GETMESSAGE);
}
void CRLocalMessageHook::UnregistCallWndProc() {
    Unregist(KIND_CALLWNDPROC);
}
void CRLocalMessageHook::UnregistCallWndProcRet() {
    Unregist(KIND_CALLWNDPROCRET);
}

void CRLocalMessageHook::UnregistAll() {
    for (int kind = 0; kind < KIND_COUNT; ++kind) Unregist(enumKIND(kind));
}

// The empty defaults let a derived class override only the kinds it registers; callNext is left as
// it came, so the message travels on.
void CRLocalMessageHook::OnGetMsgProc(int, UINT, MSG&, bool&) {}
void CRLocalMessageHook::OnCallWndProc(int, UINT, CWPSTRUCT&, bool&) {}
void CRLocalMessageHook::OnCallWndRetProc(int, UINT, CWPRETSTRUCT&) {}
