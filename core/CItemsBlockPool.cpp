#include "core/CItemsBlockPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGranule = 8;
constexpr std::size_t kClasses = CItemsBlockPool::kLargestBlock / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Blocks move between a thread and the depot this many at a time; a thread
// keeps at most twice as many of one size.
constexpr std::size_t kBatch = 256;

struct CFreeBlock {
    CFreeBlock* next;
};

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

std::size_t BlockBytesOf(std::size_t blockClass) {
    return (blockClass + 1) * kGranule;
}

bool IsPooled(std::size_t size) {
    return kPooling && size > 0 && size <= CItemsBlockPool::kLargestBlock;
}

// A list of free blocks of one size.
struct CFreeList {
    CFreeBlock* first = nullptr;
    std::size_t count = 0;

    void Push(void* block) {
        auto* freed = static_cast<CFreeBlock*>(block);
        freed->next = first;
        first = freed;
        ++count;
    }
    void* Pop() {
        CFreeBlock* block = first;
        first = block->next;
        --count;
        return block;
    }
    // Moves up to `most` blocks from the front of this list to `to`.
    std::size_t MoveTo(CFreeList& to, std::size_t most) {
        if (!first || most == 0) return 0;
        CFreeBlock* last = first;
        std::size_t moved = 1;
        while (moved < most && last->next) {
            last = last->next;
            ++moved;
        }
        CFreeBlock* const rest = last->next;
        last->next = to.first;
        to.first = first;
        to.count += moved;
        first = rest;
        count -= moved;
        return moved;
    }
};

// The blocks that threads gave back beyond what they keep, and the chunks of
// every thread (kept here so that leak checkers see them reachable). Never
// destroyed: items of static objects are released while the process exits.
struct CDepot {
    std::mutex lock;
    CFreeList free[kClasses];
    std::size_t idleBytes = 0;
    std::vector<void*> chunks;
    std::atomic<std::size_t> reserved{0};
    std::atomic<bool> anyFree{false};  // read without the lock, as a hint

    static CDepot& Get() {
        static auto* depot = new CDepot;
        return *depot;
    }
};

// Trivially destructible, so that it serves to the thread's very end: once
// the thread's end handed its lists to the depot (`gone`), requests and
// releases go to the depot.
struct CThreadCache {
    CFreeList free[kClasses];
    char* carve;
    char* carveEnd;
    std::size_t idleBytes;  // on the lists
    std::size_t lostBytes;  // alignment gaps and chunk ends too short for the block asked for
    bool started;
    bool gone;
};

thread_local CThreadCache t_cache;

void MoveToDepot(CThreadCache& cache, std::size_t blockClass, std::size_t most) {
    CDepot& depot = CDepot::Get();
    std::lock_guard<std::mutex> guard(depot.lock);
    const std::size_t bytes = cache.free[blockClass].MoveTo(depot.free[blockClass], most) * BlockBytesOf(blockClass);
    cache.idleBytes -= bytes;
    depot.idleBytes += bytes;
    depot.anyFree.store(true, std::memory_order_relaxed);
}

bool TakeFromDepot(CThreadCache& cache, std::size_t blockClass) {
    CDepot& depot = CDepot::Get();
    if (!depot.anyFree.load(std::memory_order_relaxed)) return false;
    std::lock_guard<std::mutex> guard(depot.lock);
    // An ending thread takes the one block it asked for: its lists are not seen again.
    const std::size_t most = cache.gone ? 1 : kBatch;
    const std::size_t bytes = depot.free[blockClass].MoveTo(cache.free[blockClass], most) * BlockBytesOf(blockClass);
    depot.idleBytes -= bytes;
    cache.idleBytes += bytes;
    return bytes > 0;
}

void HandToDepot(CThreadCache& cache) {
    for (std::size_t blockClass = 0; blockClass < kClasses; ++blockClass)
        MoveToDepot(cache, blockClass, cache.free[blockClass].count);
    cache.gone = true;
}

// The first request or release of a thread: its lists must reach the depot
// when it ends, also when it only ever released. On Windows a fiber-local
// slot's callback tells of the end (the runtime there runs no destructors of
// a library's thread-local objects); elsewhere a thread-local object's
// destructor does.
#if defined(_WIN32)
void WINAPI OnThreadEnd(void*) {
    HandToDepot(t_cache);
}

