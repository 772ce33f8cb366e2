/*
 * Replaces memcpy for the whole program in unsanitized builds: each call copies through memmove,
 * and while at least one counter lives, each copy whose byte ranges overlap adds one to a shared
 * tally that every new counter resets to zero.
 */
#include "support/OverlappingCopies.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace
{
std::atomic<int> counters { 0 };
std::atomic<int> overlapping { 0 };
} // namespace

#if ! ZEVRA_SANITIZED
extern "C" void* memcpy (void* destination, const void* source, size_t size) noexcept
{
    const auto* to = static_cast<const char*> (destination);
    const auto* from = static_cast<const char*> (source);

    // Ranges overlap when each starts before the other ends: a destination two bytes past the
    // source with size 4 counts, while size 0 never does.
    if (size > 0 && to < from + size && from < to + size && counters.load (std::memory_order_relaxed) > 0)
        overlapping.fetch_add (1, std::memory_order_relaxed);

    // A different function: memcpy here would call itself.
    return std::memmove (destination, source, size);
}
#endif

namespace zevratest
{
ScopedOverlappingCopyCounter::ScopedOverlappingCopyCounter()
{
    overlapping = 0;
    ++counters;
}

ScopedOverlappingCopyCounter::~ScopedOverlappingCopyCounter() { --counters; }

int ScopedOverlappingCopyCounter::count() const
{
   #if ZEVRA_SANITIZED
    return -1;
   #else
    return overlapping.load();
   #endif
}
} // namespace zevratest
