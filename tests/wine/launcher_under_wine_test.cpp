// The whole launcher on the headless driver with Debian's Wine, against nginx and the fault
// server, installing the test game: small Windows programs that write the folder they run in
// and the install record they find in both registry views. The game runs where the launcher
// installed it and reads the record in the view of a 32-bit program; a wineserver already
// running keeps the record; the prefix the launcher makes is a Wine prefix before the download
// ends; without Wine the user is told, and once Wine is there the desktop entries start both
// games, which find the record.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpServers.h"
#include "InstallFinishing.h"
#include "Startup.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "WineTest.h"
#include "ZipWriter.h"
#include "plat/drive_map.h"
#include "plat/headless.h"
#include "plat/resources.h"
#include "plat/shell.h"
#include "plat/text.h"
#include "plat/window.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vael::test::ReadFile;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFolder = "C:\\Program Files (x86)\\Halvorn\\Vael";

fs::path InstallFolder() {
    return plat::PrefixFolder() / "drive_c" / "Program Files (x86)" / "Halvorn" / "Vael";
}

fs::path DesktopFolder() {
    wchar_t desktop[plat::MAX_PATH] = {};
    plat::SHGetSpecialFolderPathW(nullptr, desktop, plat::CSIDL_DESKTOP, plat::TRUE);
    return plat::HostPathFromWindowsW(desktop);
}

// What the edition writes when it starts in `folder` and finds the launcher's record.
std::vector<std::string> SeenWithTheRecord(const std::string& edition, const std::string& folder) {
    std::string classic = std::string(kFolder) + "\\ORVN\\";
    return {edition + ": folder " + folder,
            edition + ": 32-bit view Exec = \"" + classic + "Play.exe\" (type 1, 520 bytes)",
            edition + ": 32-bit view Path = " + classic + " (type 1, 520 bytes)",
            edition + ": 64-bit view: no key Software\\Halvorn\\ORVN"};
}

class LauncherUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::Use();
        plat::headless::ClearMessageBoxes();
        DesktopFolder();
        m_report = fs::path(std::getenv("HOME")) / "report.txt";
        setenv("VAEL_GAME_REPORT", plat::WindowsPathFromHostUtf8(m_report).c_str(), 1);
    }
    void TearDown() override { vael::test::EndWine(); }

    // Serves the client archive, both games and a data file, under a name of this test's own.
    std::string ServeClient() {
        std::string name = vael::test::UniqueFileName("zip");
        vael::test::WriteZip(
            vael::test::ServedFolder() / name,
            {{.name = "Play.exe",
              .data = ReadFile(vael::test::TestGame() / "Play.exe"),
              .deflate = true},
             {.name = "ORVN/Play.exe",
              .data = ReadFile(vael::test::TestGame() / "ORVN" / "Play.exe"),
              .deflate = true},
             {.name = "data/pack.pak", .data = vael::test::RandomBytes(1 << 20, 1)}});
        return name;
    }
    // Starts the launcher with `url` as its download address, presses "download" and serves
    // the window to its end; the launcher's exit code.
    int Install(const std::string& url) {
        std::string configuration = "[Downloader]\r\nurlDownload=" + url + "\r\n[IEUrl]\r\nurlIE=";
        plat::RegisterModuleResource(L"INI", 105, configuration.data(), configuration.size());
        Launcher launcher(nullptr);
        EXPECT_EQ(launcher.Start(), std::nullopt);
        m_window = launcher.MainWindow().m_hWnd;
        plat::RECT window{};
        plat::GetWindowRect(m_window, &window);
        plat::RECT button = launcher.MainWindow().FindChildByName(L"download")->m_rcWindow;
        plat::headless::Click(window.left + (button.left + button.right) / 2,
                              window.top + (button.top + button.bottom) / 2);
        return launcher.Run();
    }
    std::vector<std::string> Seen(std::size_t count) {
        return vael::test::ReportLines(m_report, count);
    }

    fs::path m_report;
    plat::HWND m_window = nullptr;
};

