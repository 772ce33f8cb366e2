#pragma once

// The headless test program's own memcpy, which counts the copies whose source and destination overlap (the
// standard leaves their result undefined) while a counter lives, and copies them as memmove would. In a
// sanitized build the sanitizer's own memcpy stops at the first such copy instead, and nothing is counted here.

namespace zevratest
{
class ScopedOverlappingCopyCounter
{
public:
    ScopedOverlappingCopyCounter();
    ~ScopedOverlappingCopyCounter();

    // -1 where the sanitizer watches the copies instead.
    int count() const;

    ScopedOverlappingCopyCounter (const ScopedOverlappingCopyCounter&) = delete;
    ScopedOverlappingCopyCounter& operator= (const ScopedOverlappingCopyCounter&) = delete;
};
} // namespace zevratest
