/*
 * Decides how a program file is launched. IsWindowsProgram looks for the "MZ" header, or the
 * ".exe" ending when the file cannot be read. ProgramCommand puts the game starter helper, or else
 * wine, in front of such files. FindOnPath resolves a bare name the way a PATH search does.
 */
#include "windows_program.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "helper_programs.h"
#include "wine.h"

namespace plat::shell {
namespace {

// The game starter among the helper programs.
constexpr const char* kGameStarter = "vael-start-game";

}  // namespace

bool IsWindowsProgram(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The ending is lowercased first, so "GAME.EXE" counts too.
        std::string extension = file.extension().string();
        for (char& c : extension) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return extension == ".exe";
    }
    char magic[2] = {};
    in.read(magic, 2);
    // A file shorter than two bytes is not a Windows program.
    return in.gcount() == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= also checks the part after the last colon; an empty entry means the current folder,
    // so "/bin:" tries "/bin" and then ".".
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::vector<std::string> ProgramCommand(const std::filesystem::path& file,
                                        const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (IsWindowsProgram(file)) {
        std::string starter = FindHelperProgram(kGameStarter);
        // When no wine is found either, the bare name "wine" is used and left to fail when
        // spawned.
        command.push_back(starter.empty() ? wine::Program().value_or("wine") : starter);
    }
    command.push_back(file.string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace plat::shell
