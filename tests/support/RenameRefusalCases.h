#pragma once

// What a file system may refuse a writer, played through the test program's own calls: nothing, a rename that
// must not replace (as on a network home), or that and hard links too. A body run under a case asks whether
// the refusals were met, so a write it checks really took the way such a file system leaves it.

#include "support/FileSyncLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace zevratest
{
struct RenameRefusalCase
{
    const char* label;
    int renameError, linkError;
};

inline const RenameRefusalCase kRenameRefusalCases[] = {
    { "as the file system allows", 0, 0 },
    { "the no-replace rename refused", EINVAL, 0 },
    { "the no-replace rename and hard links refused", ENOSYS, EPERM },
};

inline void whileRefusing (const RenameRefusalCase& refusal, const std::function<void()>& body)
{
    SCOPED_TRACE (refusal.label);
    const ScopedRenameRefusal refused (refusal.renameError, refusal.linkError);
    body();
    EXPECT_EQ (refused.refusedRenames() > 0, refusal.renameError != 0);
    EXPECT_EQ (refused.refusedLinks() > 0, refusal.linkError != 0);
}

inline void forEachRenameRefusal (const std::function<void()>& body)
{
    for (const auto& refusal : kRenameRefusalCases)
        whileRefusing (refusal, body);
}
} // namespace zevratest
