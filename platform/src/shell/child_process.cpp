/*
 * Starts child processes with posix_spawn, each in a process group of its own, with an explicit
 * environment, an optional working folder and optionally silenced output. Spawn is shared by two
 * callers. StartDetached hands the child to a detached thread that reaps it. RunToEnd polls
 * waitpid until the child exits or the deadline passes, then kills the whole group.
 * EnvironmentWith builds the environment from this process's own variables.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "windows_program.h"

// The process's own variable list, "NAME=value" texts ended by a null pointer, copied by
// EnvironmentWith.
extern char** environ;

namespace plat::shell {
namespace {

using Clock = std::chrono::steady_clock;

// RunToEnd checks the deadline once per step, so a kill can come up to one step after the limit.
constexpr auto kPollStep = std::chrono::milliseconds(2);

// Text before the first '=', or the whole text when it has none: "PATH=/bin" gives "PATH", and a
// bare "HOME" gives "HOME".
std::string VariableName(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

// Pointers to the texts, ended by a null pointer, as exec functions take them.
std::vector<char*> PointerList(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        // The pointers borrow the strings' buffers, so `texts` must outlive the result; in Spawn
        // both lists stay alive until posix_spawn has returned.
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the command in a process group of its own, so that everything it starts can be ended
// with it; nothing when it could not start.
std::optional<pid_t> Spawn(const ChildCommand& command) {
    if (command.arguments.empty()) {
        return std::nullopt;
    }
    const std::string& name = command.arguments.front();
    // posix_spawn does no PATH search itself, so a bare name is resolved here; a name with a slash
    // is used as given.
    std::string program = name.find('/') == std::string::npos ? FindOnPath(name) : name;
    if (program.empty()) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!command.folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());
    }
    if (command.quiet) {
        // The open must come before the dup2: standard error is copied from the standard output
        // just pointed at /dev/null.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which is what lets RunToEnd end the group
    // with kill(-pid).
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv = PointerList(command.arguments);
    std::vector<char*> envp = PointerList(command.environment);
    pid_t child = 0;
    int error =
        posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // When posix_spawn fails, `child` holds no valid pid, so only the error decides.
    return error == 0 ? std::optional<pid_t>(child) : std::nullopt;
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        environment.emplace_back(*variable);
    }
    for (const std::string& change : changes) {
        std::string name = VariableName(change);
        // Every copy of the name is removed, including duplicates inherited from the environment,
        // and changes apply in order, so the last change for a name wins.
        std::erase_if(environment,
                      [&](const std::string& variable) { return VariableName(variable) == name; });
        // This is true only when the change has an '=': "A=" sets A to empty, while "A" only
        // removes it.
        if (change.size() > name.size()) {
            environment.push_back(change);
        }
    }
    return environment;
}

bool StartDetached(const ChildCommand& command) {
    std::optional<pid_t> child = Spawn(command);
    if (!child) {
        return false;
    }
    // Without a wait the ended child would stay a zombie; the thread is detached, so nobody joins
    // it.
    std::thread([pid = *child] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::optional<int> RunToEnd(const ChildCommand& command, std::chrono::milliseconds limit) {
    std::optional<pid_t> child = Spawn(command);
    if (!child) {
        return std::nullopt;
    }
    Clock::time_point deadline = Clock::now() + limit;
    int status = 0;
    pid_t ended = 0;
    // waitpid with WNOHANG gives 0 while the child runs, its pid once it ended, and -1 on error.
    while ((ended = ::waitpid(*child, &status, WNOHANG)) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(-*child, SIGKILL);
            ::waitpid(*child, &status, 0);
            // The blocking wait reaps the killed child, so a timed-out run leaves no zombie
            // behind.
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    // A wait error (-1) and an end by a signal both give nothing.
    if (ended != *child || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

}  // namespace plat::shell
