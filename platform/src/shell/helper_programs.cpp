/*
 * Finds a helper program by asking the dynamic linker, through dlinfo, for the running program's
 * library search folders and returning the first that holds an executable of that name.
 */
#include "helper_programs.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace plat::shell {

std::string FindHelperProgram(const char* name) {
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size;
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return {};
    }
    std::unique_ptr<Dl_serinfo, decltype(&std::free)> paths(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
    *paths = size;
    if (dlinfo(program, RTLD_DI_SERINFO, paths.get()) != 0) {
        return {};
    }
    for (unsigned i = 0; i < paths->dls_cnt; ++i) {
        std::string path = std::string(paths->dls_serpath[i].dls_name) + "/" + name;
        if (access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

}  // namespace plat::shell
