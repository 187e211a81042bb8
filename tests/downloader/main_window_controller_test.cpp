// The main window's controller on the headless driver with a virtual clock: the checks of the
// download press in their order, the locked controls, the poll that takes one notification per
// 10 ms tick and shows the running command's progress, browsing and the folder memo.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DMApp.h"
#include "DUIButton.h"
#include "DUIProcessCtrl.h"
#include "DUIRichEdit.h"
#include "FolderMemo.h"
#include "IERealWnd.h"
#include "LauncherLib/LaunchClient.h"
#include "LauncherWindow.h"
#include "MainWnd.h"
#include "MessagePump.h"
#include "ScriptedCommand.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "plat/com_classes.h"
#include "plat/drive_map.h"
#include "plat/folder_picker.h"
#include "plat/headless.h"
#include "plat/show_commands.h"
#include "plat/text.h"
#include "plat/window.h"

using namespace DM;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUrl = "http://127.0.0.1:9/Vael_1.2.3.zip";

class MainWindowController : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::Use();
        plat::headless::StartVirtualClock();
        plat::headless::ClearMessageBoxes();
        // An earlier test's folder memo would otherwise replace the layout text that
        // BrowsingReplacesTheFieldUnlessCancelled expects in the field.
        fs::remove(plat::HostPathFromWindowsW(FolderMemoPath()));
        // create_directory_symlink fails when the link already exists, so a link left by an
        // interrupted run is removed first; afterwards every D: path the window resolves lands in
        // m_driveD, e.g. d:\games\Vael becomes m_driveD/games/Vael.
        fs::remove(DriveD());
        fs::create_directory_symlink(m_driveD.path(), DriveD());
        ASSERT_TRUE(LoadLauncherSkin(m_app));
    }
    void TearDown() override {
        // Several tests end the window themselves (close, a failed download, a missing
        // configuration), so it is destroyed only when it still exists.
        if (plat::IsWindow(m_window->m_hWnd)) {
            m_window->DMCWndBase::DestroyWindow();
        }
        plat::headless::StopVirtualClock();
        plat::SetFolderPickerPresenter(nullptr);
        // Only the link is removed, not the folder it points to; m_driveD deletes that folder when
        // the fixture is destroyed.
        fs::remove(DriveD());
    }
    static fs::path DriveD() { return plat::PrefixFolder() / "dosdevices" / "d:"; }

    // The window as the launcher opens it; the download command records its start and runs
    // until the client goes, so that only the test decides which records arrive.
    void Open(const std::string& url = kUrl) {
        m_window->Client().Init("", "");
        // The scripted command runs on a worker thread, so it reports its start through the atomic
        // m_downloadStarted, which ReportProgress and
        // AGoodFolderIsCompletedRememberedAndLocksTheControls wait on.
        vael::test::RegisterScripted("httpurlgetbigfilecmd", [this](LauncherLib::CCommandBase& self,
                                                                    LauncherLib::ResultMapPtr) {
            m_downloadStarted = true;
            // Polling once a millisecond keeps the worker busy but lets it leave soon after
            // cancellation.
            while (!self.IsCancelled()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        ASSERT_NE(m_window->DM_CreateWindow(L"main"), nullptr);
        // The URL is set after the window exists but before WM_INITDIALOG and the download press;
        // Open("") leaves it empty, which leads to the configuration error.
        m_window->m_strDownloadUrl = url;
        // SendMessageW delivers WM_INITDIALOG synchronously; after it the field holds the layout's
        // text, or the remembered folder when a memo exists, as the browsing and memo tests check.
        plat::SendMessageW(m_window->m_hWnd, plat::WM_INITDIALOG, 0, 0);
        m_window->ShowWindow(plat::SW_SHOWNOACTIVATE);
        // Pumping runs whatever showing the window posted, so each test starts from a settled
        // window.
        vael::test::PumpMessages();
    }
    template <typename Widget>
    Widget& Find(const wchar_t* name) {
        DUIWindow* widget = m_window->FindChildByName(name);
        // A missing widget is reported by its name converted to UTF-8.
        EXPECT_NE(widget, nullptr) << plat::WideToUtf8(name);
        return *static_cast<Widget*>(widget);
    }
    DUIRichEdit& Field() { return Find<DUIRichEdit>(L"savePath"); }
    DUIProcessCtrl& Bar() { return Find<DUIProcessCtrl>(L"process"); }
    void Press(const wchar_t* name) {
        // The click is made as a command event named after the widget and handed straight to
        // HandleEvent; the pump then runs anything the handler posted, such as destroying the
        // window.
        DMEventCmdArgs click(m_window->FindChildByName(name));
        click.m_szNameFrom = name;
        m_window->HandleEvent(click);
        vael::test::PumpMessages();
    }
    // Each tick moves the virtual clock 10 ms and pumps, firing the controller's poll once, so
    // Tick(3) is three polls.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            plat::headless::AdvanceClock(10);
            vael::test::PumpMessages();
        }
    }
    // Texts of the message boxes shown since the last ClearMessageBoxes.
    std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const auto& box : plat::headless::MessageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // Progress values of the running download, as the worker reports them once it runs.
    LauncherLib::ResultMapPtr ReportProgress() {
        // The worker is waited for first, so the notification arrives while a download is actually
        // running.
        EXPECT_TRUE(vael::test::WaitUntil([&] { return m_downloadStarted.load(); }));
        // The map is shared with the controller: the test fills or clears it later and the
        // controller reads the current values on following ticks, e.g. percentage 42 set after
        // this call shows as 42 two ticks later.
        auto values = std::make_shared<LauncherLib::ResultMap>();
        auto command = std::make_shared<vael::test::ScriptedCommand>("1", "{}", nullptr);
        command->SetTag("DownloadBigFileBegin");
        m_window->Client().OnNotify(command, 0, values);
        return values;
    }

    // Members are destroyed in reverse order: the window goes first, then the app, and last the
    // folder behind D:.
    vael::test::TempDir m_driveD;
    DMApp m_app;
    DMSmartPtrT<CMainWnd> m_window = DMSmartPtrT<CMainWnd>::Adopt(new CMainWnd);
    // Atomic because the scripted command's worker thread sets it while the test thread reads it.
    std::atomic<bool> m_downloadStarted{false};
};

