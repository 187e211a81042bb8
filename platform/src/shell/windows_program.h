// How a program file is started on this system: Windows programs through the game starter,
// which readies Wine's prefix and registry and then runs them with Wine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plat::shell {

// True for a file that starts with "MZ", and for a missing file whose name ends in ".exe".
bool IsWindowsProgram(const std::filesystem::path& file);

// The full path of `program` found on PATH, or empty.
std::string FindOnPath(const std::string& program);

// The command line that starts `file` with `arguments`: `<game starter> <file> <arguments>` for
// a Windows program (`wine` in place of a starter that is missing), else the file itself.
std::vector<std::string> ProgramCommand(const std::filesystem::path& file,
                                        const std::vector<std::string>& arguments);

}  // namespace plat::shell
