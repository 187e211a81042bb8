// The game starter: runs a Windows program with Wine in the prefix, as the launcher and the
// desktop entries start the game. A prefix that is not a Wine prefix yet is made one first,
// with no window, and registry values written while Wine was missing go into Wine's registry
// before the program runs, so that it finds them.
//   vael-start-game PROGRAM [ARGUMENTS...]
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "registry/registry_hive.h"
#include "shell/wine.h"

namespace {

// Nobody waits on the starter but the player, and the program needs the prefix.
constexpr auto kPrefixLimit = std::chrono::minutes(5);

std::vector<char*> PointerList(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vael-start-game PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::optional<std::string> wine = plat::wine::Program();
    if (!wine) {
        std::fprintf(stderr, "vael-start-game: Wine is not installed, so %s cannot run\n", argv[1]);
        return 127;
    }
    if (plat::wine::WaitForPrefix(kPrefixLimit)) {
        plat::registry::CarryStoreIntoWine();
    }
    std::vector<std::string> command{*wine};
    command.insert(command.end(), argv + 1, argv + argc);
    std::vector<std::string> environment = plat::wine::Environment();
    ::execve(wine->c_str(), PointerList(command).data(), PointerList(environment).data());
    std::perror("vael-start-game: wine");
    return 126;
}