TEST_F(MainWindowController, TheFolderIsCheckedInOrderAndEachFailureLeavesTheWindowReady) {
    Open();
    // A file named blocked makes D:\blocked\Games impossible to create, which gives the
    // invalid-folder message.
    vael::test::WriteFile(m_driveD / "blocked", "a file where a folder should be");
    const struct {
        std::wstring field;
        std::wstring message;
    } cases[] = {
        {L"", L"请选择保存路径!"},
        {L"Q:\\Games", L"输入的盘符不存在，请重新输入！"},
        {L"games", L"输入的盘符不存在，请重新输入！"},
        {L"D:\\" + std::wstring(250, L'x'), L"安装路径太长，请选择较短的目录。"},
        {L"D:\\blocked\\Games", L"请使用合法的目录安装。"},
        {L"D:\\Spiele\\Größe", L"保存路径中含有不支持的字符，请选择其他目录。"},
    };
    for (const auto& c : cases) {
        // Cleared per case, so each comparison sees only the boxes raised by that one press.
        plat::headless::ClearMessageBoxes();
        Field().SetWindowText(c.field.c_str());
        Press(L"download");
        EXPECT_EQ(Messages(), std::vector<std::wstring>{c.message}) << plat::WideToUtf8(c.field);
        // Every box is owned by the main window and has an empty caption.
        for (const auto& box : plat::headless::MessageBoxes()) {
            EXPECT_EQ(box.owner, m_window->m_hWnd);
            EXPECT_EQ(box.caption, L"");
        }
        EXPECT_EQ(Field().GetWindowText(), c.field) << "the field keeps the user's text";
        EXPECT_TRUE(Find<DUIButton>(L"download").IsVisible());
        EXPECT_FALSE(Field().IsDisabled());
    }
    // No folder exists for the refused path, and the download never started for any case.
    EXPECT_FALSE(fs::exists(m_driveD / "Spiele")) << "nothing made for a refused folder";
    EXPECT_FALSE(m_downloadStarted);
}

