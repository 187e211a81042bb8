// Child processes: started without waiting (a thread of its own collects each one when it
// ends), or run to their end within a time limit.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plat::shell {

struct ChildCommand {
    // The program (a path, or a name looked up on PATH) and its arguments.
    std::vector<std::string> arguments;
    // The working folder as a host path; empty keeps ours.
    std::string folder;
    // Every variable of the child's environment, as "NAME=value".
    std::vector<std::string> environment;
    // Standard output and error go to /dev/null.
    bool quiet = false;
};

// Our environment with `changes` applied: "NAME=value" sets a variable, a bare "NAME" removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// False when the program could not start.
bool StartDetached(const ChildCommand& command);

// The program's exit status; nothing when it could not start, was ended by a signal, or had not
// ended after `limit`, when it is killed together with the processes it started.
std::optional<int> RunToEnd(const ChildCommand& command, std::chrono::milliseconds limit);

}  // namespace plat::shell
