/*
 * Replaces the C library's fsync, rename, renameat2, link, linkat and flock by defining them in
 * the test program, each finding the system's own function through dlsym with RTLD_NEXT and
 * calling it unless a refusal is set. The scoped classes only switch shared globals:
 * ScopedFileSyncLog installs the vector that record() appends to, the refusal classes set atomic
 * error codes the wrappers check on each call, and ScopedActionAtTemporaryFlush installs one
 * pending action that fsync hands out and runs. Each global is guarded by a mutex or is atomic,
 * since the calls come from any thread.
 */
#include "support/FileSyncLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex logLock;
// Null while no log lives, so calls made then are dropped rather than kept.
std::vector<zevratest::FileSyncCall>* activeLog = nullptr;

template <typename Function>
Function systemFunction (const char* name)
{
    // RTLD_NEXT skips this program's own definition, so the wrapper reaches the real function
    // instead of calling itself.
    return reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
}

void record (zevratest::FileSyncCall call)
{
    const std::lock_guard<std::mutex> lock (logLock);

    if (activeLog != nullptr)
        activeLog->push_back (std::move (call));
}

std::atomic<int> refusalError { 0 };
std::atomic<bool> refusalOnFoldersOnly { false };

bool refusesLockOn (int fd)
{
    // Zero means no refusal is active, so every lock passes through to the system.
    if (refusalError.load() == 0)
        return false;

    struct stat status {};
    // With folders-only targets a descriptor fstat cannot inspect is not refused.
    return ! refusalOnFoldersOnly.load() || (::fstat (fd, &status) == 0 && S_ISDIR (status.st_mode));
}

std::string pathOfDescriptor (int fd)
{
    char path[PATH_MAX];
    // One byte is held back and the length is used as given, since readlink does not terminate the
    // string; on failure the path is empty.
    const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
    return length > 0 ? std::string (path, (size_t) length) : std::string();
}
} // namespace

namespace
{
struct ActionAtTemporaryFlush
{
    std::string folder; // resolved
    std::function<void()> action;
    int flushesToPass = 0;
    bool ran = false;
};

std::mutex actionLock;
ActionAtTemporaryFlush* pendingAction = nullptr;

bool isTemporaryFileIn (const std::string& path, const std::string& folder)
{
    const auto slash = path.find_last_of ('/');

    // The last slash must sit exactly where the folder ends, so a file in a subfolder or a sibling
    // folder with a longer name does not match.
    if (slash != folder.size() || path.compare (0, slash, folder) != 0)
        return false;

    const auto name = path.substr (slash + 1);
    // ".zevra-" and ".tmp" take 11 characters, so at least one character must lie between them.
    return name.size() > 11 && name.compare (0, 7, ".zevra-") == 0 && name.compare (name.size() - 4, 4, ".tmp") == 0;
}

// Handed out once, and run outside the lock: the action's own writes flush files too.
std::function<void()> actionDueAtFlushOf (const std::string& path)
{
    const std::lock_guard<std::mutex> lock (actionLock);

    if (pendingAction == nullptr || pendingAction->ran || ! isTemporaryFileIn (path, pendingAction->folder))
        return {};

    // The count is checked before it drops: with 0 the first matching flush runs the action, with
    // 2 the third does.
    if (pendingAction->flushesToPass-- > 0)
        return {};

    pendingAction->ran = true;
    return std::move (pendingAction->action);
}
} // namespace

// The flush is logged before it happens, and the action runs after the real fsync, so the action's
// own flushes are logged after it.
extern "C" int fsync (int fd)
{
    static const auto system = systemFunction<int (*) (int)> ("fsync");
    const auto path = pathOfDescriptor (fd);
    record ({ zevratest::FileSyncCall::Kind::flush, path, {} });
    const auto result = system (fd);
    const auto error = errno;

    // The action's own file calls can change errno, so the value from the real fsync is saved and
    // put back.
    if (const auto action = actionDueAtFlushOf (path))
        action();

    errno = error;
    return result;
}

extern "C" int rename (const char* from, const char* to) noexcept
{
    static const auto system = systemFunction<int (*) (const char*, const char*)> ("rename");
    record ({ zevratest::FileSyncCall::Kind::rename, from, to });
    return system (from, to);
}

namespace
{
std::atomic<int> renameRefusalError { 0 };
std::atomic<int> linkRefusalError { 0 };
std::atomic<int> renamesRefused { 0 };
std::atomic<int> linksRefused { 0 };

// -1 with the error set when hard links are refused.
int refuseLink()
{
    if (linkRefusalError.load() == 0)
        return 0;

    ++linksRefused;
    errno = linkRefusalError.load();
    return -1;
}
} // namespace

