// Programs the gtk driver starts to do work outside the program it serves.
#pragma once

#include <string>

namespace plat::gtk {

// The path of the helper program `name`: the first folder of the program's library search
// path that has it, which names the build tree's helper folder or the installed one. Empty
// when none has it.
std::string FindHelperProgram(const char* name);

}  // namespace plat::gtk