// With no download URL the press shows the configuration error and then destroys the window
// instead of leaving it ready.
TEST_F(MainWindowController, AMissingConfigurationIsReportedAndEndsTheWindow) {
    Open("");
    Press(L"download");
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"读取配置错误!"});
    EXPECT_FALSE(plat::IsWindow(m_window->m_hWnd));
}

TEST_F(MainWindowController, AGoodFolderIsCompletedRememberedAndLocksTheControls) {
    Open();
    // Lower-case d:\games passes; \Vael is appended to make the install directory, which is
    // created through the D: link and written to the memo, while the field keeps the text as
    // typed.
    Field().SetWindowText(L"d:\\games");
    Press(L"download");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_window->Client().GetInstallDir(), "d:\\games\\Vael");
    EXPECT_TRUE(fs::is_directory(m_driveD / "games" / "Vael"));
    EXPECT_EQ(ReadFolderMemo(), "d:\\games\\Vael");
    EXPECT_EQ(Field().GetWindowText(), L"d:\\games") << "the field keeps the user's text";
    // While downloading, the download button is hidden and disabled, browsing and the field are
    // locked, and the bar starts at 0.
    EXPECT_FALSE(Find<DUIButton>(L"download").IsVisible());
    EXPECT_TRUE(Find<DUIButton>(L"download").IsDisabled());
    EXPECT_TRUE(Find<DUIButton>(L"openFolder").IsDisabled());
    EXPECT_TRUE(Field().IsDisabled());
    EXPECT_EQ(Bar().GetPos(), 0);
    EXPECT_TRUE(vael::test::WaitUntil([&] { return m_downloadStarted.load(); }));
}

TEST_F(MainWindowController, ThePollTakesOneRecordPerTickAndShowsProgressBetween) {
    Open();
    Field().SetWindowText(L"D:\\Games");
    Press(L"download");
    LauncherLib::ResultMapPtr values = ReportProgress();
    values->Set("percentage", "42");
    values->Set("speedKB", "512.0");
    // The first tick takes the Begin record and leaves the bar text empty; the second reads the
    // shared map and shows 42% at 512.0 kb/s.
    Tick();  // takes "DownloadBigFileBegin"
    EXPECT_EQ(Bar().GetText(), L"");
    Tick();
    EXPECT_EQ(Bar().GetPos(), 42);
    EXPECT_EQ(Bar().GetText(), L"下载中 进度:42% ,速度:512.0 kb/s");

    // PushNotify queues a record straight into the client, with no command behind it.
    m_window->Client().PushNotify({"UnzipPatchBegin", ""});
    values->Clear();
    values->Set("unzipTotalCount", "");
    values->Set("unzipCount", "");
    // The first tick takes UnzipPatchBegin, the second reads the empty counts, which leave the bar
    // at 42.
    Tick(2);
    EXPECT_EQ(Bar().GetPos(), 42) << "empty values leave the bar alone";
    values->Set("unzipTotalCount", "4");
    values->Set("unzipCount", "3");
    // 3 of 4 entries gives 3 * 100 / 4 = 75, on the bar and in its text.
    Tick();
    EXPECT_EQ(Bar().GetPos(), 75);
    EXPECT_EQ(Bar().GetText(), L"解压中:75%");

    // Record text is ANSI-encoded; the bar shows it converted back to wide text.
    m_window->Client().PushNotify({"UnzipPatchFail", plat::Utf8ToAnsi("解压失败：磁盘空间不足")});
    Tick(3);
    EXPECT_TRUE(plat::IsWindow(m_window->m_hWnd)) << "stays open, locked, without a message";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Bar().GetPos(), 75);
    EXPECT_EQ(Bar().GetText(), L"解压失败：磁盘空间不足");
}

