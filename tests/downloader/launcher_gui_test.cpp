// The launcher on an X server of the test's own with the gtk driver: xdotool clicks "download"
// on the real window and the whole job completes against nginx.
#include <gtest/gtest.h>

#include "plat/types.h"  // before GTK, whose TRUE and FALSE are macros

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "DUIRichEdit.h"
#include "HttpServers.h"
#include "IERealWnd.h"
#include "OnScreen.h"
#include "Startup.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "ZipWriter.h"
#include "plat/drive_map.h"
#include "plat/resources.h"
#include "plat/show_commands.h"
#include "plat/text.h"
#include "plat/window.h"
#include "xvfb_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(LauncherOnScreen, AClickOnDownloadInstallsTheGame) {
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    setenv("DM_DRIVER", "gtk", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    std::string name = vael::test::UniqueFileName("zip");
    vael::test::WriteFile(vael::test::ServedFolder() / name,
                          vael::test::BuildZip({{.name = "Play.exe", .data = "MZ game"},
                                                {.name = "ORVN/Play.exe", .data = "MZ classic"}}));
    std::string configuration = "[Downloader]\r\nurlDownload=" + vael::test::NginxUrl("/" + name);
    plat::RegisterModuleResource(L"INI", 105, configuration.data(), configuration.size());

    Launcher launcher(nullptr);
    ASSERT_EQ(launcher.Start(), std::nullopt);
    plat::HWND window = launcher.MainWindow().m_hWnd;
    vael::test::Settle(500ms);
    plat::RECT rect{};
    plat::GetWindowRect(window, &rect);
    plat::RECT download = launcher.MainWindow().FindChildByName(L"download")->m_rcWindow;
    std::string at = std::to_string(rect.left + (download.left + download.right) / 2) + " " +
                     std::to_string(rect.top + (download.top + download.bottom) / 2);
    ASSERT_EQ(std::system(("xdotool mousemove " + at + " click 1").c_str()), 0);

    EXPECT_TRUE(vael::test::PumpUntil([&] { return !plat::IsWindow(window); }, 60s))
        << "the window ends after the job";
    EXPECT_EQ(launcher.ExitCode(), 0);
    fs::path installed =
        plat::PrefixFolder() / "drive_c" / "Program Files (x86)" / "Halvorn" / "Vael";
    EXPECT_EQ(vael::test::ReadFile(installed / "ORVN" / "Play.exe"), "MZ classic");
    EXPECT_FALSE(fs::exists(installed / name));
}

// "浏览..." opens the system's folder picker under its own title, at the nearest existing
// folder of the field's text; choosing at once puts that folder into the field.
TEST(LauncherOnScreen, TheFolderPickerOpensAtTheFieldsFolder) {
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    setenv("DM_DRIVER", "gtk", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    vael::test::TempDir driveD;
    fs::create_directories(driveD / "Games" / "Old");
    fs::path link = plat::PrefixFolder() / "dosdevices" / "d:";
    fs::remove(link);
    fs::create_directory_symlink(driveD.path(), link);

    Launcher launcher(nullptr);
    ASSERT_EQ(launcher.Start(), std::nullopt);
    plat::HWND window = launcher.MainWindow().m_hWnd;
    auto* field = static_cast<DM::DUIRichEdit*>(launcher.MainWindow().FindChildByName(L"savePath"));
    field->SetWindowText(L"D:\\Games\\New\\Vael");
    vael::test::Settle(500ms);
    plat::RECT rect{};
    plat::GetWindowRect(window, &rect);
    plat::RECT browse = launcher.MainWindow().FindChildByName(L"openFolder")->m_rcWindow;
    std::string at = std::to_string(rect.left + (browse.left + browse.right) / 2) + " " +
                     std::to_string(rect.top + (browse.top + browse.bottom) / 2);

    // The picker is modal: the user's side runs beside it. A picker under another title is
    // cancelled, so that the test ends.
    std::atomic<bool> pickerShown{false};
    std::thread user([&] {
        const std::string picker = "xdotool search --onlyvisible --name '^浏览文件夹$'";
        pickerShown = vael::test::WaitUntil(
            [&] { return std::system((picker + " >/dev/null 2>&1").c_str()) == 0; }, 20s);
        std::this_thread::sleep_for(500ms);
        std::string answer = pickerShown ? picker + " windowfocus --sync key Return"
                                         : "xdotool search --onlyvisible --name '.' "
                                           "windowfocus --sync key Escape";
        std::system((answer + " >/dev/null 2>&1").c_str());
    });
    ASSERT_EQ(std::system(("xdotool mousemove " + at + " click 1").c_str()), 0);
    bool chosen =
        vael::test::PumpUntil([&] { return field->GetWindowText() == L"D:\\Games"; }, 30s);
    user.join();
    EXPECT_TRUE(pickerShown) << "a window titled 浏览文件夹";
    EXPECT_TRUE(chosen) << "the field reads " << plat::WideToUtf8(field->GetWindowText());
    launcher.MainWindow().DestroyWindow();
    fs::remove(link);
}

// The minimise button under a window manager: the news popup leaves the screen with the window
// and comes back over its splash area when the window is restored.
TEST(LauncherOnScreen, TheNewsPopupGoesAndComesWithTheMinimisedWindow) {
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    ASSERT_TRUE(display.StartWindowManager()) << "openbox did not start";
    setenv("DM_DRIVER", "gtk", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    Launcher launcher(nullptr);
    ASSERT_EQ(launcher.Start(), std::nullopt);
    plat::HWND window = launcher.MainWindow().m_hWnd;
    auto* news = dynamic_cast<IERealWnd*>(launcher.MainWindow().FindChildByName(L"ieobj"));
    ASSERT_NE(news, nullptr);
    ASSERT_NE(news->GetIEWnd(), nullptr);
    plat::HWND popup = news->GetIEWnd()->m_hWnd;
    vael::test::Settle(500ms);
    plat::RECT shown{};
    plat::GetWindowRect(popup, &shown);
    auto onScreen = [] {
        return std::system("xdotool search --onlyvisible --name '^新闻页$' >/dev/null") == 0;
    };
    ASSERT_TRUE(onScreen());

    plat::SendMessageW(window, plat::WM_SYSCOMMAND, plat::SC_MINIMIZE, 0);
    ASSERT_TRUE(vael::test::PumpUntil([&] { return plat::IsIconic(window); }));
    vael::test::Settle(500ms);
    EXPECT_FALSE(onScreen());

    ASSERT_EQ(std::system("xdotool search --name '下载器' windowactivate"), 0);
    ASSERT_TRUE(vael::test::PumpUntil([&] { return !plat::IsIconic(window); }));
    vael::test::Settle(500ms);
    plat::RECT back{};
    plat::GetWindowRect(popup, &back);
    EXPECT_EQ(back.left, shown.left);
    EXPECT_EQ(back.top, shown.top);
    EXPECT_TRUE(onScreen());
    launcher.MainWindow().DestroyWindow();
}

}  // namespace
