// The web widget and the news popup with the gtk driver on an X server of the test's own, over
// pages that nginx serves on loopback: loading, titles, new windows, silent mode, scripts,
// window.external, the refresh key, the popup over the splash area, a page that cannot load,
// WebKit's processes ending with the program, and a page host that ends.
#include <gtest/gtest.h>

#include "plat/types.h"

#include <arpa/inet.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Common/ActiveX/DUIIE.h"
#include "DMApp.h"
#include "DMHWnd.h"
#include "HttpServers.h"
#include "IERealWnd.h"
#include "LauncherWindow.h"
#include "MainWnd.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "plat/com_classes.h"
#include "plat/show_commands.h"
#include "plat/text.h"
#include "plat/window.h"
#include "xvfb_display.h"

using namespace DM;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Records what reaches the handler; new windows are cancelled, as the launcher does.
class Handler : public IDMWebEvent {
public:
    // Every title the page reports is appended in arrival order, so HasTitle finds any title seen
    // so far and not only the latest one; a page that changes its title twice adds two entries.
    HRESULT TitleChange(DUIWND, const wchar_t* text) override {
        titles.push_back(text);
        return plat::S_OK;
    }
    // Each finished load adds its address, repeat loads of one address included. Completions
    // relies on this to count reloads.
    HRESULT DocumentComplete(DUIWND, plat::IDispatch*, const wchar_t* url) override {
        completed.push_back(url);
        return plat::S_OK;
    }
    // Only the failing address is recorded, and the VARIANT_BOOL pointer is left alone. The
    // page-host test expects the page's own address here once its host process is killed.
    HRESULT NavigateError(DUIWND, plat::IDispatch*, const wchar_t* url, const wchar_t*, int,
                          plat::VARIANT_BOOL*) override {
        failed.push_back(url);
        return plat::S_OK;
    }
    // Setting *cancel to VARIANT_TRUE, after a null check, tells the widget not to open a window
    // of its own. The link test then checks that the number of shown top-levels stays the same.
    HRESULT NewWindow3(DUIWND, plat::IDispatch**, plat::VARIANT_BOOL* cancel, DWORD, const wchar_t*,
                       const wchar_t* url) override {
        newWindows.push_back(url);
        if (cancel) {
            *cancel = plat::VARIANT_TRUE;
        }
        return plat::S_OK;
    }
    // Only the first name is recorded, and it maps to id 1 when count is non-zero. ExternalInvoke
    // ignores the id, so any method name on window.external gets an answer;
    // window.external.Ping('x') adds "Ping" here.
    HRESULT ExternalGetIDsOfNames(DUIWND, plat::REFIID, const wchar_t** names, UINT count,
                                  plat::LCID, plat::DISPID* ids) override {
        if (count) {
            external.push_back(names[0]);
            ids[0] = 1;
        }
        return plat::S_OK;
    }
    // DISPPARAMS keeps arguments last-first, so reading rgvarg from cArgs - 1 down to 0 records
    // them in call order: Ping('x') adds "x" after "Ping". Each argument is read as bstrVal, so
    // the pages here pass only strings, and every call answers "pong".
    HRESULT ExternalInvoke(DUIWND, plat::DISPID, plat::REFIID, plat::LCID, plat::WORD,
                           plat::DISPPARAMS* parameters, plat::VARIANT* result, plat::EXCEPINFO*,
                           UINT*) override {
        for (UINT i = 0; i < parameters->cArgs; ++i) {
            external.push_back(parameters->rgvarg[parameters->cArgs - 1 - i].bstrVal);
        }
        *result = plat::TextVariant(L"pong");
        return plat::S_OK;
    }

