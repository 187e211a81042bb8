// The installation's finishing step under Debian's Wine, on the headless driver: the time from
// the moment the launcher's main window takes "DownloadBigFileOK" to the test game's first line
// of output. Fresh: a prefix just made the way the launcher makes one, its wineserver ended, as
// after a download. Warm: a prefix whose wineserver is up. Prints every run, then the medians:
//   finish_fresh_ms=X finish_warm_ms=Y
//   vael_finish_under_wine [RUNS]   (default 5; the user's folders go to a temporary folder)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DMApp.h"
#include "LauncherSkin.h"
#include "MainWnd.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "WineTest.h"
#include "plat/drive_map.h"
#include "plat/headless.h"
#include "plat/show_commands.h"
#include "plat/text.h"
#include "plat/window.h"
#include "plat/wine_prefix.h"
#include "shell/wine.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr const char* kFolder = "C:\\Program Files (x86)\\Halvorn\\Vael";

void UseHome(const fs::path& home) {
    fs::create_directories(home / "tmp");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("TMPDIR", (home / "tmp").c_str(), 1);
}

void UsePrefix(const fs::path& prefix) {
    setenv("WINEPREFIX", prefix.c_str(), 1);
}

// One finishing step in the prefix of WINEPREFIX: milliseconds from "DownloadBigFileOK" to the
// game's first line; nothing when the game did not report the install record.
std::optional<double> FinishOnce(const fs::path& report) {
    fs::path install =
        plat::PrefixFolder() / "drive_c" / "Program Files (x86)" / "Halvorn" / "Vael";
    fs::remove(report);
    vael::test::InstallTestGame(install, report);
    auto window = DM::DMSmartPtrT<CMainWnd>::Adopt(new CMainWnd);
    window->Client().Init("", "");
    window->DM_CreateWindow(L"main");
    plat::SendMessageW(window->m_hWnd, plat::WM_INITDIALOG, 0, 0);
    window->ShowWindow(plat::SW_SHOWNOACTIVATE);
    vael::test::PumpMessages();
    window->Client().SetInstallDir(kFolder);

    Clock::time_point start = Clock::now();
    window->Client().PushNotify({"DownloadBigFileOK", ""});
    vael::test::PumpUntil([&] { return !plat::IsWindow(window->m_hWnd); }, 60s);
    while (vael::test::ReadFile(report).empty() && Clock::now() - start < 60s) {
        std::this_thread::sleep_for(1ms);
    }
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::vector<std::string> seen = vael::test::ReportLines(report, 4);
    if (seen.size() < 2 || seen[1].find("(type 1, 520 bytes)") == std::string::npos) {
        return std::nullopt;
    }
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    vael::test::TempDir work;
    UseHome(work / "home");
    plat::headless::Use();
    DM::DMApp app;
    if (!LoadLauncherSkin(app)) {
        std::fprintf(stderr, "the skin archive did not load\n");
        return 1;
    }
    fs::path report = work / "report.txt";

    // The prefix as the launcher makes it while a download runs.
    UsePrefix(work / "made");
    plat::PrepareWinePrefix();
    if (!plat::wine::WaitForPrefix(std::chrono::minutes(5))) {
        std::fprintf(stderr, "Wine did not make the prefix (is it installed?)\n");
        return 1;
    }
    std::vector<double> fresh;
    std::vector<double> warm;
    for (int run = 0; run < runs; ++run) {
        UsePrefix(work / "fresh");
        vael::test::CopyPrefix(work / "made", work / "fresh");
        std::optional<double> elapsed = FinishOnce(report);
        vael::test::EndWine();
        if (!elapsed) {
            std::fprintf(stderr, "the game did not find the install record\n");
            return 1;
        }
        std::printf("fresh run %d: %.0f ms\n", run + 1, *elapsed);
        fresh.push_back(*elapsed);
    }
    UsePrefix(work / "warm");
    vael::test::CopyPrefix(work / "made", work / "warm");
    vael::test::Shell("wineserver -p");
    FinishOnce(report);
    for (int run = 0; run < runs; ++run) {
        std::optional<double> elapsed = FinishOnce(report);
        if (!elapsed) {
            std::fprintf(stderr, "the game did not find the install record\n");
            return 1;
        }
        std::printf("warm run %d: %.0f ms\n", run + 1, *elapsed);
        warm.push_back(*elapsed);
    }
    vael::test::EndWine();
    std::printf("finish_fresh_ms=%.0f finish_warm_ms=%.0f\n", Median(fresh), Median(warm));
    return 0;
}
