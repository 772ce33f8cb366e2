#pragma once

// The headless test program's own fsync and rename, which record what they are asked while a log lives and
// then do what the system's do: a test can see in what order a writer flushes and renames its files.

#include <string>
#include <vector>

namespace zevratest
{
struct FileSyncCall
{
    enum class Kind { flush, rename };

    Kind kind;
    std::string path;        // the file or folder flushed (resolved), or the file renamed
    std::string destination; // the rename's new path, as given
};

// Records every fsync and rename of the program, on any thread, while it lives.
class ScopedFileSyncLog
{
public:
    ScopedFileSyncLog();
    ~ScopedFileSyncLog();

    std::vector<FileSyncCall> calls() const;

    ScopedFileSyncLog (const ScopedFileSyncLog&) = delete;
    ScopedFileSyncLog& operator= (const ScopedFileSyncLog&) = delete;
};
} // namespace zevratest