    bool HasTitle(const std::wstring& title) const {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // A count rather than a yes or no, so a caller can take it before a load and wait for it to
    // rise even when the same address has completed before.
    std::size_t Completions(const std::wstring& url) const {
        return std::count(completed.begin(), completed.end(), url);
    }

    // Each list keeps arrival order and duplicates; the tests read back(), counts, or whole lists.
    std::vector<std::wstring> titles;
    std::vector<std::wstring> completed;
    std::vector<std::wstring> failed;
    std::vector<std::wstring> newWindows;
    std::vector<std::wstring> external;
};

std::wstring Wide(const std::string& text) {
    return plat::Utf8ToWide(text);
}

// A page of nginx's folder under a name of this test's own; its address.
std::string ServePage(const std::string& name, const std::string& html) {
    // UniqueFileName gives each call its own name, so pages of different tests share the served
    // folder without overwriting each other. The returned name is relative to that folder, and
    // NginxUrl("/" + file) turns it into the address.
    std::string file = vael::test::UniqueFileName(name + ".html");
    // The temporary stream is flushed and closed at the end of this statement, so the page is
    // complete on disk before any request for it.
    std::ofstream(vael::test::ServedFolder() / file) << html;
    return file;
}

class WebOnScreen : public ::testing::Test {
protected:
    // The display is checked first, because nothing below can show without X. The environment
    // variables are set before the app is created, so whatever it starts reads them. IERealWnd is
    // registered so that the "main" layout's "ieobj" element can be built for the news popup
    // tests.
    void SetUp() override {
        ASSERT_TRUE(display.Running()) << "Xvfb did not start";
        setenv("DM_DRIVER", "gtk", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
        plat::OleInitialize(nullptr);
        app = std::make_unique<DMApp>();
        ASSERT_TRUE(LoadLauncherSkin(*app));
        app->Register(DMRegHelperT<IERealWnd>(), true);
    }
    // TearDown undoes SetUp in reverse: the host window goes before the app it belongs to, and OLE
    // is uninitialised last. The IsWindow check covers tests that destroyed the window themselves.
    void TearDown() override {
        if (host && host->IsWindow()) {
            host->DestroyWindow();
        }
        host.Release();
        app.reset();
        plat::OleUninitialize();
    }

    // The web widget in a popup of its own at 100, 100, 400 × 300, not shown yet.
    DUIIE* CreateWebWindow() {
        // Assigning a new host releases any earlier one held by the fixture.
        host = DMSmartPtrT<DMHWnd>::Adopt(new DMHWnd);
        HWND window = host->DM_CreateWindow(L"dui_ie");
        if (!window) {
            return nullptr;
        }
        // The xdotool screen coordinates in the tests assume this 400 × 300 window at 100, 100: a
        // click at 250, 250 lands 150, 150 into the page.
        plat::SetWindowPos(window, nullptr, 100, 100, 400, 300, plat::SWP_NOZORDER);
        // dynamic_cast yields null when IeWnd is missing or is not a DUIIE, and the caller then
        // gets null as well.
        auto* web = dynamic_cast<DUIIE*>(host->FindChildByName(L"IeWnd"));
        if (web) {
            web->SetEvtHandler(&handler);
        }
        return web;
    }
    DUIIE* OpenWebWindow() {
        DUIIE* web = CreateWebWindow();
        if (web) {
            // Showing the window and settling for 300 ms gives it a first picture, which WebKit
            // waits for before it loads anything.
            host->ShowWindow(plat::SW_SHOW);
            Settle(300ms);
        }
        return web;
    }
    // The shown web widget with nginx's `file` loaded; null when either fails.
    DUIIE* OpenPage(const std::string& file) {
        DUIIE* web = OpenWebWindow();
        // Load is not reached when the window could not be made.
        return web && Load(web, file) ? web : nullptr;
    }

    // Dispatches messages as the thread's loop does, until `done` holds; false after 10 s.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // The thread's loop is looked up on every pass; when there is none, messages are
            // dispatched without pretranslation. A true result from PreTranslateMessage keeps a
            // message from normal dispatch.
            DMMsgLoop* loop = app->GetMsgLoopTool().GetMessageLoop(plat::GetCurrentThreadId());
            vael::test::PumpMessages(
                [loop](plat::MSG& message) { return loop && loop->PreTranslateMessage(&message); });
            // done is checked only after a pump, so even a condition that already holds lets
            // pending messages through once.
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    void Settle(std::chrono::milliseconds time) {
        auto until = std::chrono::steady_clock::now() + time;
        // Settle reuses PumpUntil with a time condition, so messages keep flowing while it waits;
        // the 10 s default limit also caps its length.
        PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
    }
    // The page asked for has completed; a new widget's blank page completes first.
    bool Load(DUIIE* web, const std::string& file) {
        std::wstring url = Wide(vael::test::NginxUrl("/" + file));
        // The count is taken before opening. A second load of an address that already completed,
        // such as the asking page loaded once per case, therefore waits for a fresh completion
        // instead of returning at once.
        std::size_t before = handler.Completions(url);
        web->OpenUrl(url.c_str());
        return PumpUntil([&] { return handler.Completions(url) > before; });
    }

    // Members are destroyed in reverse order, so the X display outlives the app, the host and the
    // launcher.
    plat::test::XvfbDisplay display;
    std::unique_ptr<DMApp> app;
    DMSmartPtrT<DMHWnd> host;
    Handler handler;
    DMSmartPtrT<CMainWnd> launcher;  // the launcher's own handler, where a test uses it
};

TEST_F(WebOnScreen, PageLoadsAndItsTitleReachesTheHandler) {
    std::string file = ServePage("title",
                                 "<html><head><title>Vael news</title></head>"
                                 "<body>hello</body></html>");
    DUIIE* web = OpenPage(file);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return handler.HasTitle(L"Vael news"); }));
    // This is the latest completion: the widget's blank first page completed earlier under another
    // address.
    EXPECT_EQ(handler.completed.back(), Wide(vael::test::NginxUrl("/" + file)));
    EXPECT_GE(vael::test::NginxRequestsFor(file).size(), 1u);
}

