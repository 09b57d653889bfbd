// The handle table and the window-manager lock.
#include "internal/WindowManager.h"

#include <cassert>

namespace winapi::internal {

namespace {

// One slot for each 16-bit value, so an index from SlotIndex needs no bounds check.
constexpr uint32_t kSlotCount = 65536;

// `handle` is 0 while the slot is free. It and `owner` are atomic because IsLiveHandle and
// OwnerOfHandle read them without the window-manager lock. `generation` outlives the window, so
// the next handle made from this slot differs.
struct Slot {
    std::atomic<uint32_t> handle{0};
    std::atomic<ThreadState*> owner{nullptr};
    std::unique_ptr<Window> window;
    uint16_t generation = 0;
    size_t livePosition = 0;  // index in Table::live
};

struct Table {
    std::recursive_mutex lock;
    std::vector<Slot> slots{kSlotCount};
    std::deque<uint16_t> freeSlots;  // FIFO: a slot is reused as late as possible
    std::vector<HWND> live;          // every window, in no particular order
    HWND desktop = nullptr;
    // The desktop lives as long as the process: once made, posters and
    // senders compare against it without the window-manager lock.
    std::atomic<HWND> desktopSeen{nullptr};

    Table() {
        // Slot 0 is never handed out, which lets LooksLikeHandle refuse a value whose low 16 bits
        // are zero.
        for (uint32_t i = 1; i < kSlotCount; ++i) freeSlots.push_back(static_cast<uint16_t>(i));
    }
};

// Never destroyed: windows may be looked up while the process exits.
Table& GetTable() {
    static Table* table = new Table;
    return *table;
}

thread_local int t_lockDepth = 0;

uint32_t HandleValue(HWND hwnd) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}
uint16_t SlotIndex(uint32_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
bool LooksLikeHandle(HWND hwnd) {
    // Checked at full width, because HandleValue would cut 0x100010005 down to 0x00010005, which
    // may be a live handle.
    const uintptr_t raw = reinterpret_cast<uintptr_t>(hwnd);
    return raw != 0 && raw <= 0xFFFFFFFFu && SlotIndex(static_cast<uint32_t>(raw)) != 0;
}

void CreateDesktop(Table& table) {
    auto desktop = std::make_unique<Window>();
    const SIZE screen = display::GetDisplay().ScreenSize();
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    desktop->rect = RECT{0, 0, screen.cx, screen.cy};
    desktop->client = desktop->rect;
    desktop->text = L"";
    desktop->surface = std::make_shared<Surface>();
    desktop->surface->Resize(1, 1);
    // AllocateWindow takes the lock that Desktop() already holds, so the mutex has to be
    // recursive.
    table.desktop = AllocateWindow(std::move(desktop));
    table.desktopSeen.store(table.desktop, std::memory_order_release);
}

}  // namespace

WmLock::WmLock() {
    GetTable().lock.lock();
    ++t_lockDepth;
}

WmLock::~WmLock() {
    --t_lockDepth;
    GetTable().lock.unlock();
}

bool WmLockHeld() {
    return t_lockDepth > 0;
}

// Hold the window-manager lock for as long as the pointer is used: FreeWindow on another thread
// would destroy the record.
Window* FindWindowRecord(HWND hwnd) {
    if (!LooksLikeHandle(hwnd)) return nullptr;
    Table& table = GetTable();
    const uint32_t value = HandleValue(hwnd);
    Slot& slot = table.slots[SlotIndex(value)];
    if (slot.handle.load(std::memory_order_acquire) != value) return nullptr;
    return slot.window.get();
}

Window& Desktop() {
    WmLock lock;
    Table& table = GetTable();
    if (!table.desktop) CreateDesktop(table);
    return *FindWindowRecord(table.desktop);
}

HWND DesktopHandle() {
    if (HWND seen = GetTable().desktopSeen.load(std::memory_order_acquire)) return seen;
    return Desktop().handle;
}

HWND AllocateWindow(std::unique_ptr<Window> window) {
    WmLock lock;
    Table& table = GetTable();
    // When all 65535 usable slots are taken, the caller gets null and the window passed in is
    // destroyed.
    if (table.freeSlots.empty()) return nullptr;
    const uint16_t index = table.freeSlots.front();
    table.freeSlots.pop_front();
    Slot& slot = table.slots[index];
    slot.generation = static_cast<uint16_t>(slot.generation + 1);
    // Generations run from 1 to 65535 and skip 0 on wrapping. The first window in slot 5 gets
    // handle 0x00010005, the next one there 0x00020005.
    if (slot.generation == 0) slot.generation = 1;
    const uint32_t value = (static_cast<uint32_t>(slot.generation) << 16) | index;
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    window->handle = hwnd;
    slot.owner.store(window->thread, std::memory_order_release);
    slot.window = std::move(window);
    slot.livePosition = table.live.size();
    table.live.push_back(hwnd);
    // Stored last, so a thread that sees the new handle also sees the owner stored before it.
    slot.handle.store(value, std::memory_order_release);
    return hwnd;
}

void FreeWindow(HWND hwnd) {
    WmLock lock;
    // A second call for the same handle ends here, so the slot can't enter the free list twice.
    if (!FindWindowRecord(hwnd)) return;
    Table& table = GetTable();
    const uint32_t value = HandleValue(hwnd);
    const uint16_t index = SlotIndex(value);
    Slot& slot = table.slots[index];
    // Cleared under the owner's queue mutex: a poster that read the old value
    // re-checks it under the same mutex and gives up.
    if (ThreadState* owner = slot.owner.load(std::memory_order_acquire)) {
        // Lock order is window manager first, then queue; taking them the other way round
        // elsewhere could deadlock.
        std::lock_guard queueLock(owner->mutex);
        slot.handle.store(0, std::memory_order_release);
    } else {
        slot.handle.store(0, std::memory_order_release);
    }
    slot.window.reset();
    // Swap-remove from the list of live windows.
    const HWND last = table.live.back();
    // With live = {A, B, C}, freeing A moves C to position 0, records 0 in C's slot and leaves {C,
    // B}. Freeing the last entry just assigns it to itself.
    table.live[slot.livePosition] = last;
    table.slots[SlotIndex(HandleValue(last))].livePosition = slot.livePosition;
    table.live.pop_back();
    table.freeSlots.push_back(index);
}

bool IsLiveHandle(HWND hwnd) {
    if (!LooksLikeHandle(hwnd)) return false;
    const uint32_t value = HandleValue(hwnd);
    return GetTable().slots[SlotIndex(value)].handle.load(std::memory_order_acquire) == value;
}

ThreadState* OwnerOfHandle(HWND hwnd) {
    if (!LooksLikeHandle(hwnd)) return nullptr;
    const uint32_t value = HandleValue(hwnd);
    Slot& slot = GetTable().slots[SlotIndex(value)];
    // Read before the handle check: if the slot were reused between the two loads, the new
    // generation makes the check fail instead of returning the new window's owner.
    ThreadState* owner = slot.owner.load(std::memory_order_acquire);
    if (slot.handle.load(std::memory_order_acquire) != value) return nullptr;
    return owner;
}

std::vector<HWND> AllWindowHandles() {
    WmLock lock;
    // Copied under the lock; a window may be freed once it is released, so look each handle up
    // again before use.
    return GetTable().live;
}

}  // namespace winapi::internal
