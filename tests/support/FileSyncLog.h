#pragma once

// The headless test program's own fsync, rename and flock, which record what they are asked while a log
// lives and then do what the system's do: a test can see in what order a writer flushes and renames its
// files, and when it waits for a lock or takes one. Its flock can also be made to refuse every lock.

#include <string>
#include <vector>

namespace zevratest
{
struct FileSyncCall
{
    enum class Kind { flush, rename, lock };

    Kind kind;
    std::string path;        // the file or folder flushed or locked (resolved), or the file renamed
    std::string destination; // the rename's new path, as given
    bool taken = false;      // a lock: an exclusive lock was asked for and granted
};

// Records every fsync, rename and flock of the program, on any thread, while it lives.
class ScopedFileSyncLog
{
public:
    ScopedFileSyncLog();
    ~ScopedFileSyncLog();

    std::vector<FileSyncCall> calls() const;

    // The flock calls so far, and those of them that took a lock.
    int lockCalls() const;
    int locksTaken() const;

    ScopedFileSyncLog (const ScopedFileSyncLog&) = delete;
    ScopedFileSyncLog& operator= (const ScopedFileSyncLog&) = delete;
};

// While it lives, flock refuses with the given error, as a file system does whose lock service is not
// running (ENOLCK): on folders only, or on everything.
class ScopedLockRefusal
{
public:
    enum class Targets { folders, everything };

    ScopedLockRefusal (int error, Targets targets);
    ~ScopedLockRefusal();

    ScopedLockRefusal (const ScopedLockRefusal&) = delete;
    ScopedLockRefusal& operator= (const ScopedLockRefusal&) = delete;
};
} // namespace zevratest