// WebKit starts only once the window has shown its first picture: a page asked for earlier is
// kept until then.
TEST_F(WebOnScreen, APageAskedForBeforeTheWindowShowsLoadsAfterItsFirstPicture) {
    std::string file = ServePage("early", "<html><body>early</body></html>");
    DUIIE* web = CreateWebWindow();
    ASSERT_NE(web, nullptr);
    web->OpenUrl(Wide(vael::test::NginxUrl("/" + file)).c_str());
    // Half a second of pumping while the window is hidden: nginx must have logged no request, and
    // the handler must have seen no completion.
    Settle(500ms);
    EXPECT_TRUE(vael::test::NginxRequestsFor(file).empty());
    EXPECT_TRUE(handler.completed.empty());

    host->ShowWindow(plat::SW_SHOW);
    std::wstring url = Wide(vael::test::NginxUrl("/" + file));
    EXPECT_TRUE(PumpUntil([&] { return handler.Completions(url) > 0; }));
}

// The number of GTK's top-level windows that show.
int ShownTopLevels() {
    int shown = 0;
    // The list is newly allocated and freed below, but the windows in it are not owned. Only
    // visible windows are counted, so hidden popups do not add to the number.
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
        shown += gtk_widget_get_visible(GTK_WIDGET(at->data)) ? 1 : 0;
    }
    g_list_free(windows);
    return shown;
}

