/*
 * Gives fuzz targets a home of their own: the first call to Home() makes a fresh temporary folder
 * and points HOME, the prefix, the XDG folders and the display driver into it; later calls return
 * the same path, and the leak checker takes its default suppressions from a shared list.
 */
#include "FuzzHome.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "plat/library_cache_leaks.h"

namespace vael::fuzz {

const std::filesystem::path& Home() {
    static const std::filesystem::path home = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vael-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable string.
        std::filesystem::path made = mkdtemp(pattern.data());
        std::filesystem::create_directories(made / "runtime");
        setenv("HOME", made.c_str(), 1);
        setenv("WINEPREFIX", (made / "prefix").c_str(), 1);
        setenv("XDG_DATA_HOME", (made / ".local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (made / ".config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (made / "runtime").c_str(), 1);
        setenv("DM_DRIVER", "headless", 1);
        return made;
    }();
    return home;
}

}  // namespace vael::fuzz

extern "C" const char* __lsan_default_suppressions() {
    return plat::kLibraryCacheLeaks;
}
