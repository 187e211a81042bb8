/*
 * Starts a private Xvfb server on a free display number and points DISPLAY at it, removing
 * WAYLAND_DISPLAY. Once the server's socket appears, the fixture can start further programs on
 * that display, such as openbox. The destructor stops those programs in reverse start order, then
 * the server.
 */
#include "xvfb_display.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "WaitUntil.h"

extern char** environ;

namespace plat::test {
namespace {

// Display numbers are searched from 90 to 190 inclusive.
constexpr int kFirstNumber = 90;
constexpr int kLastNumber = 190;

std::filesystem::path SocketOf(int number) {
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

// A number with neither a socket nor a lock file is free; Xvfb itself refuses one in use.
int FreeDisplayNumber() {
    for (int number = kFirstNumber; number <= kLastNumber; ++number) {
        std::filesystem::path lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (!std::filesystem::exists(SocketOf(number)) && !std::filesystem::exists(lock)) {
            return number;
        }
    }
    // If every number is taken, the constructor leaves the display unstarted and Start refuses to
    // run anything.
    return -1;
}

// argv points into the by-value copy of arguments, which stays alive for the whole call.
// posix_spawnp searches PATH for argv[0]. The result is -1 when spawning fails.
pid_t Spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t process = -1;
    if (posix_spawnp(&process, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return process;
}

pid_t StartXvfb(const std::string& name) {
    // Without -noreset the server starts afresh whenever its last client leaves, forgetting a
    // keyboard layout a tool such as setxkbmap has just set.
    return Spawn({"Xvfb", name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"});
}

// SIGTERM, then waitpid, so the process is reaped before the next one is stopped.
void Stop(pid_t process) {
    kill(process, SIGTERM);
    waitpid(process, nullptr, 0);
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    int number = FreeDisplayNumber();
    if (number < 0) {
        return;
    }
    m_name = ":" + std::to_string(number);
    m_process = StartXvfb(m_name);
    if (m_process < 0) {
        return;
    }
    // The server counts as running only once its socket appears within 10 seconds.
    m_running = vael::test::WaitUntil([&] { return std::filesystem::exists(SocketOf(number)); },
                                      std::chrono::seconds(10));
    setenv("DISPLAY", m_name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
}

XvfbDisplay::~XvfbDisplay() {
    // Programs are stopped newest first, and the server is stopped after all of them.
    for (auto program = m_programs.rbegin(); program != m_programs.rend(); ++program) {
        Stop(*program);
    }
    if (m_process > 0) {
        Stop(m_process);
    }
}

bool XvfbDisplay::Start(const std::vector<std::string>& arguments) {
    // Nothing is spawned unless the server came up.
    pid_t process = m_running ? Spawn(arguments) : -1;
    if (process > 0) {
        m_programs.push_back(process);
    }
    return process > 0;
}

bool XvfbDisplay::StartWindowManager() {
    // "wmctrl -m" succeeds only once a window manager answers, which shows openbox has taken over
    // the display.
    return Start({"openbox"}) &&
           vael::test::WaitUntil([] { return std::system("wmctrl -m >/dev/null 2>&1") == 0; },
                                 std::chrono::seconds(5));
}

}  // namespace plat::test