TEST_F(WebOnScreen, ALinkForANewWindowReachesTheHandlerAndOpensNoWindow) {
    // The link fills the whole 400 × 300 page, and its relative href resolves against the page to
    // /popup.html.
    std::string file =
        ServePage("link",
                  "<html><body style='margin:0'><a id='go' href='popup.html' target='_blank' "
                  "style='display:block;width:400px;height:300px;font-size:60px'>open</a>"
                  "</body></html>");
    DUIIE* web = OpenPage(file);
    ASSERT_NE(web, nullptr);
    int windows = ShownTopLevels();

    // Screen point 250, 250 falls inside the window at 100, 100, and so inside the link.
    ASSERT_EQ(std::system("xdotool mousemove 250 250 click 1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !handler.newWindows.empty(); }));
    EXPECT_EQ(handler.newWindows.back(), Wide(vael::test::NginxUrl("/popup.html")));
    // The pause gives any window that is about to appear time to show before the count.
    Settle(500ms);
    EXPECT_EQ(ShownTopLevels(), windows) << "no second window";
    wchar_t url[256] = {};
    // The address is still the original page's, since the new window was cancelled and nothing
    // navigated in place.
    web->GetUrl(url, 256);
    EXPECT_EQ(std::wstring(url), Wide(vael::test::NginxUrl("/" + file))) << "the page stays";
}

// With the launcher's own handler, a link for a new window that names a program through the
// drive map starts nothing, while a web address opens in the browser.
TEST_F(WebOnScreen, ANewsLinkToALocalProgramRunsNothing) {
    vael::test::TempDir temp;
    fs::create_directories(temp / "bin");
    // Both opener names get a script that appends its first argument to "opened". Whichever one
    // the launcher runs, each address it opens leaves exactly one line there.
    for (const char* opener : {"xdg-open", "x-www-browser"}) {
        vael::test::WriteFile(temp / "bin" / opener,
                              "#!/bin/sh\necho \"$1\" >> \"" + (temp / "opened").string() + "\"\n");
        fs::permissions(temp / "bin" / opener, fs::perms::owner_all);
    }
    // local.sh only touches "ran", so that file existing would mean the local link ran a program.
    vael::test::WriteFile(temp / "local.sh",
                          "#!/bin/sh\ntouch \"" + (temp / "ran").string() + "\"\n");
    fs::permissions(temp / "local.sh", fs::perms::owner_all);
    std::string path = std::getenv("PATH");
    // The temporary bin folder goes first on PATH, so the fake openers are found before any real
    // ones; the old PATH is restored after the clicks.
    setenv("PATH", (temp.path().string() + "/bin:" + path).c_str(), 1);
    std::string webAddress = vael::test::NginxUrl("/forum.html");
    // Each link is 150 px tall from the top of the page. In screen terms the local one covers rows
    // 100 to 250 and the web one 250 to 400, which is where the clicks at y 175 and y 325 land.
    std::string file = ServePage("local",
                                 "<html><body style='margin:0;font-size:40px'>"
                                 "<a href='z:" +
                                     (temp / "local.sh").string() +
                                     "' target='_blank' "
                                     "style='display:block;height:150px'>local</a>"
                                     "<a href='" +
                                     webAddress +
                                     "' target='_blank' style='display:block;height:150px'>web</a>"
                                     "</body></html>");
    DUIIE* web = OpenPage(file);
    ASSERT_NE(web, nullptr);
    launcher = DMSmartPtrT<CMainWnd>::Adopt(new CMainWnd);
    // The launcher's handler replaces Handler, so handler's lists stay empty in this test and the
    // results are read from files instead.
    web->SetEvtHandler(launcher.get());

    ASSERT_EQ(std::system("xdotool mousemove 250 175 click 1"), 0);
    Settle(500ms);
    ASSERT_EQ(std::system("xdotool mousemove 250 325 click 1"), 0);
    // Waiting for a trailing newline means waiting until the opener script has written a whole
    // line.
    bool opened = PumpUntil([&] { return vael::test::ReadFile(temp / "opened").ends_with("\n"); });
    Settle(300ms);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(opened);
    // Exactly the web address plus one newline means one opener ran, and only for the web link.
    EXPECT_EQ(vael::test::ReadFile(temp / "opened"), webAddress + "\n");
    EXPECT_FALSE(fs::exists(temp / "ran"));
}

// An alert blocks the page's script until it is answered; in silent mode it is answered at once
// without showing, so the script goes on.
TEST_F(WebOnScreen, SilentPagesScriptsAndWindowExternal) {
    // missingFunction() throws and ends the head script after join is defined. The body script is
    // a separate block, so it still runs the alert, sets the title and calls
    // window.external.Ping('x').
    std::string file = ServePage("script",
                                 "<html><head><title>start</title><script>"
                                 "function join(a, b) { return a + '+' + b; }"
                                 "missingFunction();"
                                 "</script></head><body><script>"
                                 "alert('boom'); document.title = 'after-alert';"
                                 "window.external.Ping('x');"
                                 "</script></body></html>");
    DUIIE* web = OpenWebWindow();
    ASSERT_NE(web, nullptr);
    // The count is taken before loading, so an alert dialog that showed would raise it.
    int windows = ShownTopLevels();
    // Silent mode is set before the page loads, so the alert in the body is answered at once.
    EXPECT_EQ(web->SetSilent(true), plat::S_OK);
    ASSERT_TRUE(Load(web, file));
    EXPECT_TRUE(PumpUntil([&] { return handler.HasTitle(L"after-alert"); }));
    EXPECT_EQ(ShownTopLevels(), windows) << "no dialog";
    EXPECT_TRUE(PumpUntil([&] { return handler.external.size() >= 2; }));
    // Exactly two entries, "Ping" then "x", since GetIDsOfNames and Invoke each ran once.
    EXPECT_EQ(handler.external, (std::vector<std::wstring>{L"Ping", L"x"}));

    EXPECT_EQ(web->ExecScript(L"document.title = 'changed by host'"), plat::S_OK);
    EXPECT_TRUE(PumpUntil([&] { return handler.HasTitle(L"changed by host"); }));
    wchar_t result[64] = {};
    // The arguments go in order: join('left', 'right') returns "left+right", copied into the
    // 64-character buffer.
    EXPECT_EQ(web->CallScript(L"join", {L"left", L"right"}, result, 64), plat::S_OK);
    EXPECT_STREQ(result, L"left+right");
    EXPECT_TRUE(plat::FAILED(web->CallScript(L"noSuchFunction", {}, result, 64)));
}

// In silent mode a page that asks before it is left is left, by a link as by the refresh key. A
// page asks only once the user has done something on it: each case clicks on it first.
TEST_F(WebOnScreen, SilentModeLeavesAPageThatAsksBeforeItIsLeft) {
    // The window manager gives the keyboard to the window, which the refresh-key case needs.
    ASSERT_TRUE(display.StartWindowManager()) << "openbox did not start";
    std::string next = ServePage("left", "<html><body>left</body></html>");
    std::string asking = ServePage(
        "asking",
        "<html><body style='margin:0'><a href='" + next +
            "' style='display:block;height:100px'>leave</a><div style='height:200px'>stay</div>"
            "<script>window.addEventListener('beforeunload', function (event) {"
            "event.preventDefault(); event.returnValue = 'stay'; return 'stay'; });"
            "</script></body></html>");
    // Each case pairs an xdotool input with the page whose completion count must rise after it.
    struct Case {
        const char* name;
        const char* input;
        std::string leadsTo;
    } cases[] = {
        {"a link", "xdotool mousemove 250 150 click 1", next},
        {"the refresh key", "xdotool mousemove 250 300 click 1 sleep 0.3 key F5", asking},
    };
    DUIIE* web = OpenWebWindow();
    ASSERT_NE(web, nullptr);
    ASSERT_EQ(web->SetSilent(true), plat::S_OK);
    // Every case reloads the asking page first. The link covers page rows 0 to 100 (screen 100 to
    // 200), so y 150 hits it, while y 300 lands in the "stay" div before F5.
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(web, asking)) << c.name;
        std::wstring url = Wide(vael::test::NginxUrl("/" + c.leadsTo));
        // Taken after the case's own load of the asking page, so the refresh case counts only the
        // reload.
        std::size_t before = handler.Completions(url);
        ASSERT_EQ(std::system(c.input), 0);
        EXPECT_TRUE(PumpUntil([&] { return handler.Completions(url) > before; }, 5s)) << c.name;
    }
}

