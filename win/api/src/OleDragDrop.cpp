// OLE drag and drop inside the process: the registry of drop targets, the
// modal loop of DoDragDrop, clipboard format names, storage media and the
// movable global memory that carries the data.
//
// Flow of DoDragDrop: a hidden tracker window takes the capture; every
// mouse, key and tracker-timer message asks the source (QueryContinueDrag)
// whether to go on; on "go on" the registered target under the pointer
// hears enter (when it changed, after a leave of the old one) or over, and
// the source gets the effect as feedback; on "drop" the target hears drop if
// its last answer was an effect, else leave; on "cancel" it hears leave.
#include <ole2.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

// ---- global memory -------------------------------------------------------------------

// A fixed block's handle is the address of its bytes, as on the system; a
// moveable block's handle is the block.
struct GlobalBlock {
    SIZE_T size;
    int locks;
    bool fixed;
    alignas(std::max_align_t) unsigned char data[1];

    HGLOBAL Handle() { return fixed ? static_cast<HGLOBAL>(data) : static_cast<HGLOBAL>(this); }
};

std::mutex& GlobalLockGuard() {
    static std::mutex mutex;
    return mutex;
}

std::map<HGLOBAL, GlobalBlock*>& LiveBlocks() {
    static auto* blocks = new std::map<HGLOBAL, GlobalBlock*>;
    return *blocks;
}

GlobalBlock* FindBlock(HGLOBAL handle) {
    auto it = LiveBlocks().find(handle);
    return it == LiveBlocks().end() ? nullptr : it->second;
}

// ---- drop targets --------------------------------------------------------------------

std::mutex& TargetGuard() {
    static std::mutex mutex;
    return mutex;
}

std::map<HWND, IDropTarget*>& Targets() {
    static auto* targets = new std::map<HWND, IDropTarget*>;
    return *targets;
}

IDropTarget* TargetOf(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    std::lock_guard<std::mutex> lock(TargetGuard());
    const auto found = Targets().find(hwnd);
    return found == Targets().end() ? nullptr : found->second;
}

// The nearest window at or above the one under the point that registered a target.
HWND TargetWindowAt(POINT screen) {
    for (HWND hwnd = ::WindowFromPoint(screen); hwnd; hwnd = ::GetParent(hwnd)) {
        if (TargetOf(hwnd)) return hwnd;
    }
    return nullptr;
}

DWORD DragKeyState() {
    DWORD keys = 0;
    const struct {
        int vk;
        DWORD flag;
    } map[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
               {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT}};
    for (const auto& key : map) {
        if (::GetKeyState(key.vk) < 0) keys |= key.flag;
    }
    return keys;
}

// ---- the drag loop -------------------------------------------------------------------

constexpr UINT_PTR kRestTimer = 1;
constexpr UINT kRestIntervalMs = 50;  // over is repeated while the pointer rests

thread_local bool* t_dragCancelled = nullptr;

// How often the thread initialised OLE without uninitialising it; a drag
// needs it initialised.
thread_local int t_oleInitialized = 0;

LRESULT CALLBACK TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool lostCapture = message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != hwnd;
    if ((message == WM_CANCELMODE || lostCapture) && t_dragCancelled) *t_dragCancelled = true;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR TrackerClass() {
    static const ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = TrackerProc;
        wc.lpszClassName = L"OleDragTracker";
        return ::RegisterClassW(&wc);
    }();
    return atom ? L"OleDragTracker" : nullptr;
}

class DragLoop {
public:
    DragLoop(IDataObject* data, IDropSource* source, DWORD allowed)
        : m_data(data), m_source(source), m_allowed(allowed) {}
    DragLoop(const DragLoop&) = delete;
    DragLoop& operator=(const DragLoop&) = delete;

