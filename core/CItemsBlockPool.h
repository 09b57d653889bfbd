// CItemsBlockPool: the memory of items and hook modules. A list makes an item
// and three or four modules per element, a million of each for a million
// elements; the general heap adds a header to each block and rounds it up to
// 16 bytes, which costs a list about a tenth of its memory. The pool hands
// out blocks of exactly the size asked for (in steps of 8 bytes), carved
// from larger chunks, and keeps released blocks for the next request of
// their size.
//
// Each thread keeps its own lists of released blocks, so that most requests
// and releases take no lock; a block may be released on any thread, and goes
// to that thread's lists. Beyond a few hundred blocks of a size, a thread
// hands a batch to a shared depot, which threads draw batches from before
// they carve new blocks; when a thread ends, all its lists go there. So
// blocks that one thread makes and another releases keep going round. The
// chunks are never given back to the system: the blocks of a list that is
// deleted serve the next one.
//
// Blocks whose size is a multiple of 16 are aligned to 16, the others to 8
// (no object of such a size needs more). Larger blocks, and every block in
// the address-sanitizer build (so that it sees each item's memory on its
// own), come from the general heap. The thread-sanitizer build keeps the
// pool, so that the hand-over of blocks between threads is checked too.
#pragma once

#include <cstddef>

class CItemsBlockPool {
public:
    static constexpr std::size_t kLargestBlock = 256;

    static void* Allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    static void Release(void* block, std::size_t size) noexcept;

    // Chunk bytes taken from the heap, and the bytes of them that are not
    // handed out (released blocks and uncarved room) as this thread and the
    // depot see them; blocks released on other threads that still run count
    // as handed out.
    struct CStats {
        std::size_t reserved = 0;
        std::size_t idle = 0;
    };
    static CStats GetStats();
    // False in the address-sanitizer build, where every block comes from the heap.
    static bool IsPooling();
};