// The refresh key reaches the window under a window manager too, which gives the keyboard to
// the window while the pointer is over the page.
TEST_F(WebOnScreen, F5ReloadsThePage) {
    ASSERT_TRUE(display.StartWindowManager()) << "openbox did not start";
    std::string file = ServePage("reload", "<html><body>reload me</body></html>");
    DUIIE* web = OpenPage(file);
    ASSERT_NE(web, nullptr);
    // nginx writes its log line after the response, which the page may have finished before.
    ASSERT_TRUE(PumpUntil([&] { return vael::test::NginxRequestsFor(file).size() == 1; }));

    // The click gives the window the keyboard; F5 must then cause a second logged request for the
    // same file.
    ASSERT_EQ(std::system("xdotool mousemove 250 250 click 1 key F5"), 0);
    EXPECT_TRUE(PumpUntil([&] { return vael::test::NginxRequestsFor(file).size() == 2; }));
}

// Keys typed into the page reach it through the window, as the refresh key does.
TEST_F(WebOnScreen, TypedTextReachesThePage) {
    ASSERT_TRUE(display.StartWindowManager()) << "openbox did not start";
    std::string file = ServePage("typing",
                                 "<html><body style='margin:0'><input "
                                 "style='width:400px;height:300px;font-size:40px' "
                                 "oninput='document.title = this.value'></body></html>");
    DUIIE* web = OpenPage(file);
    ASSERT_NE(web, nullptr);

    // The input covers the page, so the click puts the caret in it. oninput copies the value into
    // the title, so the finished text shows up as the title "vael 1".
    ASSERT_EQ(std::system("xdotool mousemove 250 250 click 1 sleep 0.3 type 'vael 1'"), 0);
    EXPECT_TRUE(PumpUntil([&] { return handler.HasTitle(L"vael 1"); }));
}

// The screen's pixel as 0xRRGGBB.
unsigned ScreenPixel(GdkPixbuf* screen, int x, int y) {
    // The byte offset is y times the row stride plus x times the channel count. The first three
    // bytes are red, green and blue, and any alpha byte is ignored, so #ff0000 reads as 0xFF0000.
    // x and y must lie inside the picture.
    const guchar* at = gdk_pixbuf_get_pixels(screen) + y * gdk_pixbuf_get_rowstride(screen) +
                       x * gdk_pixbuf_get_n_channels(screen);
    return at[0] << 16 | at[1] << 8 | at[2];
}

// The whole screen; also written next to the test program, to be looked at.
GdkPixbuf* Screenshot(const char* name) {
    // The capture covers the whole root window. It is null when the capture fails, and then
    // nothing is saved. The caller frees it with g_object_unref.
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* screen = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                                   gdk_window_get_height(root));
    if (screen) {
        gdk_pixbuf_save(screen, name, "png", nullptr, nullptr);
    }
    return screen;
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    plat::GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The splash area of the layout "main", in the main window's client coordinates.
constexpr RECT kSplash{250, 120, 640, 343};

