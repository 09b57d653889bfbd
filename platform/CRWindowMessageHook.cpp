/*
 * Subclasses windows and passes their messages through a list of hook objects. A table keyed by
 * window handle, guarded by one mutex, holds a record per window with the replaced procedure and
 * its hooks. Attach installs SubclassProc with a window's first hook, and Detach takes a hook out
 * and tries to restore the procedure after the last one. SubclassProc copies the list under the
 * lock, then Run walks the copy recursively without it, asking IsLinked before a callback because
 * earlier callbacks may have changed the real list.
 */
#include "platform/CRWindowMessageHook.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// The hooks of every subclassed window. The table is shared by all threads
// (a window may be hooked from any thread); callbacks run without the lock.
class CRWindowMessageHookChain {
public:
    static bool Attach(CRWindowMessageHook* hook, HWND hWnd);
    static void Detach(CRWindowMessageHook* hook);

private:
    struct CLink {
        CRWindowMessageHook* hook;
        // Marks one attachment. A hook attached as 5 that releases and hooks the same window again
        // inside a callback becomes 6, so the copied link with 5 no longer matches and gets no
        // more calls for that message.
        unsigned long long serial;
    };
    struct CChain {
        HWND hWnd;
        WNDPROC original;
        std::vector<CLink> links;  // newest first
    };
    struct CTable {
        std::mutex lock;
        // Shared ownership lets a running SubclassProc keep using a record, and its original
        // procedure, after the table has dropped it.
        std::unordered_map<HWND, std::shared_ptr<CChain>> chainByWindow;
        unsigned long long lastSerial = 0;
    };

    static CTable& Table();
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Run(const CChain& chain, const std::vector<CLink>& links, size_t index, UINT message,
                       WPARAM wParam, LPARAM lParam);
    static bool IsLinked(const CChain& chain, const CLink& link);
    static void RemoveLink(CChain& chain, CRWindowMessageHook* hook);
    static void ReleaseAll(const std::shared_ptr<CChain>& chain);
    static void GiveBackProcedureLocked(CTable& table, const std::shared_ptr<CChain>& chain);
};

CRWindowMessageHookChain::CTable& CRWindowMessageHookChain::Table() {
    static CTable* table = new CTable;  // never destroyed: hooks may outlive static destruction order
    return *table;
}

bool CRWindowMessageHookChain::Attach(CRWindowMessageHook* hook, HWND hWnd) {
    if (!::IsWindow(hWnd)) return false;
    CTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // operator[] inserts an empty entry for a new window, which is why the failure path below has
    // to erase it.
    std::shared_ptr<CChain>& chain = table.chainByWindow[hWnd];
    if (chain && ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == LONG_PTR(chain->original)) {
        // Our procedure is nowhere in the window's chain: the record belongs
        // to a window destroyed without WM_NCDESTROY whose handle came back.
        for (const CLink& link : chain->links) link.hook->m_hWnd = NULL;
        chain.reset();
    }
    if (!chain) {
        // The lock is held from here until the record is filled in, so a message that reaches
        // SubclassProc on the window's thread meanwhile waits and then finds the record.
        const LONG_PTR previous = ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, LONG_PTR(&SubclassProc));
        if (previous == 0) {
            table.chainByWindow.erase(hWnd);
            return false;
        }
        chain = std::make_shared<CChain>(CChain{hWnd, reinterpret_cast<WNDPROC>(previous), {}});
    }
    chain->links.insert(chain->links.begin(), CLink{hook, ++table.lastSerial});
    hook->m_hWnd = hWnd;
    hook->m_attachSerial = table.lastSerial;
    return true;
}

void CRWindowMessageHookChain::Detach(CRWindowMessageHook* hook) {
    if (!hook->m_hWnd) return;
    CTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.chainByWindow.find(hook->m_hWnd);
    hook->m_hWnd = NULL;
    if (found == table.chainByWindow.end()) return;
    // A copy, not a reference into the table: GiveBackProcedureLocked may erase the entry while it
    // still uses the record.
    const std::shared_ptr<CChain> chain = found->second;
    RemoveLink(*chain, hook);
    if (chain->links.empty()) GiveBackProcedureLocked(table, chain);
}

// The caller holds the table lock, as the list is changed in place.
void CRWindowMessageHookChain::RemoveLink(CChain& chain, CRWindowMessageHook* hook) {
    std::erase_if(chain.links, [hook](const CLink& link) { return link.hook == hook; });
}

