/*
 * Helpers the Wine tests share: reaching Wine, cloning the run's prefix, installing the test game
 * and reading its report. All of them work on the prefix named by WINEPREFIX, which the test main
 * points into each run's temporary home. CopyPrefixTemplate fills that prefix before Wine is used,
 * and EndWine stops its wineserver. Every command here runs through Shell.
 */
#include "WineTest.h"

#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "TempDir.h"
#include "WaitUntil.h"
#include "plat/drive_map.h"

namespace fs = std::filesystem;

namespace vael::test {
namespace {

fs::path Prefix() {
    return std::getenv("WINEPREFIX");
}

// The folders below the prefix whose files are Wine's own programs and libraries.
bool IsLinkedFolder(const fs::path& relative) {
    static const std::array<fs::path, 3> linked{
        "drive_c/windows/system32", "drive_c/windows/syswow64", "drive_c/windows/winsxs"};
    // Compares whole path components, so drive_c/windows/system32/a.dll matches, while
    // drive_c/windows/system32x/a.dll and the shorter drive_c/windows do not.
    for (const fs::path& folder : linked) {
        auto [end, ignored] =
            std::mismatch(folder.begin(), folder.end(), relative.begin(), relative.end());
        if (end == folder.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void UseWine() {
    unsetenv("WINE");
}

void CopyPrefix(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
        fs::path relative = it->path().lexically_relative(from);
        fs::path target = to / relative;
        // Links are checked first so a link to a folder is copied as a link and not made into a
        // real folder. Pre-order traversal creates each folder before its files.
        if (it->is_symlink()) {
            fs::copy_symlink(it->path(), target);
        } else if (it->is_directory()) {
            fs::create_directory(target);
        } else if (IsLinkedFolder(relative)) {
            // Hard links share their data with the template and need both trees on one filesystem;
            // create_hard_link throws otherwise.
            fs::create_hard_link(it->path(), target);
        } else {
            fs::copy_file(it->path(), target);
        }
    }
}

void CopyPrefixTemplate() {
    const char* state = std::getenv("VAEL_WINE_PREFIX_TEMPLATE");
    if (!state) {
        throw std::runtime_error("VAEL_WINE_PREFIX_TEMPLATE is not set: the wine_prefix fixture");
    }
    CopyPrefix(fs::path(state) / "prefix", Prefix());
    plat::PrefixFolder();
}

void EndWine() {
    Shell("wineserver -k 2>/dev/null; wineserver -w 2>/dev/null");
}

fs::path TestGame() {
    return VAEL_TEST_GAME_DIR;
}

void InstallTestGame(const fs::path& folder, const fs::path& report) {
    fs::create_directories(folder / "ORVN");
    fs::copy_file(TestGame() / "Play.exe", folder / "Play.exe",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(TestGame() / "ORVN" / "Play.exe", folder / "ORVN" / "Play.exe",
                  fs::copy_options::overwrite_existing);
    setenv("VAEL_GAME_REPORT", plat::WindowsPathFromHostUtf8(report).c_str(), 1);
}

std::vector<std::string> ReportLines(const fs::path& report, std::size_t count,
                                     std::chrono::milliseconds timeout) {
    std::vector<std::string> lines;
    // Each poll rereads the whole file and starts the list afresh. A last line without its newline
    // may still be half written, so 'a\nb' never satisfies a count of 2. On timeout the last
    // poll's lines are returned.
    WaitUntil(
        [&] {
            lines.clear();
            std::string text = ReadFile(report);
            std::istringstream stream(text);
            for (std::string line; std::getline(stream, line);) {
                lines.push_back(line);
            }
            return lines.size() >= count && text.ends_with("\n");
        },
        timeout);
    return lines;
}

void OpenDesktopEntry(const fs::path& entry) {
    Shell("gio launch '" + entry.string() + "'");
}

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

}  // namespace vael::test