TEST_F(WebOnScreen, NewsPopupSitsOverTheSplashAreaAndFollowsTheMainWindow) {
    std::string file =
        ServePage("splash", "<html><body style='margin:0;background:#ff0000'></body></html>");
    host = DMSmartPtrT<DMHWnd>::Adopt(new DMHWnd);
    HWND window = host->DM_CreateWindow(L"main", 100, 100);
    ASSERT_NE(window, nullptr);
    host->ShowWindow(plat::SW_SHOW);
    auto* realWnd = dynamic_cast<IERealWnd*>(host->FindChildByName(L"ieobj"));
    ASSERT_NE(realWnd, nullptr);
    ASSERT_NE(realWnd->GetIEWnd(), nullptr);
    // The popup has its own HWND, apart from the main window, and the checks below follow that
    // HWND on screen.
    HWND popup = realWnd->GetIEWnd()->m_hWnd;
    auto* web = dynamic_cast<DUIIE*>(realWnd->GetIEWnd()->FindChildByName(L"IeWnd"));
    ASSERT_NE(web, nullptr);
    web->SetEvtHandler(&handler);
    ASSERT_TRUE(Load(web, file));
    Settle(500ms);

    // With the main window at 100, 100 this is 350, 220, 740, 443.
    RECT expected{100 + kSplash.left, 100 + kSplash.top, 100 + kSplash.right, 100 + kSplash.bottom};
    EXPECT_TRUE(SameRect(ScreenRect(popup), expected));
    GdkPixbuf* screen = Screenshot("news_popup_screen.png");
    ASSERT_NE(screen, nullptr);
    // Points 5 px inside opposite corners must show the page's red; the two checks after them
    // sample 5 px outside the left and right edges, which must not be red.
    EXPECT_EQ(ScreenPixel(screen, expected.left + 5, expected.top + 5), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(screen, expected.right - 5, expected.bottom - 5), 0xFF0000u);
    EXPECT_NE(ScreenPixel(screen, expected.left - 5, expected.top + 5), 0xFF0000u);
    EXPECT_NE(ScreenPixel(screen, expected.right + 5, expected.bottom - 5), 0xFF0000u);
    g_object_unref(screen);

    // SWP_NOSIZE makes this a move only. The popup has to follow it by itself.
    plat::SetWindowPos(window, nullptr, 300, 200, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    // With the main window at 300, 200 this is 550, 320, 940, 543.
    RECT moved{300 + kSplash.left, 200 + kSplash.top, 300 + kSplash.right, 200 + kSplash.bottom};
    EXPECT_TRUE(PumpUntil([&] { return SameRect(ScreenRect(popup), moved); }));
    Settle(500ms);
    screen = Screenshot("news_popup_moved.png");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScreenPixel(screen, moved.left + 5, moved.top + 5), 0xFF0000u);
    // The old sample point, 355, 225, now lies outside the popup, so red there would mean the old
    // picture was left behind.
    EXPECT_NE(ScreenPixel(screen, expected.left + 5, expected.top + 5), 0xFF0000u);
    g_object_unref(screen);

    int windows = ShownTopLevels();
    // Minimising the main window must hide the popup as well, so the count of shown top-levels
    // drops.
    host->ShowWindow(plat::SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return !plat::IsWindowVisible(popup); }));
    EXPECT_LT(ShownTopLevels(), windows);

    host->DestroyWindow();
    Settle(200ms);
    EXPECT_FALSE(plat::IsWindow(popup));
    // Once the host is destroyed, neither it nor its popup remains as a shown GTK top-level.
    EXPECT_EQ(ShownTopLevels(), 0);
}

// An address on loopback at which nothing listens.
std::wstring UnreachableUrl() {
    // Binding to port 0 on loopback lets the kernel choose a free port, and getsockname reads back
    // which one. After close, nothing listens on that port.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return L"http://127.0.0.1:" + std::to_wstring(ntohs(address.sin_port)) + L"/news.html";
}