TEST_F(MainWindowController, AFailedDownloadIsShownThenEndsTheWindow) {
    Open();
    // No press comes first: the poll handles a failure record even before a download was started,
    // showing its text in a box and then ending the window.
    m_window->Client().PushNotify(
        {"DownloadBigFileFail", plat::Utf8ToAnsi("Http error code: 404")});
    Tick();
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Http error code: 404"});
    EXPECT_FALSE(plat::IsWindow(m_window->m_hWnd));
}

TEST_F(MainWindowController, BrowsingReplacesTheFieldUnlessCancelled) {
    Open();
    std::wstring layoutText = Field().GetWindowText();
    EXPECT_EQ(layoutText, L"C:\\Program Files (x86)\\Halvorn\\Vael");
    // std::nullopt answers the picker as cancelled, which leaves the field unchanged.
    plat::headless::AnswerFolderPicker(std::nullopt);
    Press(L"openFolder");
    EXPECT_EQ(Field().GetWindowText(), layoutText);
    // A picked host folder under m_driveD is shown as its Windows path through the D: link, with
    // an upper-case drive letter.
    plat::headless::AnswerFolderPicker(m_driveD / "游戏");
    Press(L"openFolder");
    EXPECT_EQ(Field().GetWindowText(), L"D:\\游戏");
}

TEST_F(MainWindowController, TheRememberedFolderReplacesTheLayoutText) {
    // The memo is written in ANSI before Open, so initialisation reads it and replaces the layout
    // text.
    WriteFolderMemo(plat::Utf8ToAnsi("D:\\游戏\\Vael"));
    Open();
    EXPECT_EQ(Field().GetWindowText(), L"D:\\游戏\\Vael");
}

TEST_F(MainWindowController, CloseEndsTheWindowAndMinimiseIconifiesIt) {
    Open();
    Press(L"min");
    EXPECT_TRUE(plat::IsIconic(m_window->m_hWnd));
    Press(L"close");
    EXPECT_FALSE(plat::IsWindow(m_window->m_hWnd));
}

// The news page: the popup's web view is silent and shows the configured address; a page that
// asks for a new window gets none, and the address opens in the user's browser instead.
TEST_F(MainWindowController, TheNewsPageShowsTheAddressAndNewWindowsOpenInTheBrowser) {
    vael::test::TempDir bin;
    // A fake xdg-open placed first on PATH appends each address it is given to the file opened, so
    // the test can see what reached the browser.
    vael::test::WriteFile(bin / "xdg-open",
                          "#!/bin/sh\necho \"$1\" >> " + (bin / "opened").string() + "\n");
    // owner_all replaces the permissions with read, write and execute for the owner only, enough
    // to run the script.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string path = std::getenv("PATH");
    setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
    // OLE is initialised and IERealWnd registered before Open, so the layout's web view can be
    // created; m_strIEUrl is likewise set before the window exists.
    plat::OleInitialize(nullptr);
    m_app.Register(DMRegHelperT<IERealWnd>(), true);
    m_window->m_strIEUrl = "http://127.0.0.1:9/news/index.html";
    Open();
    std::vector<plat::headless::WebViewState*> views = plat::headless::WebViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0]->silent);
    ASSERT_FALSE(views[0]->navigations.empty());
    EXPECT_EQ(views[0]->navigations.back().url, L"http://127.0.0.1:9/news/index.html");

    views[0]->client->OnNewWindowRequested(L"https://example.com/forum", L"");
    // The script runs in another process, so the test waits for a complete line before reading the
    // file; PATH is restored only afterwards.
    EXPECT_TRUE(vael::test::WaitForFinishedLine(bin / "opened"));
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(vael::test::ReadFile(bin / "opened"), "https://example.com/forum\n");
    // A request nobody cancels opens in the view itself.
    EXPECT_EQ(views[0]->navigations.back().url, L"http://127.0.0.1:9/news/index.html")
        << "no window of the view's own";
    // The window, and the view in it, is destroyed here while OLE is still initialised; TearDown
    // then finds no window.
    m_window->DMCWndBase::DestroyWindow();
    plat::OleUninitialize();
}

}  // namespace
