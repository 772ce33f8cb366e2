/*
 * Replaces the program's global operator new and delete with wrappers over malloc and free that
 * share three atomics. A flag and a counter tally allocations while a ScopedAllocationCounter
 * lives. A nesting count makes every freed block get overwritten while any ScopedFreedMemoryPoison
 * lives. The nothrow forms go through the same two functions, so each block is freed by the
 * allocator that made it.
 */
#include "support/HeapHooks.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
// A count rather than a flag, so poison scopes stack: with two alive it reads 2, and freed blocks
// stay poisoned until both have ended.
std::atomic<int> poisoning { 0 };

void* allocate (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    // malloc of zero bytes may return null, and operator new must return a distinct block even for
    // size zero, so at least one byte is asked for.
    if (void* block = std::malloc (size == 0 ? 1 : size))
        return block;

    throw std::bad_alloc();
}

void release (void* block) noexcept
{
    // malloc_usable_size covers the whole block, which can be larger than the size asked for, so
    // the slack at its end is overwritten too.
    if (block != nullptr && poisoning.load (std::memory_order_relaxed) > 0)
        std::memset (block, 0xa5, malloc_usable_size (block));

    std::free (block);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* block) noexcept { release (block); }
void operator delete[] (void* block) noexcept { release (block); }
void operator delete (void* block, std::size_t) noexcept { release (block); }
void operator delete[] (void* block, std::size_t) noexcept { release (block); }

// The forms that return null instead of throwing (the standard library's temporary buffers use them):
// left to the runtime, their blocks would come back through the delete above from another allocator.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // allocate reports failure only by throwing bad_alloc; this turns that into the null result
    // the nothrow form promises.
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void operator delete (void* block, const std::nothrow_t&) noexcept { release (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { release (block); }

namespace zevratest
{
ScopedAllocationCounter::ScopedAllocationCounter()
{
    // The tally is zeroed before counting is switched on, so count() starts at zero and includes
    // only allocations made after construction.
    allocations = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }
int ScopedAllocationCounter::count() const { return allocations.load(); }

ScopedFreedMemoryPoison::ScopedFreedMemoryPoison() { poisoning.fetch_add (1); }
ScopedFreedMemoryPoison::~ScopedFreedMemoryPoison() { poisoning.fetch_sub (1); }
} // namespace zevratest
