// vael-downloader: the launcher's process entry point. The command line is ignored.
#include "Startup.h"
#include "plat/library_cache_leaks.h"

// A build with LeakSanitizer does not count the caches the display libraries keep until exit.
extern "C" const char* __lsan_default_suppressions() {
    return plat::kLibraryCacheLeaks;
}

int main() {
    return RunLauncher(nullptr);
}
