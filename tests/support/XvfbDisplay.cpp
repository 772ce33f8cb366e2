#include "support/XvfbDisplay.h"

#include "support/HangGuard.h"

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

namespace zevratest
{
namespace
{
pid_t serverPid = -1;
Display* atomKeeper = nullptr;
std::string startError;
bool started = false;

void stopServer()
{
    if (atomKeeper != nullptr)
        XCloseDisplay (atomKeeper);
    atomKeeper = nullptr;

    if (serverPid > 0)
    {
        kill (serverPid, SIGTERM);
        waitpid (serverPid, nullptr, 0);
    }
    serverPid = -1;
}

// The display number Xvfb writes once it takes clients; empty when it ends first, or has written no whole
// number by a deadline that only a server hung in its start-up reaches.
std::string readDisplayNumber (int fd)
{
    std::string number;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds (kHangGuardMilliseconds);

    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (giveUp - std::chrono::steady_clock::now()).count();
        pollfd pfd { fd, POLLIN, 0 };
        const auto ready = left > 0 ? poll (&pfd, 1, (int) left) : 0;

        if (ready < 0 && errno == EINTR)
            continue;

        char c = 0;
        if (ready <= 0 || read (fd, &c, 1) != 1)
            return {};

        if (c == '\n')
            return number;

        number += c;
    }
}

// Runs Xvfb on the given display number; the number it reports, or empty when it could not start.
std::string launch (int displayNumber)
{
    int fds[2];
    if (pipe (fds) != 0)
        return {};

    const auto pid = fork();
    if (pid < 0)
    {
        close (fds[0]);
        close (fds[1]);
        return {};
    }

    if (pid == 0)
    {
        // The server dies with the test process, whatever way it ends.
        prctl (PR_SET_PDEATHSIG, SIGKILL);
        close (fds[0]);
        const auto display = ":" + std::to_string (displayNumber);
        const auto fdText = std::to_string (fds[1]);
        execlp ("Xvfb", "Xvfb", display.c_str(), "-displayfd", fdText.c_str(), "-noreset", "-nolisten", "tcp",
                "-screen", "0", "1280x1024x24", (char*) nullptr);
        _exit (127);
    }

    close (fds[1]);
    const auto number = readDisplayNumber (fds[0]);
    close (fds[0]);

    if (number.empty())
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
    else
        serverPid = pid;

    return number;
}

std::string start()
{
    // Display numbers well away from :0, where a developer's own desktop (and the framework's fallback
    // when DISPLAY is unset) lives; a number in use makes Xvfb exit, and the next one is tried.
    std::string number;
    const auto first = 200 + (int) (getpid() % 3000);

    for (int attempt = 0; attempt < 40 && number.empty(); ++attempt)
        number = launch (first + attempt * 7);

    if (number.empty())
        return "Xvfb did not start (is the xvfb package installed?)";

    const auto display = ":" + number;
    setenv ("DISPLAY", display.c_str(), 1);

    atomKeeper = XOpenDisplay (display.c_str());
    if (atomKeeper == nullptr)
    {
        stopServer();
        return "cannot connect to Xvfb on " + display;
    }

    // With no window manager these atoms would not exist, and the framework uses some of them without
    // checking: a client that stays connected creates them first.
    const char* atoms[] { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                          "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                          "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_MOTIF_WM_HINTS",
                          "_NET_WM_ALLOWED_ACTIONS" };
    for (const auto* name : atoms)
        XInternAtom (atomKeeper, name, False);

    // The server's own pointer starts mid-screen, where the test windows open: each would get a real crossing
    // event there, which the framework takes for a mouse move whenever it gets round to reading it, possibly
    // amid the mouse input a test sends itself. In the far corner it lies outside every window.
    const auto screen = DefaultScreen (atomKeeper);
    XWarpPointer (atomKeeper, None, RootWindow (atomKeeper, screen), 0, 0, 0, 0, DisplayWidth (atomKeeper, screen) - 1,
                  DisplayHeight (atomKeeper, screen) - 1);
    XSync (atomKeeper, False);

    std::atexit (stopServer);
    return {};
}
} // namespace

std::string ensureXvfbDisplay()
{
    if (! started)
    {
        started = true;
        startError = start();
    }

    return startError;
}
} // namespace zevratest
