// Helper programs that do work outside the program they serve: the web view's page host and
// the game starter.
#pragma once

#include <string>

namespace plat::shell {

// The path of the helper program `name`: the first folder of the program's library search
// path that has it, which names the build tree's helper folder or the installed one. Empty
// when none has it.
std::string FindHelperProgram(const char* name);

}  // namespace plat::shell
