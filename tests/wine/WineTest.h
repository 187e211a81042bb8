// What the wine tests share: Wine reachable again, the Wine prefix the test run made once
// copied into the test's WINEPREFIX, the test game, and what it wrote.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vael::test {

// Lets the platform find Wine on PATH, as the tests' own main keeps it from doing.
void UseWine();

// Makes `to` a copy of the Wine prefix `from`: its large Windows folders, which Wine does not
// change, as hard links, everything else copied.
void CopyPrefix(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes WINEPREFIX a copy of the prefix the test run made.
void CopyPrefixTemplate();

// Ends the wineserver of WINEPREFIX with every program it runs, as `wineserver -k` does.
void EndWine();

// The folder holding the test game: Play.exe and ORVN/Play.exe.
std::filesystem::path TestGame();

// Puts the test game into the host folder `folder` and has it write its report to `report`.
void InstallTestGame(const std::filesystem::path& folder, const std::filesystem::path& report);

// The report's lines once it holds at least `count` of them; what it holds after `timeout`
// otherwise.
std::vector<std::string> ReportLines(const std::filesystem::path& report, std::size_t count,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Opens a desktop entry as the desktop does, through gio.
void OpenDesktopEntry(const std::filesystem::path& entry);

// Runs a shell command with the test's environment; true when it succeeded.
bool Shell(const std::string& command);

}  // namespace vael::test
