#include "core/CItemsBlockPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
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

// The lists of the threads that ended, and the chunks of every thread (kept
// here so that leak checkers see them reachable). Never destroyed: items of
// static objects are released while the process exits.
struct CDepot {
    std::mutex lock;
    CFreeBlock* free[kClasses] = {};
    std::size_t idleBytes = 0;
    std::vector<void*> chunks;
    std::atomic<std::size_t> reserved{0};
    std::atomic<bool> anyFree{false};  // read without the lock, as a hint

    static CDepot& Get() {
        static auto* depot = new CDepot;
        return *depot;
    }

    void* Take(std::size_t blockClass) {
        std::lock_guard<std::mutex> guard(lock);
        CFreeBlock* block = free[blockClass];
        if (!block) return nullptr;
        free[blockClass] = block->next;
        idleBytes -= BlockBytesOf(blockClass);
        return block;
    }

    void Put(void* block, std::size_t blockClass) {
        std::lock_guard<std::mutex> guard(lock);
        auto* freed = static_cast<CFreeBlock*>(block);
        freed->next = free[blockClass];
        free[blockClass] = freed;
        idleBytes += BlockBytesOf(blockClass);
        anyFree.store(true, std::memory_order_relaxed);
    }
};

// Trivially destructible, so that it serves to the thread's very end: once
// the thread's end handed its lists to the depot (`gone`), requests and
// releases go to the depot.
struct CThreadCache {
    CFreeBlock* free[kClasses];
    char* carve;
    char* carveEnd;
    std::size_t idleBytes;  // on the lists
    std::size_t lostBytes;  // chunk ends too short for the block asked for
    bool started;
    bool gone;
};

thread_local CThreadCache t_cache;

void HandToDepot(CThreadCache& cache) {
    CDepot& depot = CDepot::Get();
    std::lock_guard<std::mutex> guard(depot.lock);
    for (std::size_t blockClass = 0; blockClass < kClasses; ++blockClass) {
        CFreeBlock* first = cache.free[blockClass];
        if (!first) continue;
        CFreeBlock* last = first;
        while (last->next) last = last->next;
        last->next = depot.free[blockClass];
        depot.free[blockClass] = first;
        cache.free[blockClass] = nullptr;
    }
    depot.idleBytes += cache.idleBytes;
    depot.anyFree.store(true, std::memory_order_relaxed);
    cache.idleBytes = 0;
    cache.gone = true;
}

// Hands the thread's lists to the depot when the thread ends.
struct CThreadEnd {
    ~CThreadEnd() { HandToDepot(t_cache); }
};

void WatchThreadEnd() {
    thread_local CThreadEnd end;
    static_cast<void>(end);
}

void* TakeChunk(CThreadCache& cache) {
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
    return chunk;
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

// The first request or release of a thread: its lists must reach the depot
// when it ends, also when it only ever released.
void Start(CThreadCache& cache) {
    cache.started = true;
    WatchThreadEnd();
}

void* Refill(CThreadCache& cache, std::size_t blockClass) {
    if (!cache.started) Start(cache);
    CDepot& depot = CDepot::Get();
    if (depot.anyFree.load(std::memory_order_relaxed)) {
        if (void* block = depot.Take(blockClass)) return block;
    }
    return Carve(cache, blockClass);
}

}  // namespace

void* CItemsBlockPool::Allocate(std::size_t size) {
    if (!IsPooled(size)) return ::operator new(size);
    const std::size_t blockClass = ClassOf(size);
    CThreadCache& cache = t_cache;
    if (cache.gone) {
        if (void* block = CDepot::Get().Take(blockClass)) return block;
        return ::operator new(BlockBytesOf(blockClass));  // a chunk now would never be seen again
    }
    if (CFreeBlock* block = cache.free[blockClass]) {
        cache.free[blockClass] = block->next;
        cache.idleBytes -= BlockBytesOf(blockClass);
        return block;
    }
    return Refill(cache, blockClass);
}

void CItemsBlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!IsPooled(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t blockClass = ClassOf(size);
    CThreadCache& cache = t_cache;
    if (cache.gone) {
        CDepot::Get().Put(block, blockClass);
        return;
    }
    if (!cache.started) Start(cache);
    auto* freed = static_cast<CFreeBlock*>(block);
    freed->next = cache.free[blockClass];
    cache.free[blockClass] = freed;
    cache.idleBytes += BlockBytesOf(blockClass);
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