void Start(CThreadCache& cache) {
    cache.started = true;
    static const DWORD slot = ::FlsAlloc(&OnThreadEnd);
    if (slot != FLS_OUT_OF_INDEXES) ::FlsSetValue(slot, &cache);
}
#else
struct CThreadEnd {
    ~CThreadEnd() { HandToDepot(t_cache); }
};

void Start(CThreadCache& cache) {
    cache.started = true;
    thread_local CThreadEnd end;
    static_cast<void>(end);
}
#endif

void TakeChunk(CThreadCache& cache) {
    void* chunk = ::operator new(kChunkBytes);
    CDepot& depot = CDepot::Get();
    {
        std::lock_guard<std::mutex> guard(depot.lock);
        depot.chunks.push_back(chunk);
    }
    depot.reserved.fetch_add(kChunkBytes, std::memory_order_relaxed);
    cache.lostBytes += static_cast<std::size_t>(cache.carveEnd - cache.carve);
    cache.carve = static_cast<char*>(chunk);
    cache.carveEnd = cache.carve + kChunkBytes;
}

void* Carve(CThreadCache& cache, std::size_t blockClass) {
    const std::size_t bytes = BlockBytesOf(blockClass);
    // A size that is a multiple of 16 may be an object aligned to 16.
    const auto alignedFrom = [bytes](const char* from) {
        const auto at = reinterpret_cast<std::uintptr_t>(from);
        return bytes % 16 == 0 ? (at + 15) & ~std::uintptr_t{15} : at;
    };
    std::uintptr_t at = alignedFrom(cache.carve);
    if (!cache.carve || at + bytes > reinterpret_cast<std::uintptr_t>(cache.carveEnd)) {
        TakeChunk(cache);
        at = alignedFrom(cache.carve);
    }
    cache.lostBytes += at - reinterpret_cast<std::uintptr_t>(cache.carve);
    cache.carve = reinterpret_cast<char*>(at + bytes);
    return reinterpret_cast<void*>(at);
}

void* TakeFromCache(CThreadCache& cache, std::size_t blockClass) {
    cache.idleBytes -= BlockBytesOf(blockClass);
    return cache.free[blockClass].Pop();
}

}  // namespace

void* CItemsBlockPool::Allocate(std::size_t size) {
    if (!IsPooled(size)) return ::operator new(size);
    const std::size_t blockClass = ClassOf(size);
    CThreadCache& cache = t_cache;
    if (cache.free[blockClass].first) return TakeFromCache(cache, blockClass);
    if (!cache.started) Start(cache);
    if (TakeFromDepot(cache, blockClass)) return TakeFromCache(cache, blockClass);
    // A thread that is ending carves no chunk of its own: nothing would see it again.
    if (cache.gone) return ::operator new(BlockBytesOf(blockClass));
    return Carve(cache, blockClass);
}

void CItemsBlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!IsPooled(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t blockClass = ClassOf(size);
    CThreadCache& cache = t_cache;
    if (!cache.started) Start(cache);
    cache.free[blockClass].Push(block);
    cache.idleBytes += BlockBytesOf(blockClass);
    // Beyond what the thread keeps (and all of them once it is ending), so
    // that blocks released here serve threads that make them.
    if (cache.gone || cache.free[blockClass].count >= 2 * kBatch)
        MoveToDepot(cache, blockClass, cache.gone ? 1 : kBatch);
}

CItemsBlockPool::CStats CItemsBlockPool::GetStats() {
    CDepot& depot = CDepot::Get();
    const CThreadCache& cache = t_cache;
    CStats stats;
    std::lock_guard<std::mutex> guard(depot.lock);
    stats.reserved = depot.reserved.load(std::memory_order_relaxed);
    stats.idle = depot.idleBytes + cache.idleBytes + cache.lostBytes +
                 static_cast<std::size_t>(cache.carveEnd - cache.carve);
    return stats;
}

bool CItemsBlockPool::IsPooling() {
    return kPooling;
}
