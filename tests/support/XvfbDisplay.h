#pragma once

// A private X server (Xvfb) for the tests that need a real desktop window. It is started once per
// process, before any window code runs, and stopped when the process ends (also when it crashes).

#include <string>

namespace zevratest
{
// Starts the server if it is not running and points DISPLAY at it. Returns an empty string on
// success, else what went wrong.
std::string ensureXvfbDisplay();
} // namespace zevratest
