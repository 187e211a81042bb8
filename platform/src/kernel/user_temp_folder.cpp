#include "kernel/user_temp_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace plat::kernel {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path CacheFolder() {
    if (std::string cache = Environment("XDG_CACHE_HOME"); !cache.empty()) {
        return cache;
    }
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::geteuid())) {
            home = user->pw_dir;
        }
    }
    return fs::path(home) / ".cache";
}

// A folder of the user's own that only the user may enter; a wider mode on the user's own
// folder is narrowed. Anything else at the name is refused, links included.
bool IsPrivateFolder(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    return (info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::optional<fs::path> UserTempFolder() {
    if (std::string temp = Environment("TMPDIR"); !temp.empty()) {
        return fs::path(temp);
    }
    fs::path folder = CacheFolder() / "vael-downloader" / "temp";
    std::error_code ignored;
    fs::create_directories(folder.parent_path(), ignored);
    ::mkdir(folder.c_str(), 0700);
    if (!IsPrivateFolder(folder)) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace plat::kernel
