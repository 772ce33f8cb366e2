#pragma once

// The headless test program's own fsync, rename (renameat2 too) and flock, which record what they are asked
// while a log lives and then do what the system's do: a test can see in what order a writer flushes and
// renames its files, and when it waits for a lock or takes one. Its flock can also be made to refuse every
// lock, its renameat2 to refuse a rename that must not replace and its link and linkat every hard link, as
// some file systems do, and its fsync to run a test's action amid a write.

#include <functional>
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

// While it lives, a rename that must not replace (renameat2 with RENAME_NOREPLACE) is refused with the given
// error, as on file systems that cannot refuse to replace (EINVAL); and every hard link too when an error is
// given for them, as on file systems that have none (EPERM).
class ScopedRenameRefusal
{
public:
    explicit ScopedRenameRefusal (int renameError, int linkError = 0);
    ~ScopedRenameRefusal();

    // What it refused so far.
    int refusedRenames() const;
    int refusedLinks() const;

    ScopedRenameRefusal (const ScopedRenameRefusal&) = delete;
    ScopedRenameRefusal& operator= (const ScopedRenameRefusal&) = delete;
};

// While it lives, runs the action once, inside the fsync of a writer's temporary file (".zevra-*.tmp") in
// the folder, once the given number of such flushes there has passed: after the writer chose the file to
// write and before it renames the temporary into place, when another process could write that file.
class ScopedActionAtTemporaryFlush
{
public:
    ScopedActionAtTemporaryFlush (const std::string& folder, std::function<void()> action, int flushesToPass = 0);
    ~ScopedActionAtTemporaryFlush();

    bool hasRun() const;

    ScopedActionAtTemporaryFlush (const ScopedActionAtTemporaryFlush&) = delete;
    ScopedActionAtTemporaryFlush& operator= (const ScopedActionAtTemporaryFlush&) = delete;
};
} // namespace zevratest
