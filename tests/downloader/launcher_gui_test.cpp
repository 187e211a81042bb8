// The launcher on an X server of the test's own with the gtk driver: xdotool clicks "download"
// on the real window and the whole job completes against nginx.
#include <gtest/gtest.h>

#include "plat/types.h"  // before GTK, whose TRUE and FALSE are macros

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DUIRichEdit.h"
#include "HttpServers.h"
#include "IERealWnd.h"
#include "OnScreen.h"
#include "Startup.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "ZipWriter.h"
#include "plat/drive_map.h"
#include "plat/message_box.h"
#include "plat/resources.h"
#include "plat/show_commands.h"
#include "plat/text.h"
#include "plat/window.h"
#include "xvfb_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using DM::DUIWindow;

namespace {

fs::path InstallFolder() {
    return plat::PrefixFolder() / "drive_c" / "Program Files (x86)" / "Halvorn" / "Vael";
}

// The launcher on the test's X server with the gtk driver, its download address naming the
// file `name` that nginx serves.
void UseGtkAndDownload(const std::string& name) {
    setenv("DM_DRIVER", "gtk", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // The resource keeps pointing at the text.
    static std::string configuration;
    configuration = "[Downloader]\r\nurlDownload=" + vael::test::NginxUrl("/" + name);
    plat::RegisterModuleResource(L"INI", 105, configuration.data(), configuration.size());
}

// Clicks "download" on the shown window the way a user does.
void ClickDownload(Launcher& launcher) {
    plat::HWND window = launcher.MainWindow().m_hWnd;
    vael::test::Settle(500ms);
    plat::RECT rect{};
    plat::GetWindowRect(window, &rect);
    plat::RECT download = launcher.MainWindow().FindChildByName(L"download")->m_rcWindow;
    std::string at = std::to_string(rect.left + (download.left + download.right) / 2) + " " +
                     std::to_string(rect.top + (download.top + download.bottom) / 2);
    ASSERT_EQ(std::system(("xdotool mousemove " + at + " click 1").c_str()), 0);
}

// The game's two programs, packed the way the archive kind of the test's parameter packs them.
std::string GameArchive(const std::string& kind) {
    if (kind == "made by zip") {
        vael::test::TempDir tree;
        vael::test::WriteFile(tree / "Play.exe", "MZ game");
        vael::test::WriteFile(tree / "ORVN" / "Play.exe", "MZ classic");
        std::string zip = "cd '" + tree.path().string() + "' && zip -q -r ../game.zip .";
        EXPECT_EQ(std::system(zip.c_str()), 0);
        std::string archive = vael::test::ReadFile(tree.path().parent_path() / "game.zip");
        fs::remove(tree.path().parent_path() / "game.zip");
        return archive;
    }
    bool handMade = kind == "unsigned data descriptors and padding";
    return vael::test::BuildZip({{.name = "Play.exe",
                                  .data = "MZ game",
                                  .deflate = handMade,
                                  .dataDescriptor = handMade,
                                  .unsignedDescriptor = handMade},
                                 {.name = "ORVN/", .paddingBefore = handMade ? 3u : 0u},
                                 {.name = "ORVN/Play.exe",
                                  .data = "MZ classic",
                                  .dataDescriptor = handMade,
                                  .unsignedDescriptor = handMade,
                                  .paddingBefore = handMade ? 1u : 0u}});
}

class LauncherInstalls : public ::testing::TestWithParam<const char*> {};

TEST_P(LauncherInstalls, AClickOnDownloadInstallsTheGame) {
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    std::string name = vael::test::UniqueFileName("zip");
    vael::test::WriteFile(vael::test::ServedFolder() / name, GameArchive(GetParam()));
    UseGtkAndDownload(name);

    Launcher launcher(nullptr);
    ASSERT_EQ(launcher.Start(), std::nullopt);
    // The test sees no Wine, so the finishing step says that the game cannot start; the box is
    // recorded here, as on screen it would wait for a press nobody makes.
    std::vector<std::wstring> told;
    plat::SetMessageBoxPresenter(
        [&](plat::HWND, const std::wstring& text, const std::wstring&, plat::UINT) {
            told.push_back(text);
            return plat::IDOK;
        });
    plat::HWND window = launcher.MainWindow().m_hWnd;
    ClickDownload(launcher);

    EXPECT_TRUE(vael::test::PumpUntil([&] { return !plat::IsWindow(window); }, 60s))
        << "the window ends after the job";
    EXPECT_EQ(launcher.ExitCode(), 0);
    EXPECT_EQ(vael::test::ReadFile(InstallFolder() / "Play.exe"), "MZ game");
    EXPECT_EQ(vael::test::ReadFile(InstallFolder() / "ORVN" / "Play.exe"), "MZ classic");
    EXPECT_FALSE(fs::exists(InstallFolder() / name));
    EXPECT_EQ(told, std::vector<std::wstring>{
                        L"未找到 Wine，无法启动游戏。安装 Wine 后可从桌面快捷方式启动。"});
    plat::SetMessageBoxPresenter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Archives, LauncherInstalls,
                         ::testing::Values("plain", "unsigned data descriptors and padding",
                                           "made by zip"),
                         [](const auto& info) {
                             std::string label = info.param;
                             std::replace(label.begin(), label.end(), ' ', '_');
                             return label;
                         });

// A folder of the test's own with a small tmpfs mounted on it while the object lives.
class SmallDisk {
public:
    SmallDisk(const fs::path& folder, const std::string& size) : m_folder(folder) {
        fs::create_directories(folder);
        std::string mount = "mount -t tmpfs -o size=" + size + " vael-small-disk '" +
                            folder.string() + "' 2>/dev/null";
        m_mounted = std::system(mount.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) {
            std::system(("umount '" + m_folder.string() + "'").c_str());
        }
    }
    bool Mounted() const { return m_mounted; }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

// A disk that holds the download but not the unpacked game: the window stays, locked, and its
// bar says the disk is full; the archive stays for the next start.
TEST(LauncherOnScreen, AFullDiskStopsTheUnpackingAndKeepsTheArchive) {
    SmallDisk disk(InstallFolder().parent_path(), "1m");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (mounting needs root and a system that lets "
                        "it): the full disk is not tried";
    }
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    std::string name = vael::test::UniqueFileName("zip");
    std::string world;
    for (int i = 0; world.size() < 4 * 1024 * 1024; ++i) {
        world += "vertex " + std::to_string(i % 1000) + " of the world\n";
    }
    vael::test::WriteFile(
        vael::test::ServedFolder() / name,
        vael::test::BuildZip({{.name = "Play.exe", .data = "MZ game"},
                              {.name = "data/world.pak", .data = world, .deflate = true}}));
    UseGtkAndDownload(name);

    Launcher launcher(nullptr);
    ASSERT_EQ(launcher.Start(), std::nullopt);
    ClickDownload(launcher);
    DUIWindow* bar = launcher.MainWindow().FindChildByName(L"process");
    ASSERT_NE(bar, nullptr);

    EXPECT_TRUE(
        vael::test::PumpUntil([&] { return bar->GetText() == L"解压失败：磁盘空间不足"; }, 60s))
        << "the bar shows " << plat::WideToUtf8(bar->GetText());
    vael::test::Settle(500ms);
    EXPECT_TRUE(plat::IsWindow(launcher.MainWindow().m_hWnd)) << "the window stays";
    EXPECT_FALSE(launcher.MainWindow().FindChildByName(L"download")->IsVisible());
    EXPECT_TRUE(fs::exists(InstallFolder() / name)) << "the archive stays for the next start";
    launcher.MainWindow().DestroyWindow();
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