    HRESULT Run(DWORD* effect) {
        m_tracker = ::CreateWindowExW(0, TrackerClass(), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                      nullptr);
        if (!m_tracker) return E_FAIL;
        bool* outer = t_dragCancelled;
        t_dragCancelled = &m_cancelled;
        ::SetCapture(m_tracker);
        ::SetTimer(m_tracker, kRestTimer, kRestIntervalMs, nullptr);
        ::GetCursorPos(&m_point);
        HRESULT state = Step(false);
        while (state == S_OK) state = Wait();
        const HRESULT result = Finish(state, effect);
        t_dragCancelled = outer;
        ::KillTimer(m_tracker, kRestTimer);
        if (::GetCapture() == m_tracker) ::ReleaseCapture();
        ::DestroyWindow(m_tracker);
        return result;
    }

private:
    // One message; S_OK to go on, else the source's (or the loop's) verdict.
    HRESULT Wait() {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            return DRAGDROP_S_CANCEL;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            m_point = msg.pt;
            return Step(false);
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
            return Step(escape);
        }
        if (msg.message == WM_TIMER && msg.hwnd == m_tracker) return Step(false);
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        return m_cancelled ? DRAGDROP_S_CANCEL : S_OK;
    }

    HRESULT Step(bool escape) {
        m_keys = DragKeyState();
        const HRESULT verdict = m_source->QueryContinueDrag(escape ? TRUE : FALSE, m_keys);
        if (m_cancelled) return DRAGDROP_S_CANCEL;
        if (verdict != S_OK) return verdict;
        Track();
        if (m_cancelled) return DRAGDROP_S_CANCEL;
        if (m_source->GiveFeedback(m_effect) == DRAGDROP_S_USEDEFAULTCURSORS)
            ::SetCursor(::LoadCursorW(nullptr, m_effect ? IDC_ARROW : IDC_NO));
        return S_OK;
    }

    void Track() {
        const HWND hwnd = TargetWindowAt(m_point);
        const POINTL at = {m_point.x, m_point.y};
        if (hwnd != m_targetWnd) {
            if (IDropTarget* old = TargetOf(m_targetWnd)) old->DragLeave();
            m_targetWnd = hwnd;
            m_effect = DROPEFFECT_NONE;
            IDropTarget* target = TargetOf(hwnd);
            if (!target) return;
            DWORD effect = m_allowed;
            if (target->DragEnter(m_data, m_keys, at, &effect) == S_OK) m_effect = effect & m_allowed;
            return;
        }
        IDropTarget* target = TargetOf(hwnd);
        if (!target) return;
        DWORD effect = m_allowed;
        m_effect = target->DragOver(m_keys, at, &effect) == S_OK ? effect & m_allowed : DROPEFFECT_NONE;
    }

    // A drop the source asked for stays a drop even where no target takes
    // it: that target hears leave, and the effect is none.
    HRESULT Finish(HRESULT state, DWORD* effect) {
        *effect = DROPEFFECT_NONE;
        IDropTarget* target = TargetOf(m_targetWnd);
        if (state == DRAGDROP_S_DROP && target && m_effect != DROPEFFECT_NONE) {
            DWORD dropped = m_allowed;
            const POINTL at = {m_point.x, m_point.y};
            if (target->Drop(m_data, m_keys, at, &dropped) != S_OK) dropped = DROPEFFECT_NONE;
            *effect = dropped & m_allowed;
            return DRAGDROP_S_DROP;
        }
        if (target) target->DragLeave();
        if (state == DRAGDROP_S_DROP) return DRAGDROP_S_DROP;
        return SUCCEEDED(state) ? DRAGDROP_S_CANCEL : state;
    }

    IDataObject* m_data;
    IDropSource* m_source;
    DWORD m_allowed;
    HWND m_tracker = nullptr;
    HWND m_targetWnd = nullptr;
    POINT m_point = {0, 0};
    DWORD m_keys = 0;
    DWORD m_effect = DROPEFFECT_NONE;
    bool m_cancelled = false;
};

}  // namespace

// ---- global memory -------------------------------------------------------------------------

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    const SIZE_T total = offsetof(GlobalBlock, data) + (dwBytes ? dwBytes : 1);
    void* memory = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, total) : std::malloc(total);
    if (!memory) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* block = static_cast<GlobalBlock*>(memory);
    block->size = dwBytes;
    block->locks = 0;
    block->fixed = !(uFlags & GMEM_MOVEABLE);
    std::lock_guard<std::mutex> lock(GlobalLockGuard());
    LiveBlocks().emplace(block->Handle(), block);
    return block->Handle();
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(GlobalLockGuard());
    GlobalBlock* block = FindBlock(hMem);
    if (!block) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->fixed) return block->data;  // fixed bytes are not lock-counted
    if (block->size == 0) return nullptr;  // a moveable block of no bytes is a discarded one
    ++block->locks;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(GlobalLockGuard());
    GlobalBlock* block = FindBlock(hMem);
    if (!block) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->fixed) return TRUE;
    if (block->locks > 0) --block->locks;
    // Still locked: TRUE; unlocked now: FALSE with no error, as the real call.
    if (block->locks > 0) return TRUE;
    ::SetLastError(ERROR_SUCCESS);
    return FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(GlobalLockGuard());
    GlobalBlock* block = FindBlock(hMem);
    return block ? block->size : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(GlobalLockGuard());
    GlobalBlock* block = FindBlock(hMem);
    if (!block) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    LiveBlocks().erase(hMem);
    std::free(block);
    return nullptr;
}

// ---- formats and media ---------------------------------------------------------------------

UINT WINAPI RegisterClipboardFormatW(LPCWSTR lpszFormat) {
    return ::RegisterWindowMessageW(lpszFormat);
}

void WINAPI ReleaseStgMedium(LPSTGMEDIUM pMedium) {
    if (!pMedium) return;
    if (pMedium->pUnkForRelease) {
        pMedium->pUnkForRelease->Release();
    } else if (pMedium->tymed == TYMED_HGLOBAL && pMedium->hGlobal) {
        ::GlobalFree(pMedium->hGlobal);
    }
    pMedium->tymed = TYMED_NULL;
    pMedium->hGlobal = nullptr;
    pMedium->pUnkForRelease = nullptr;
}

// ---- drag and drop ---------------------------------------------------------------------------

HRESULT WINAPI OleInitialize(LPVOID) {
    return ++t_oleInitialized == 1 ? S_OK : S_FALSE;
}

void WINAPI OleUninitialize() {
    if (t_oleInitialized > 0) --t_oleInitialized;
}

HRESULT WINAPI RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget) {
    if (!pDropTarget) return E_INVALIDARG;
    if (!hwnd || !::IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
    {
        std::lock_guard<std::mutex> lock(TargetGuard());
        if (Targets().count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
        Targets()[hwnd] = pDropTarget;
    }
    pDropTarget->AddRef();
    return S_OK;
}

HRESULT WINAPI RevokeDragDrop(HWND hwnd) {
    IDropTarget* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(TargetGuard());
        const auto found = Targets().find(hwnd);
        if (found == Targets().end()) return hwnd ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
        target = found->second;
        Targets().erase(found);
    }
    target->Release();
    return S_OK;
}

HRESULT WINAPI DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects,
                          LPDWORD pdwEffect) {
    if (!pDataObj || !pDropSource || !pdwEffect) return E_INVALIDARG;
    if (!t_oleInitialized) return E_FAIL;
    DragLoop loop(pDataObj, pDropSource, dwOKEffects);
    return loop.Run(pdwEffect);
}
