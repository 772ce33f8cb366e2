#pragma once

// Root reads and writes files whatever their permissions. For the length of a scope, this thread's file
// access runs as "nobody" instead, so a file without permission for it cannot be opened here either; the
// given folders are opened up for it. Nothing changes for a user other than root.

#include <juce_core/juce_core.h>

#include <initializer_list>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevratest
{
class ScopedUnprivilegedFileAccess
{
public:
    explicit ScopedUnprivilegedFileAccess (std::initializer_list<juce::File> foldersToOpen)
    {
        if (::geteuid() != 0)
            return;

        for (const auto& folder : foldersToOpen)
            ::chmod (folder.getFullPathName().toRawUTF8(), 0777);

        ::setfsgid (kNobody);
        ::setfsuid (kNobody);
        active = true;
    }

    ~ScopedUnprivilegedFileAccess()
    {
        if (active)
        {
            ::setfsuid (0);
            ::setfsgid (0);
        }
    }

private:
    static constexpr unsigned kNobody = 65534;
    bool active = false;
    JUCE_DECLARE_NON_COPYABLE (ScopedUnprivilegedFileAccess)
};
} // namespace zevratest
