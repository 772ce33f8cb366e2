#pragma once

// The headless test program's own operator new and delete, and what tests can ask of them: counting the
// allocations made while something runs, and overwriting every freed block before it goes back to the heap,
// so that anything left pointing into a deleted object (a timer, a listener, a posted call) crashes at its
// next use instead of quietly reading stale bytes.

namespace zevratest
{
// Counts every allocation through operator new, on any thread, while it lives.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    int count() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

// Overwrites every block freed through operator delete, on any thread, while it lives.
class ScopedFreedMemoryPoison
{
public:
    ScopedFreedMemoryPoison();
    ~ScopedFreedMemoryPoison();

    ScopedFreedMemoryPoison (const ScopedFreedMemoryPoison&) = delete;
    ScopedFreedMemoryPoison& operator= (const ScopedFreedMemoryPoison&) = delete;
};
} // namespace zevratest
