#pragma once

// How long a test waits for something that must happen (a timer, another thread, a child process, the X
// server) before it gives up and fails: far beyond any delay of a loaded machine running the suite in
// parallel, or of the sanitized build, so that only a hang reaches it.

namespace zevratest
{
constexpr int kHangGuardMilliseconds = 120000;
} // namespace zevratest