// With no hook left, the window gets its own procedure back - unless another
// subclass sits on top of ours, which still calls us: then we stay and pass
// everything through.
void CRWindowMessageHookChain::GiveBackProcedureLocked(CTable& table, const std::shared_ptr<CChain>& chain) {
    if (::IsWindow(chain->hWnd)) {
        // Returning here keeps the record with an empty list. SubclassProc still finds the
        // original procedure in it, and a later Attach adds to it instead of subclassing twice.
        if (::GetWindowLongPtrW(chain->hWnd, GWLP_WNDPROC) != LONG_PTR(&SubclassProc)) return;
        ::SetWindowLongPtrW(chain->hWnd, GWLP_WNDPROC, LONG_PTR(chain->original));
    }
    const auto found = table.chainByWindow.find(chain->hWnd);
    if (found != table.chainByWindow.end() && found->second == chain) table.chainByWindow.erase(found);
}

// Compares the pointer without following it, so the link may name a hook that has been deleted; a
// new hook at the same address has another serial.
bool CRWindowMessageHookChain::IsLinked(const CChain& chain, const CLink& link) {
    std::lock_guard<std::mutex> guard(Table().lock);
    return std::any_of(chain.links.begin(), chain.links.end(), [&link](const CLink& current) {
        return current.hook == link.hook && current.serial == link.serial;
    });
}

void CRWindowMessageHookChain::ReleaseAll(const std::shared_ptr<CChain>& chain) {
    CTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const CLink& link : chain->links) link.hook->m_hWnd = NULL;
    chain->links.clear();
    // Callbacks ran without the lock, so the entry may be gone or hold another record by now; only
    // this record's own entry is erased.
    const auto found = table.chainByWindow.find(chain->hWnd);
    if (found != table.chainByWindow.end() && found->second == chain) table.chainByWindow.erase(found);
}

LRESULT CALLBACK CRWindowMessageHookChain::SubclassProc(HWND hWnd, UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
    std::shared_ptr<CChain> chain;
    std::vector<CLink> links;
    {
        CTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        const auto found = table.chainByWindow.find(hWnd);
        if (found != table.chainByWindow.end()) {
            chain = found->second;
            links = chain->links;
        }
    }
    // Without a record there is no original procedure to call, so the default one answers.
    if (!chain) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    const LRESULT result = Run(*chain, links, 0, message, wParam, lParam);
    if (message == WM_NCDESTROY) ReleaseAll(chain);
    return result;
}

// One link of the chain: its OnSubProc, the rest of the chain, then its
// OnSubProcAfterProcessed - each only while the link is still attached.
LRESULT CRWindowMessageHookChain::Run(const CChain& chain, const std::vector<CLink>& links, size_t index,
                                      UINT message, WPARAM wParam, LPARAM lParam) {
    if (index == links.size()) return ::CallWindowProcW(chain.original, chain.hWnd, message, wParam, lParam);
    const CLink& link = links[index];
    if (!IsLinked(chain, link)) return Run(chain, links, index + 1, message, wParam, lParam);
    // The return skips this hook's own OnSubProcAfterProcessed. With C newest, then B and A, a
    // true from B means that A and the window see nothing and C gets the result 0.
    if (link.hook->OnSubProc(message, wParam, lParam)) return 0;
    LRESULT result = Run(chain, links, index + 1, message, wParam, lParam);
    // Asked again because the rest of the chain may have released or deleted this hook in the
    // meantime.
    if (IsLinked(chain, link)) link.hook->OnSubProcAfterProcessed(message, wParam, lParam, result);
    return result;
}

// The table holds plain pointers, so a hook has to leave it before its memory goes.
CRWindowMessageHook::~CRWindowMessageHook() {
    ReleaseHookWindow();
}

bool CRWindowMessageHook::SetHookWindow(HWND hWnd) {
    // Returning early also keeps the hook's place in the chain; releasing and attaching again
    // would make it the newest.
    if (hWnd != NULL && hWnd == m_hWnd) return true;
    // One object has one m_hWnd, so it must leave the old window before it joins another. A NULL
    // handle therefore acts as a release that returns false.
    ReleaseHookWindow();
    if (hWnd == NULL) return false;
    return CRWindowMessageHookChain::Attach(this, hWnd);
}

void CRWindowMessageHook::ReleaseHookWindow() {
    CRWindowMessageHookChain::Detach(this);
}

bool CRWindowMessageHook::OnSubProc(UINT, WPARAM, LPARAM) {
    return false;
}

void CRWindowMessageHook::OnSubProcAfterProcessed(UINT, WPARAM, LPARAM, LRESULT&) {}