TEST_F(LauncherUnderWine, TheGameRunsInItsFolderAndReadsTheRecordOfA32BitProgram) {
    vael::test::UseWine();
    vael::test::CopyPrefixTemplate();

    EXPECT_EQ(Install(vael::test::NginxUrl("/" + ServeClient())), 0);

    EXPECT_EQ(Seen(4), SeenWithTheRecord("game", kFolder));
    EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

TEST_F(LauncherUnderWine, AWineserverAlreadyRunningKeepsTheRecord) {
    vael::test::UseWine();
    vael::test::CopyPrefixTemplate();
    ASSERT_TRUE(vael::test::Shell("wineserver -p"));

    WriteInstallRegistry(nullptr, kFolder);
    ASSERT_TRUE(vael::test::Shell("wineserver -k; wineserver -w"));
    vael::test::InstallTestGame(InstallFolder(), m_report);
    ASSERT_TRUE(vael::test::Shell("cd '" + InstallFolder().string() +
                                  "' && WINEDEBUG=-all wine Play.exe 2>/dev/null"));

    EXPECT_EQ(Seen(4), SeenWithTheRecord("game", kFolder));
}

// The download waits for the prefix's registry to appear, so the test fails when the prefix is
// made only after the download; and the game's first start after the finishing step is timed.
TEST_F(LauncherUnderWine, APrefixTheLauncherMakesIsReadyBeforeTheDownloadEnds) {
    vael::test::UseWine();
    std::string gate = vael::test::UniqueFileName("gate");
    std::atomic<bool> opened{false};
    std::jthread watcher([&](std::stop_token stop) {
        vael::test::WaitUntil(
            [&] {
                return stop.stop_requested() || fs::exists(plat::PrefixFolder() / "system.reg");
            },
            120s);
        if (!stop.stop_requested()) {
            opened = true;
            vael::test::WriteFile(vael::test::ServedFolder() / gate, "");
        }
    });

    EXPECT_EQ(Install(vael::test::FaultServerUrl("/wait/" + gate + "/" + ServeClient())), 0);
    Clock::time_point finished = Clock::now();
    watcher.request_stop();
    ASSERT_TRUE(opened) << "the prefix became a Wine prefix while the download waited";
    ASSERT_TRUE(vael::test::WaitUntil([&] { return !ReadFile(m_report).empty(); }, 30s));
    auto firstStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - finished);

    std::printf("the game's first start after the finishing step: %lld ms\n",
                static_cast<long long>(firstStart.count()));
    EXPECT_LT(firstStart, 2s);
    EXPECT_EQ(Seen(4), SeenWithTheRecord("game", kFolder));
}

TEST_F(LauncherUnderWine, WithoutWineTheUserIsToldAndTheDesktopEntriesStartTheGamesLater) {
    vael::test::CopyPrefixTemplate();

    EXPECT_EQ(Install(vael::test::NginxUrl("/" + ServeClient())), 0);

    std::vector<plat::headless::ShownMessageBox> boxes = plat::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"未找到 Wine，无法启动游戏。安装 Wine 后可从桌面快捷方式启动。");
    EXPECT_EQ(boxes[0].caption, L"");
    EXPECT_EQ(boxes[0].owner, m_window);
    EXPECT_FALSE(plat::IsWindow(m_window));
    fs::path store = plat::PrefixFolder() / "vael-hklm.reg";
    EXPECT_NE(ReadFile(store).find("\"Path\"=hex(1):43,00,3a,00,5c,00"), std::string::npos)
        << "the record waits in the store";
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(fs::exists(m_report)) << "nothing ran the game";

    vael::test::UseWine();
    vael::test::OpenDesktopEntry(DesktopFolder() / "Vael.desktop");
    EXPECT_EQ(Seen(4), SeenWithTheRecord("game", kFolder));
    vael::test::OpenDesktopEntry(DesktopFolder() / "Orvane版.desktop");
    std::vector<std::string> seen = Seen(8);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 4, seen.end()),
              SeenWithTheRecord("classic", std::string(kFolder) + "\\ORVN"));
    EXPECT_FALSE(fs::exists(store)) << "Wine's registry took the record";
}

}  // namespace
