#include "support/FileSyncLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex logLock;
std::vector<zevratest::FileSyncCall>* activeLog = nullptr;

template <typename Function>
Function systemFunction (const char* name)
{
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
    if (refusalError.load() == 0)
        return false;

    struct stat status {};
    return ! refusalOnFoldersOnly.load() || (::fstat (fd, &status) == 0 && S_ISDIR (status.st_mode));
}

std::string pathOfDescriptor (int fd)
{
    char path[PATH_MAX];
    const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
    return length > 0 ? std::string (path, (size_t) length) : std::string();
}
} // namespace

extern "C" int fsync (int fd)
{
    static const auto system = systemFunction<int (*) (int)> ("fsync");
    record ({ zevratest::FileSyncCall::Kind::flush, pathOfDescriptor (fd), {} });
    return system (fd);
}

extern "C" int rename (const char* from, const char* to) noexcept
{
    static const auto system = systemFunction<int (*) (const char*, const char*)> ("rename");
    record ({ zevratest::FileSyncCall::Kind::rename, from, to });
    return system (from, to);
}

extern "C" int flock (int fd, int operation) noexcept
{
    static const auto system = systemFunction<int (*) (int, int)> ("flock");
    const auto refused = refusesLockOn (fd);
    const auto result = refused ? -1 : system (fd, operation);

    if (refused)
        errno = refusalError.load();

    const auto error = errno; // the caller tells a busy lock from a failure by it
    record ({ zevratest::FileSyncCall::Kind::lock, pathOfDescriptor (fd), {}, (operation & LOCK_EX) != 0 && result == 0 });
    errno = error;
    return result;
}

namespace zevratest
{
ScopedFileSyncLog::ScopedFileSyncLog()
{
    const std::lock_guard<std::mutex> lock (logLock);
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
    refusalOnFoldersOnly = targets == Targets::folders;
    refusalError = error;
}

ScopedLockRefusal::~ScopedLockRefusal() { refusalError = 0; }
} // namespace zevratest