// Offline, the splash area shows what the main window shows there without the news popup: the
// skin, and nothing of a page or of an error page. The popup stays, showing nothing.
TEST_F(WebOnScreen, ANewsPageThatCannotLoadLeavesTheSplashAreaToTheSkin) {
    ASSERT_TRUE(display.Start({"xcompmgr"})) << "xcompmgr did not start";
    host = DMSmartPtrT<DMHWnd>::Adopt(new DMHWnd);
    ASSERT_NE(host->DM_CreateWindow(L"main", 100, 100), nullptr);
    host->ShowWindow(plat::SW_SHOW);
    auto* realWnd = dynamic_cast<IERealWnd*>(host->FindChildByName(L"ieobj"));
    ASSERT_NE(realWnd, nullptr);
    ASSERT_NE(realWnd->GetIEWnd(), nullptr);
    HWND popup = realWnd->GetIEWnd()->m_hWnd;
    auto* web = dynamic_cast<DUIIE*>(realWnd->GetIEWnd()->FindChildByName(L"IeWnd"));
    ASSERT_NE(web, nullptr);
    web->SetEvtHandler(&handler);
    // The popup is hidden so that this first screenshot shows only the skin in the splash area;
    // SW_SHOWNA then shows it again without activating it.
    plat::ShowWindow(popup, plat::SW_HIDE);
    Settle(500ms);
    GdkPixbuf* skin = Screenshot("news_offline_skin.png");
    ASSERT_NE(skin, nullptr);

    plat::ShowWindow(popup, plat::SW_SHOWNA);
    std::wstring url = UnreachableUrl();
    web->OpenUrl(url.c_str());
    EXPECT_TRUE(PumpUntil([&] { return !handler.failed.empty(); }));
    Settle(500ms);
    GdkPixbuf* screen = Screenshot("news_offline.png");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(plat::IsWindowVisible(popup));
    RECT area{100 + kSplash.left, 100 + kSplash.top, 100 + kSplash.right, 100 + kSplash.bottom};
    int differing = 0;
    // A grid stepping 7 px, inset 2 px from the area's edges: 56 columns by 32 rows, 1792 samples,
    // each compared with the skin screenshot.
    for (int y = area.top + 2; y < area.bottom - 2; y += 7) {
        for (int x = area.left + 2; x < area.right - 2; x += 7) {
            differing += ScreenPixel(screen, x, y) != ScreenPixel(skin, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the splash area that are not the skin's";
    g_object_unref(screen);
    g_object_unref(skin);
}

// The processes whose parent is `parent`, and theirs.
std::vector<pid_t> Descendants(pid_t parent) {
    std::vector<pid_t> found;
    // The parents are kept on a stack, so the walk is depth-first. Each popped pid costs a full
    // scan of /proc.
    std::vector<pid_t> parents{parent};
    while (!parents.empty()) {
        pid_t of = parents.back();
        parents.pop_back();
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::string name = entry.path().filename();
            // Skips the /proc entries that are not process ids.
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The program name sits in parentheses and may itself hold spaces or ')', so fields
            // are read after the last ')': the state, then the parent pid. A process that ended
            // mid-scan yields an empty line and is skipped here.
            std::size_t close = line.rfind(')');
            if (close == std::string::npos) {
                continue;
            }
            char state = 0;
            int ppid = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == of) {
                found.push_back(std::stoi(name));
                // A child also becomes a parent to scan, so grandchildren are found too.
                parents.push_back(std::stoi(name));
            }
        }
    }
    return found;
}

// A missing stat file means the process is gone. The state letter sits two characters after the
// last ')', and 'Z' (a zombie) also counts as ended.
bool Running(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    std::size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

// A program that shows a page, destroys its window and ends: WebKit's processes end with it.
TEST(WebProcesses, EndWithTheProgram) {
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running());
    std::string file = ServePage("processes", "<html><body>bye</body></html>");
    int channel[2];
    // The child writes through the pipe: first the loaded flag, then one pid per helper. The
    // parent reads them in the same order.
    ASSERT_EQ(pipe(channel), 0);
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        close(channel[0]);
        setenv("DM_DRIVER", "gtk", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        plat::OleInitialize(nullptr);
        int loaded = 0;
        {
            DMApp app;
            Handler handler;
            if (LoadLauncherSkin(app)) {
                auto host = DMSmartPtrT<DMHWnd>::Adopt(new DMHWnd);
                host->DM_CreateWindow(L"dui_ie");
                plat::SetWindowPos(host->m_hWnd, nullptr, 0, 0, 200, 200, plat::SWP_NOZORDER);
                host->ShowWindow(plat::SW_SHOW);
                auto* web = dynamic_cast<DUIIE*>(host->FindChildByName(L"IeWnd"));
                if (web) {
                    web->SetEvtHandler(&handler);
                    web->OpenUrl(Wide(vael::test::NginxUrl("/" + file)).c_str());
                    // There is no fixture in this process, so it pumps by itself, with a 10 s
                    // limit.
                    auto deadline = std::chrono::steady_clock::now() + 10s;
                    while (handler.completed.empty() &&
                           std::chrono::steady_clock::now() < deadline) {
                        vael::test::PumpMessages();
                        std::this_thread::sleep_for(5ms);
                    }
                    loaded = handler.completed.empty() ? 0 : 1;
                }
                // Gathered while the window still exists, so WebKit's helpers are still running.
                std::vector<pid_t> helpers = Descendants(getpid());
                (void)!write(channel[1], &loaded, sizeof(loaded));
                for (pid_t helper : helpers) {
                    (void)!write(channel[1], &helper, sizeof(helper));
                }
                host->DestroyWindow();
            }
        }
        close(channel[1]);
        // _exit skips the atexit handlers and static destructors that the child inherited from the
        // test program.
        _exit(0);
    }
    // The parent must close its write end, or its read loop would never see end of file.
    close(channel[1]);
    int loaded = 0;
    // When the skin fails to load the child writes nothing, this read returns 0, and the test
    // fails here.
    ASSERT_EQ(read(channel[0], &loaded, sizeof(loaded)), static_cast<ssize_t>(sizeof(loaded)));
    EXPECT_EQ(loaded, 1);
    std::vector<pid_t> helpers;
    pid_t helper = 0;
    // Reads pids until end of file, which comes once the child has closed its end and exited.
    while (read(channel[0], &helper, sizeof(helper)) == static_cast<ssize_t>(sizeof(helper))) {
        helpers.push_back(helper);
    }
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(helpers.empty()) << "WebKit runs processes of its own";
    // Helpers may take a moment to end after their parent, so this waits up to 10 s for all of
    // them.
    bool ended = vael::test::WaitUntil(
        [&] { return std::none_of(helpers.begin(), helpers.end(), Running); }, 10s);
    EXPECT_TRUE(ended) << "a WebKit process outlived the program";
}

// The processes below `parent` whose program is `name`.
std::vector<pid_t> DescendantsNamed(pid_t parent, const std::string& name) {
    std::vector<pid_t> named;
    for (pid_t process : Descendants(parent)) {
        std::string program;
        // comm holds the program name, at most 15 characters; "vael-web-host" has 13, so it
        // matches whole. getline drops the line break.
        std::getline(std::ifstream("/proc/" + std::to_string(process) + "/comm"), program);
        if (program == name) {
            named.push_back(process);
        }
    }
    return named;
}

// A page host that ends (it crashed, or was killed) takes only the page with it, and only for a
// moment: the window stays; until a new host runs, calls on the page fail at once and the
// handler hears of the page as one that could not load; the new host shows the page again, and
// the refresh key reloads it there.
TEST_F(WebOnScreen, APageHostThatEndsTakesOnlyThePage) {
    ASSERT_TRUE(display.StartWindowManager()) << "openbox did not start";
    std::string file = ServePage("host-ends",
                                 "<html><head><script>function join(a, b) { return a + b; }"
                                 "</script></head><body>news</body></html>");
    std::wstring url = Wide(vael::test::NginxUrl("/" + file));
    // Requests already logged for the file are subtracted, so served() counts only the requests
    // made in this test.
    std::size_t earlier = vael::test::NginxRequestsFor(file).size();
    auto served = [&] { return vael::test::NginxRequestsFor(file).size() - earlier; };
    DUIIE* web = OpenPage(file);
    ASSERT_NE(web, nullptr);
    // Waits for nginx's log line, which can come after the page has finished.
    ASSERT_TRUE(PumpUntil([&] { return served() == 1; }));
    wchar_t result[16] = {};
    // The script works before the kill, so later failures come from the host ending.
    ASSERT_EQ(web->CallScript(L"join", {L"a", L"b"}, result, 16), plat::S_OK);

    std::vector<pid_t> hosts = DescendantsNamed(getpid(), "vael-web-host");
    ASSERT_EQ(hosts.size(), 1u);
    // SIGKILL gives the host no chance to clean up, as in a crash.
    kill(hosts[0], SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return !handler.failed.empty(); }));
    EXPECT_EQ(handler.failed.back(), url);
    // The three calls are timed together: each must fail at once rather than wait for a new host,
    // all within 1 s.
    auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(plat::FAILED(web->CallScript(L"join", {L"a", L"b"}, result, 16)));
    EXPECT_TRUE(plat::FAILED(web->Refresh()));
    wchar_t address[256] = {};
    EXPECT_TRUE(plat::FAILED(web->GetUrl(address, 256)));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_TRUE(host->IsWindow());

    // A second completion of the same address is the new host showing the page again, within 2 s.
    EXPECT_TRUE(PumpUntil([&] { return handler.Completions(url) == 2; }, 2s))
        << "the page again within 2 s";
    std::vector<pid_t> restarted = DescendantsNamed(getpid(), "vael-web-host");
    ASSERT_EQ(restarted.size(), 1u);
    // A different pid shows this is a new host, not the killed one surviving.
    EXPECT_NE(restarted[0], hosts[0]);
    EXPECT_EQ(web->CallScript(L"join", {L"c", L"d"}, result, 16), plat::S_OK);
    // join('c', 'd') returns "cd", so scripts run again in the new host.
    EXPECT_STREQ(result, L"cd");
    // The new host's load of the page is nginx's second request for it; F5 must then make the
    // third.
    ASSERT_TRUE(PumpUntil([&] { return served() == 2; }));
    ASSERT_EQ(std::system("xdotool mousemove 250 250 click 1 key F5"), 0);
    EXPECT_TRUE(PumpUntil([&] { return served() == 3; }, 2s))
        << "the refresh key reloads within 2 s";
}

}  // namespace