// A move that does not replace is a rename too.
extern "C" int renameat2 (int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    static const auto system = systemFunction<int (*) (int, const char*, int, const char*, unsigned int)> ("renameat2");
    record ({ zevratest::FileSyncCall::Kind::rename, from, to });

    // Only renames asking not to replace are refused; plain renames and other flags still reach
    // the system.
    if ((flags & RENAME_NOREPLACE) != 0 && renameRefusalError.load() != 0)
    {
        ++renamesRefused;
        errno = renameRefusalError.load();
        return -1;
    }

    return system (fromFolder, from, toFolder, to, flags);
}

extern "C" int link (const char* from, const char* to) noexcept
{
    static const auto system = systemFunction<int (*) (const char*, const char*)> ("link");
    return refuseLink() != 0 ? -1 : system (from, to);
}

extern "C" int linkat (int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    static const auto system = systemFunction<int (*) (int, const char*, int, const char*, int)> ("linkat");
    return refuseLink() != 0 ? -1 : system (fromFolder, from, toFolder, to, flags);
}

extern "C" int flock (int fd, int operation) noexcept
{
    static const auto system = systemFunction<int (*) (int, int)> ("flock");
    const auto refused = refusesLockOn (fd);
    // A refused lock never reaches the system, so the descriptor is left unlocked.
    const auto result = refused ? -1 : system (fd, operation);

    if (refused)
        errno = refusalError.load();

    const auto error = errno; // the caller tells a busy lock from a failure by it
    // A lock counts as taken only for an exclusive request that succeeded; shared locks and
    // unlocks are recorded but never taken.
    record ({ zevratest::FileSyncCall::Kind::lock, pathOfDescriptor (fd), {}, (operation & LOCK_EX) != 0 && result == 0 });
    errno = error;
    return result;
}

namespace zevratest
{
ScopedFileSyncLog::ScopedFileSyncLog()
{
    const std::lock_guard<std::mutex> lock (logLock);
    // A second live log would replace the first's vector without freeing it, so logs are meant to
    // be used one at a time.
    activeLog = new std::vector<FileSyncCall>();
}

ScopedFileSyncLog::~ScopedFileSyncLog()
{
    const std::lock_guard<std::mutex> lock (logLock);
    delete activeLog;
    activeLog = nullptr;
}

std::vector<FileSyncCall> ScopedFileSyncLog::calls() const
{
    const std::lock_guard<std::mutex> lock (logLock);
    return *activeLog;
}
} // namespace zevratest

namespace zevratest
{
int ScopedFileSyncLog::lockCalls() const
{
    const auto all = calls();
    return (int) std::count_if (all.begin(), all.end(), [] (const FileSyncCall& call) { return call.kind == FileSyncCall::Kind::lock; });
}

int ScopedFileSyncLog::locksTaken() const
{
    const auto all = calls();
    return (int) std::count_if (all.begin(), all.end(), [] (const FileSyncCall& call) { return call.taken; });
}
} // namespace zevratest

namespace zevratest
{
ScopedLockRefusal::ScopedLockRefusal (int error, Targets targets)
{
    // The target is set before the error, so a flock that sees the new error also sees the target.
    refusalOnFoldersOnly = targets == Targets::folders;
    refusalError = error;
}

ScopedLockRefusal::~ScopedLockRefusal() { refusalError = 0; }

ScopedRenameRefusal::ScopedRenameRefusal (int renameError, int linkError)
{
    // The counts start from zero for each refusal, so refusedRenames and refusedLinks report only
    // this scope.
    renamesRefused = 0;
    linksRefused = 0;
    renameRefusalError = renameError;
    linkRefusalError = linkError;
}

ScopedRenameRefusal::~ScopedRenameRefusal()
{
    renameRefusalError = 0;
    linkRefusalError = 0;
}

int ScopedRenameRefusal::refusedRenames() const { return renamesRefused.load(); }

int ScopedRenameRefusal::refusedLinks() const { return linksRefused.load(); }

ScopedActionAtTemporaryFlush::ScopedActionAtTemporaryFlush (const std::string& folder, std::function<void()> action, int flushesToPass)
{
    char resolved[PATH_MAX];
    // The folder is resolved because the flushed paths come from /proc/self/fd already resolved;
    // if realpath fails it is compared as given.
    const auto folderPath = ::realpath (folder.c_str(), resolved) != nullptr ? std::string (resolved) : folder;

    const std::lock_guard<std::mutex> lock (actionLock);
    // A new action replaces any pending one, which is dropped unrun.
    delete pendingAction;
    pendingAction = new ActionAtTemporaryFlush { folderPath, std::move (action), flushesToPass };
}

ScopedActionAtTemporaryFlush::~ScopedActionAtTemporaryFlush()
{
    const std::lock_guard<std::mutex> lock (actionLock);
    delete pendingAction;
    pendingAction = nullptr;
}

bool ScopedActionAtTemporaryFlush::hasRun() const
{
    const std::lock_guard<std::mutex> lock (actionLock);
    return pendingAction != nullptr && pendingAction->ran;
}
} // namespace zevratest
