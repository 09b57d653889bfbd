// CRLocalMessageHook: watches the messages of the calling thread through the
// thread hooks of the Windows API (WH_GETMESSAGE, WH_CALLWNDPROC,
// WH_CALLWNDPROCRET).
//
// Each thread installs at most one native hook of each kind, on the first
// registration of that kind, and removes it when the last registrant of the
// kind leaves; the native hook calls the thread's registrants, the newest
// first. The arguments are those of the hook procedures:
//   OnGetMsgProc(code, removed, msg, callNext)
//       removed: the hook's wParam, PM_REMOVE when GetMessage/PeekMessage
//       takes the message out of the queue, PM_NOREMOVE when it only peeks.
//       msg: the message; changes made to it reach the application.
//   OnCallWndProc(code, sentByThisThread, cwp, callNext)
//       sentByThisThread: the hook's wParam, non-zero when the message was
//       sent by the current thread. cwp: the message about to be processed.
//   OnCallWndRetProc(code, sentByThisThread, cwpRet)
//       the same, after the window procedure returned (cwpRet.lResult).
// callNext starts true; a registrant that sets it to false stops the message
// from reaching the registrants after it and the next hook of the thread's
// hook chain. code is the hook code (HC_ACTION); negative codes go straight
// on to the next hook, as Windows asks of every hook procedure.
//
// Registering a kind that is registered already changes nothing. A
// registrant may unregister itself or others, or delete itself, from inside
// a callback; the native hook is removed once the last callback of the kind
// has returned. Register and unregister on the thread whose messages you
// watch; the destructor unregisters everything.
#pragma once

#include <windows.h>

class CRLocalMessageHook {
public:
    CRLocalMessageHook() = default;
    CRLocalMessageHook(const CRLocalMessageHook&) = delete;
    CRLocalMessageHook& operator=(const CRLocalMessageHook&) = delete;
    virtual ~CRLocalMessageHook();

    // False when the native hook cannot be installed.
    bool RegistGetMessage();
    bool RegistCallWndProc();
    bool RegistCallWndProcRet();
    void UnregistGetMessage();
    void UnregistCallWndProc();
    void UnregistCallWndProcRet();
    void UnregistAll();

    bool IsRegistGetMessage() const { return m_registered[KIND_GETMESSAGE]; }
    bool IsRegistCallWndProc() const { return m_registered[KIND_CALLWNDPROC]; }
    bool IsRegistCallWndProcRet() const { return m_registered[KIND_CALLWNDPROCRET]; }

    virtual void OnGetMsgProc(int code, UINT removed, MSG& msg, bool& callNext);
    virtual void OnCallWndProc(int code, UINT sentByThisThread, CWPSTRUCT& cwp, bool& callNext);
    virtual void OnCallWndRetProc(int code, UINT sentByThisThread, CWPRETSTRUCT& cwpRet);

private:
    friend class CRLocalMessageHookThread;
    enum enumKIND { KIND_GETMESSAGE, KIND_CALLWNDPROC, KIND_CALLWNDPROCRET, KIND_COUNT };
    bool Regist(enumKIND kind);
    void Unregist(enumKIND kind);

    bool m_registered[KIND_COUNT] = {false, false, false};
};
