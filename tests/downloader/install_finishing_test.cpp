/*
 * Tests how an installation is finished inside a Windows-compatibility prefix. Each test maps a
 * temporary folder as drive D: holding a fake client, then calls FinishInstallation,
 * CreateDesktopShortcut or OpenUrlInBrowser. It checks the results in the desktop launcher files,
 * in the prefix's registry, in marker files that the scripts write, and in opener scripts placed
 * on a replaced PATH. The fixture clears the drive links, the registry store and the desktop
 * before each test and resets the message box presenter after it, while tests that change PATH
 * restore it themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallFinishing.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "plat/drive_map.h"
#include "plat/message_box.h"
#include "plat/registry.h"
#include "plat/text.h"

using vael::test::ReadFile;
using vael::test::TempDir;
using vael::test::WriteFile;
namespace fs = std::filesystem;

namespace {

constexpr const char* kInstallDir = "D:\\Games\\Vael";

fs::path Desktop() {
    return fs::path(std::getenv("HOME")) / "Desktop";
}

// The newline before the key means the key must start a line, so "Path" never matches
// "X-Windows-Path". Adding key.size() + 2 skips that newline and the '='; for "\nPath=/g\n" the
// result is "/g". A last line without a newline runs to the end of the text, since npos - start is
// taken as the length.
std::string Line(const std::string& launcher, const std::string& key) {
    std::size_t start = launcher.find("\n" + key + "=");
    if (start == std::string::npos) {
        return "<missing " + key + ">";
    }
    start += key.size() + 2;
    return launcher.substr(start, launcher.find('\n', start) - start);
}

// The buffer holds 300 wide characters, or 600 bytes, which is the capacity passed in *size; on
// return *size holds the byte count the query reports. If the key is missing, the text is a marker
// string. If the query fails, type stays 0, so the result is "<not REG_SZ>".
std::wstring RegistryText(const wchar_t* name, plat::DWORD* size) {
    plat::HKEY key = nullptr;
    if (plat::RegOpenKeyExW(plat::HKEY_LOCAL_MACHINE, L"Software\\Halvorn\\ORVN", 0, plat::KEY_READ,
                            &key) != plat::ERROR_SUCCESS) {
        return L"<no key>";
    }
    wchar_t text[300] = {};
    *size = 600;
    plat::DWORD type = 0;
    plat::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<plat::BYTE*>(text), size);
    plat::RegCloseKey(key);
    return type == plat::REG_SZ ? text : L"<not REG_SZ>";
}

// Drive D: of a fresh prefix is a temporary folder holding the unpacked client, whose
// Play.exe is a script that writes the folder it runs in into a marker file.
class InstallFinishing : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path prefix = plat::PrefixFolder();
        // Both drive links are removed because ABareDriveIsTheDrivesRootFolder adds E:, and
        // create_directory_symlink below fails if a link is still there.
        fs::remove(prefix / "dosdevices" / "d:");
        fs::remove(prefix / "dosdevices" / "e:");
        fs::remove_all(prefix / "vael-hklm.reg");
        fs::remove_all(Desktop());
        fs::create_directory_symlink(m_driveD.path(), plat::PrefixFolder() / "dosdevices" / "d:");
        fs::create_directories(Desktop());
        fs::create_directories(Game() / "ORVN");
        // Play.exe is a shell script that writes its working directory into "marker", so the
        // marker shows the folder the game was started in.
        WriteFile(Game() / "Play.exe", "#!/bin/sh\npwd > marker\n");
        fs::permissions(Game() / "Play.exe", fs::perms::owner_all);
        WriteFile(Game() / "ORVN" / "Play.exe", "MZ classic");
    }
    void TearDown() override { plat::SetMessageBoxPresenter(nullptr); }

    fs::path Game() const { return m_driveD / "Games" / "Vael"; }

    TempDir m_driveD;
};

TEST_F(InstallFinishing, CreatesLaunchersRecordsTheInstallAndStartsTheGame) {
    FinishInstallation(nullptr, kInstallDir);

    std::string main = ReadFile(Desktop() / "Vael.desktop");
    // The desktop file escapes each backslash of the Windows path, so one backslash appears as
    // two.
    EXPECT_EQ(Line(main, "X-Windows-Target"), "D:\\\\Games\\\\Vael\\\\Play.exe");
    EXPECT_EQ(Line(main, "X-Windows-Path"), "D:\\\\Games\\\\Vael");
    EXPECT_EQ(Line(main, "Exec"), "\"" + (Game() / "Play.exe").string() + "\"");
    EXPECT_EQ(Line(main, "Path"), Game().string());
    std::string classic = ReadFile(Desktop() / "Orvane版.desktop");
    EXPECT_EQ(Line(classic, "X-Windows-Target"), "D:\\\\Games\\\\Vael\\\\ORVN\\\\Play.exe");
    EXPECT_EQ(Line(classic, "Path"), (Game() / "ORVN").string());
    // The classic launcher runs through the vael-start-game helper instead of running its Play.exe
    // directly.
    EXPECT_NE(Line(classic, "Exec").find("/vael-start-game\""), std::string::npos);

    plat::DWORD size = 0;
    EXPECT_EQ(RegistryText(L"Exec", &size), L"\"D:\\Games\\Vael\\ORVN\\Play.exe\"");
    // Both values are expected to take 520 bytes, more than their text needs, so the stored size
    // does not follow the string's length.
    EXPECT_EQ(size, 520u);
    EXPECT_EQ(RegistryText(L"Path", &size), L"D:\\Games\\Vael\\ORVN\\");
    EXPECT_EQ(size, 520u);

    // The game is started in the background, so the marker is read only after its line is
    // finished.
    vael::test::WaitForFinishedLine(Game() / "marker");
    EXPECT_EQ(ReadFile(Game() / "marker"), Game().string() + "\n");
}

TEST_F(InstallFinishing, ASecondInstallReplacesLaunchersAndKeepsOtherValues) {
    plat::HKEY key = nullptr;
    ASSERT_EQ(plat::RegCreateKeyW(plat::HKEY_LOCAL_MACHINE, L"Software\\Halvorn\\ORVN", &key),
              plat::ERROR_SUCCESS);
    plat::DWORD version = 3;
    plat::RegSetValueExW(key, L"Version", 0, plat::REG_DWORD,
                         reinterpret_cast<plat::BYTE*>(&version), 4);
    plat::RegCloseKey(key);
    WriteFile(Desktop() / "Vael.desktop", "stale");
    WriteFile(Desktop() / "Orvane版.desktop", "stale");

    // Running the install twice checks that replacing existing launchers and registry values does
    // not fail.
    FinishInstallation(nullptr, kInstallDir);
    FinishInstallation(nullptr, kInstallDir);

    EXPECT_EQ(Line(ReadFile(Desktop() / "Vael.desktop"), "Path"), Game().string());
    EXPECT_EQ(Line(ReadFile(Desktop() / "Orvane版.desktop"), "Path"), (Game() / "ORVN").string());
    // The key is opened in lower case, so this relies on registry key names matching without
    // regard to case.
    ASSERT_EQ(plat::RegOpenKeyExW(plat::HKEY_LOCAL_MACHINE, L"software\\halvorn\\orvn", 0,
                                  plat::KEY_READ, &key),
              plat::ERROR_SUCCESS);
    plat::DWORD read = 0;
    plat::DWORD size = 4;
    EXPECT_EQ(plat::RegQueryValueExW(key, L"Version", nullptr, nullptr,
                                     reinterpret_cast<plat::BYTE*>(&read), &size),
              plat::ERROR_SUCCESS);
    // The Version value written before both installs is still there, so installing only sets its
    // own values in the key.
    EXPECT_EQ(read, 3u);
    plat::RegCloseKey(key);
}

TEST_F(InstallFinishing, ABareDriveIsTheDrivesRootFolder) {
    fs::create_directory_symlink(m_driveD.path(), plat::PrefixFolder() / "dosdevices" / "e:");
    // A bare "E:" working folder becomes the drive's root, written as "E:\\" once escaped.
    CreateDesktopShortcut("E:\\Play.exe", "E:", L"\\Root.lnk");
    EXPECT_EQ(Line(ReadFile(Desktop() / "Root.desktop"), "X-Windows-Path"), "E:\\\\");
}

TEST_F(InstallFinishing, AnUnwritableRegistryIsReportedAndTheGameStillStarts) {
    // A folder in place of the registry store makes writing to the registry fail.
    fs::create_directories(plat::PrefixFolder() / "vael-hklm.reg");
    std::wstring shown;
    std::wstring caption = L"unset";
    plat::SetMessageBoxPresenter(
        [&](plat::HWND, const std::wstring& text, const std::wstring& title, plat::UINT type) {
            shown = text;
            caption = title;
            EXPECT_EQ(type, plat::MB_OK);
            return plat::IDOK;
        });

    FinishInstallation(nullptr, kInstallDir);

    EXPECT_EQ(shown, L"创建注册表失败!");
    EXPECT_EQ(caption, L"");
    vael::test::WaitForFinishedLine(Game() / "marker");
    EXPECT_FALSE(ReadFile(Game() / "marker").empty());
}

// A page may ask to open anything: paths through the drive map, other schemes and Windows
// programs start nothing, and only web and mail addresses reach the opener.
TEST_F(InstallFinishing, OnlyWebAndMailAddressesLeaveTheLauncher) {
    TempDir bin;
    for (const char* opener : {"xdg-open", "x-www-browser"}) {
        WriteFile(bin / opener,
                  "#!/bin/sh\necho \"$1\" >> \"" + (bin / "opened").string() + "\"\n");
        fs::permissions(bin / opener, fs::perms::owner_all);
    }
    std::string path = std::getenv("PATH");
    // With PATH holding only the fake openers, any address that is opened lands in "opened".
    setenv("PATH", bin.path().c_str(), 1);
    // The game's starter leaves a mark when it runs; the D: paths name both starters.
    WriteFile(Game() / "Play.exe", "#!/bin/sh\ntouch \"" + (bin / "ran").string() + "\"\n");
    std::wstring script = plat::Utf8ToWide((Game() / "Play.exe").string());
    for (const std::wstring& refused : std::vector<std::wstring>{
             L"z:" + script, L"Z:" + script, L"D:\\Games\\Vael\\Play.exe",
             L"d:/Games/Vael/Play.exe", L"D:\\Games\\Vael\\ORVN\\Play.exe", L"file://" + script}) {
        OpenUrlInBrowser(refused);
    }
    OpenUrlInBrowser(L"https://news.example.com/vael");

    vael::test::WaitForFinishedLine(bin / "opened");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(ReadFile(bin / "opened"), "https://news.example.com/vael\n");
    EXPECT_FALSE(fs::exists(bin / "ran"));
}

// No opener for the address: the system browser gets it as its parameter.
TEST_F(InstallFinishing, OpeningAnAddressFallsBackToTheBrowser) {
    TempDir bin;
    WriteFile(bin / "x-www-browser",
              "#!/bin/sh\necho \"$1\" > \"" + (bin / "opened").string() + "\"\n");
    fs::permissions(bin / "x-www-browser", fs::perms::owner_all);
    std::string path = std::getenv("PATH");
    setenv("PATH", bin.path().c_str(), 1);

    OpenUrlInBrowser(L"https://news.example.com/vael");

    // PATH is restored before waiting, since the opener has already been started by then.
    setenv("PATH", path.c_str(), 1);
    vael::test::WaitForFinishedLine(bin / "opened");
    EXPECT_EQ(ReadFile(bin / "opened"), "https://news.example.com/vael\n");
}

}  // namespace
