/*
 * Tests the shell emulation on the host. ShellLink.Save writes an executable .desktop launcher in
 * place of a .lnk, and ShellExecuteA starts programs without waiting. ShellExecuteA opens only
 * http(s) and mailto addresses through xdg-open, and reports missing files and Windows programs it
 * cannot run. SHGetSpecialFolderPathW reads the desktop folder from the XDG user-dirs file. Paths
 * cross between Windows and host form through the drive_map helpers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WaitUntil.h"
#include "plat/drive_map.h"
#include "plat/shell.h"

using namespace plat;
using namespace std::chrono_literals;
using vael::test::ReadFile;
using vael::test::TempDir;
using vael::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// Writes a /bin/sh script and gives its owner read, write and execute permission so it can be run
// directly.
void WriteScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
}

TEST(ShellLink, AWindowsProgramRunsThroughTheGameStarterInThePrefix) {
    TempDir temp;
    // The file starts with the "MZ" signature of Windows executables, which routes it through the
    // game starter.
    WriteFile(temp / "Play.exe", "MZ\x90");
    ShellLink link;
    link.SetPath(WindowsPathFromHostW(temp / "Play.exe").c_str());
    link.SetWorkingDirectory(WindowsPathFromHostW(temp.path()).c_str());
    // Saving under a .lnk name writes Game.desktop beside it. The test later checks that no .lnk
    // file exists.
    ASSERT_TRUE(link.Save(WindowsPathFromHostW(temp / "Game.lnk").c_str(), FALSE));

    std::string launcher = ReadFile(temp / "Game.desktop");
    // The expected Exec line sets WINEPREFIX, then quotes a starter path ending in
    // vael-start-game, then quotes the host path of the program.
    std::string start = "Exec=env \"WINEPREFIX=" + PrefixFolder().string() + "\" \"";
    std::string end = "/vael-start-game\" \"" + (temp / "Play.exe").string() + "\"\n";
    std::size_t at = launcher.find(start);
    ASSERT_NE(at, std::string::npos) << launcher;
    // Takes the text between the opening quote and the next quote, which is the starter's path, so
    // it can be checked for execute permission.
    std::string starter = launcher.substr(at + start.size());
    starter = starter.substr(0, starter.find('"'));
    EXPECT_NE(launcher.find(end, at), std::string::npos) << launcher;
    EXPECT_EQ(access(starter.c_str(), X_OK), 0) << starter;
    EXPECT_NE(launcher.find("Path=" + temp.path().string() + "\n"), std::string::npos);
    EXPECT_NE(launcher.find("Name=Game\n"), std::string::npos);
    struct stat info {};
    stat((temp / "Game.desktop").c_str(), &info);
    // The launcher itself must be executable by its owner.
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    EXPECT_FALSE(fs::exists(temp / "Game.lnk"));
}

TEST(ShellLink, OtherProgramsRunDirectlyAndReplaceAnOldLauncher) {
    TempDir temp;
    // The "$" in the folder name must be escaped in Exec. The expected file text has two
    // backslashes before it, and no wine appears for a non-Windows script.
    WriteScript(temp / "a$b" / "run.sh", "true");
    // An existing launcher with the same name is overwritten.
    WriteFile(temp / "Game.desktop", "old");
    ShellLink link;
    link.SetPath(WindowsPathFromHostW(temp / "a$b" / "run.sh").c_str());
    ASSERT_TRUE(link.Save(WindowsPathFromHostW(temp / "Game.lnk").c_str(), FALSE));

    std::string launcher = ReadFile(temp / "Game.desktop");
    EXPECT_NE(launcher.find("Exec=\"" + temp.path().string() + "/a\\\\$b/run.sh\"\n"),
              std::string::npos)
        << launcher;
    EXPECT_EQ(launcher.find("wine"), std::string::npos);
}

TEST(ShellExecute, StartsInTheWorkingFolderWithoutWaiting) {
    TempDir temp;
    // The script sleeps 0.3 s and then writes its working folder into the file named by its first
    // argument. The call returning in under 300 ms shows that it did not wait.
    WriteScript(temp / "game" / "Play.exe", "sleep 0.3; pwd > \"$1\"");
    std::string file = WindowsPathFromHost(temp / "game" / "Play.exe");
    std::string marker = (temp / "marker").string();

    auto start = std::chrono::steady_clock::now();
    HINSTANCE result = ShellExecuteA(nullptr, "open", file.c_str(), marker.c_str(),
                                     WindowsPathFromHost(temp / "game").c_str(), SW_SHOW);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    // Results above 32 mean success in ShellExecute's convention.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(result), 32);
    ASSERT_TRUE(vael::test::WaitForFinishedLine(temp / "marker"));
    EXPECT_EQ(ReadFile(temp / "marker"), (temp / "game").string() + "\n");
}

TEST(ShellExecute, AMissingFileIsReported) {
    // A missing file gives 2, the file-not-found code.
    HINSTANCE result = ShellExecuteA(nullptr, "runas", "C:\\nothing\\Play.exe", "", "", SW_SHOW);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), 2);
}

// Without Wine nothing on the system runs a Windows program.
TEST(ShellExecute, AWindowsProgramWithoutWineIsNotRunnable) {
    TempDir temp;
    WriteFile(temp / "Play.exe", "MZ\x90");
    std::string file = WindowsPathFromHost(temp / "Play.exe");
    HINSTANCE result = ShellExecuteA(nullptr, "runas", file.c_str(), "", "", SW_SHOW);
    // 31 is ShellExecute's no-association code.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), 31);
}

// Addresses of other schemes could name a program or a launcher: they open nothing, and the
// browser takes only web and mail addresses.
TEST(ShellExecute, OnlyWebAndMailAddressesOpen) {
    TempDir temp;
    // Fake openers append each address they receive to "opened". PATH is narrowed to these fakes
    // so no real browser runs.
    WriteScript(temp / "bin" / "xdg-open", "echo \"$1\" >> \"" + (temp / "opened").string() + "\"");
    WriteScript(temp / "bin" / "x-www-browser",
                "echo \"$1\" >> \"" + (temp / "opened").string() + "\"");
    WriteScript(temp / "program.sh", "touch \"" + (temp / "ran").string() + "\"");
    std::string path = std::getenv("PATH");
    setenv("PATH", (temp / "bin").c_str(), 1);
    std::string program = (temp / "program.sh").string();
    // file (in any capitals), smb and javascript addresses are all refused with 31 before any
    // opener runs.
    for (const std::string& refused : std::vector<std::string>{
             "file://" + program, "FILE://" + program, "smb://host/share", "javascript:alert(1)"}) {
        HINSTANCE result =
            ShellExecuteA(nullptr, "open", refused.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), 31) << refused;
    }
    // Naming the browser as the program, with a local script as its argument, is refused too.
    HINSTANCE browser =
        ShellExecuteA(nullptr, "open", "iexplore.exe", program.c_str(), nullptr, SW_SHOW);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(browser), 31);

    // Scheme matching ignores case, so "HTTPS" opens.
    for (const char* address : {"HTTPS://example.com/a", "mailto:news@example.com"}) {
        HINSTANCE result = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_GT(reinterpret_cast<std::intptr_t>(result), 32) << address;
    }
    // The mailto address is opened last, so its line marks that both openers have finished.
    EXPECT_TRUE(vael::test::WaitUntil(
        [&] { return ReadFile(temp / "opened").ends_with("mailto:news@example.com\n"); }));
    // Restores the original PATH, which every later test relies on.
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(fs::exists(temp / "ran"));
    EXPECT_EQ(ReadFile(temp / "opened").find("program.sh"), std::string::npos);
}

TEST(DesktopFolder, FollowsTheUserDirsFile) {
    TempDir temp;
    // Works inside the test environment's HOME, where "$HOME" in user-dirs.dirs is expanded to
    // this path.
    const char* home = std::getenv("HOME");
    fs::create_directories(fs::path(home) / ".config");
    fs::create_directories(fs::path(home) / "Schreibtisch");
    WriteFile(fs::path(home) / ".config" / "user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    wchar_t path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE));
    // Both sides are canonicalised, so symlinks and trailing separators do not affect the
    // comparison.
    EXPECT_EQ(fs::canonical(HostPathFromWindowsW(path)),
              fs::canonical(fs::path(home) / "Schreibtisch"));
    // Removes the file so other tests see the default desktop folder.
    fs::remove(fs::path(home) / ".config" / "user-dirs.dirs");
}

}  // namespace
