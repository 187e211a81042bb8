// The web widget on the headless driver: when the browser is made, what it is asked to load,
// the refresh key, the events that reach the handler and the host's answers to the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ActiveX/DUIIE.h"
#include "DMApp.h"
#include "DMHWnd.h"
#include "LayoutFolder.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "plat/com_classes.h"
#include "plat/headless.h"
#include "plat/keyboard.h"
#include "plat/show_commands.h"
#include "plat/web_browser.h"

using namespace DM;

namespace {

// Pairs of layout name and XML for WriteLayoutFolder. In the 400 by 300 window of "web", the
// position 10,20,-10,-30 places the browser at 10, 20, 390, 270. "blankweb" opens a blank page,
// which the refresh test relies on.
constexpr const char* kLayouts[][2] = {
    {"web",
     R"xml(<dm initsize="400,300"><root>
          <ie name="page" pos="10,20,-10,-30" url="http://news.test/index.html"/>
        </root></dm>)xml"},
    {"glassweb",
     R"xml(<dm initsize="400,300" btranslucent="1"><root>
          <ie name="page" pos="0,0,-0,-0" url="http://news.test/index.html"/>
        </root></dm>)xml"},
    {"hiddenweb",
     R"xml(<dm initsize="400,300"><root>
          <ie name="page" pos="0,0,-0,-0" bvisible="0" url="http://news.test/first.html"/>
        </root></dm>)xml"},
    {"blankweb",
     R"xml(<dm initsize="400,300"><root>
          <ie name="page" pos="0,0,-0,-0" url="About:Blank"/>
        </root></dm>)xml"},
};

// Records the events and window.external calls that reach it.
class RecordingHandler : public IDMWebEvent {
public:
    // Keeps the widget the event came from, so a test can check that events name the web widget
    // itself.
    HRESULT TitleChange(DUIWND widget, const wchar_t* text) override {
        calls.push_back(L"TitleChange " + std::wstring(text));
        owner = widget;
        return plat::S_OK;
    }
    HRESULT DocumentComplete(DUIWND, plat::IDispatch*, const wchar_t* url) override {
        calls.push_back(L"DocumentComplete " + std::wstring(url));
        return plat::S_OK;
    }
    // Sets the cancel flag only when asked to and when the caller passed one.
    HRESULT BeforeNavigate2(DUIWND, plat::IDispatch*, const wchar_t* url, int, const wchar_t*,
                            plat::VARIANT*, const wchar_t*, plat::VARIANT_BOOL* cancel) override {
        calls.push_back(L"BeforeNavigate2 " + std::wstring(url));
        if (cancelNavigation && cancel) {
            *cancel = plat::VARIANT_TRUE;
        }
        return plat::S_OK;
    }
    HRESULT NewWindow3(DUIWND, plat::IDispatch**, plat::VARIANT_BOOL* cancel, DWORD,
                       const wchar_t* context, const wchar_t* url) override {
        // Records the context first and then the address, the reverse of how the browser client
        // reports them.
        calls.push_back(L"NewWindow3 " + std::wstring(context) + L" " + url);
        if (cancelNewWindow && cancel) {
            *cancel = plat::VARIANT_TRUE;
        }
        return plat::S_OK;
    }
    HRESULT DownloadBegin(DUIWND) override { return Record(L"DownloadBegin"); }
    HRESULT DownloadComplete(DUIWND) override { return Record(L"DownloadComplete"); }
    HRESULT OnQuit(DUIWND) override { return Record(L"OnQuit"); }
    HRESULT NavigateError(DUIWND, plat::IDispatch*, const wchar_t* url, const wchar_t*, int,
                          plat::VARIANT_BOOL*) override {
        return Record(L"NavigateError " + std::wstring(url));
    }
    // Grows the window it is asked about by one pixel each way.
    HRESULT ClientToHostWindow(DUIWND, LONG* width, LONG* height) override {
        if (width && height) {
            ++*width;
            ++*height;
        }
        return Record(L"ClientToHostWindow");
    }
    HRESULT ExternalGetIDsOfNames(DUIWND, plat::REFIID, const wchar_t** names, UINT count,
                                  plat::LCID, plat::DISPID* ids) override {
        // Records the first name, or nothing when the count is 0, and always answers 7 as the
        // member id.
        calls.push_back(L"External " + std::wstring(count ? names[0] : L""));
        ids[0] = 7;
        return plat::S_OK;
    }
    HRESULT ExternalInvoke(DUIWND, plat::DISPID member, plat::REFIID, plat::LCID, plat::WORD,
                           plat::DISPPARAMS* parameters, plat::VARIANT* result, plat::EXCEPINFO*,
                           UINT*) override {
        std::wstring text = L"Invoke " + std::to_wstring(member);
        // DISPPARAMS holds arguments from last to first, so walking from cArgs - 1 downwards lists
        // them in call order. Each argument is read as text.
        for (UINT i = 0; i < parameters->cArgs; ++i) {
            text += L" " + parameters->rgvarg[parameters->cArgs - 1 - i].bstrVal;
        }
        calls.push_back(text);
        *result = plat::TextVariant(L"pong");
        return plat::S_OK;
    }

    HRESULT Record(const std::wstring& call) {
        calls.push_back(call);
        return plat::S_OK;
    }

    std::vector<std::wstring> calls;
    DUIWND owner = 0;
    bool cancelNavigation = false;
    bool cancelNewWindow = false;
};

class WebWidget : public ::testing::Test {
protected:
    // OLE is started before the pack loads and stopped again in TearDown.
    void SetUp() override {
        plat::headless::Use();
        plat::OleInitialize(nullptr);
        std::wstring root = vael::test::WriteLayoutFolder(folder.path(), kLayouts);
        ASSERT_EQ(app.LoadResPack(reinterpret_cast<WPARAM>(root.c_str()), 0, nullptr), DM_ECODE_OK);
    }
    void TearDown() override {
        // Checked because one test destroys the host itself.
        if (host->IsWindow()) {
            host->DestroyWindow();
        }
        plat::OleUninitialize();
    }

    // Returns null when no child named "page" is a DUIIE, which is what the translucent layout
    // expects.
    DUIIE* Open(const wchar_t* layout) {
        host->DM_CreateWindow(layout, 100, 100);
        host->ShowWindow(plat::SW_SHOW);
        Pump();
        return dynamic_cast<DUIIE*>(host->FindChildByName(L"page"));
    }
    // As the thread's loop runs: its filters see each message first.
    void Pump() {
        // The loop is looked up once per pump; with no loop for this thread, the filter answers
        // false for every message.
        DMMsgLoop* loop = app.GetMsgLoopTool().GetMessageLoop(plat::GetCurrentThreadId());
        vael::test::PumpMessages(
            [loop](plat::MSG& message) { return loop && loop->PreTranslateMessage(&message); });
    }
    // Returns the only browser view, or null when there is none or more than one.
    static plat::headless::WebViewState* View() {
        std::vector<plat::headless::WebViewState*> views = plat::headless::WebViews();
        return views.size() == 1 ? views.front() : nullptr;
    }

    vael::test::TempDir folder;
    DMApp app;
    DMSmartPtrT<DMHWnd> host = DMSmartPtrT<DMHWnd>::Adopt(new DMHWnd);
};

TEST_F(WebWidget, IsNotCreatedInATranslucentHost) {
    EXPECT_EQ(Open(L"glassweb"), nullptr);
    // Not even a browser view is made for a translucent host.
    EXPECT_TRUE(plat::headless::WebViews().empty());
}

// The browser opens the layout's address once it is active, placed over the widget.
TEST_F(WebWidget, OpaqueHostShowsThePageAtTheWidgetsRectangle) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->IsCreated());
    plat::headless::WebViewState* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->host, host->m_hWnd);
    EXPECT_EQ(view->rect.left, 10);
    EXPECT_EQ(view->rect.top, 20);
    EXPECT_EQ(view->rect.right, 390);
    EXPECT_EQ(view->rect.bottom, 270);
    EXPECT_TRUE(view->visible);
    ASSERT_EQ(view->navigations.size(), 1u);
    EXPECT_EQ(view->navigations[0].url, L"http://news.test/index.html");
    // The layout's address is opened without cache bypass, unlike an address set later.
    EXPECT_FALSE(view->navigations[0].bypassCache) << "the layout's address has no extras";
    EXPECT_FALSE(view->scrollBars) << "no scroll bars by default";
    EXPECT_FALSE(view->silent);
    ASSERT_NE(web->GetWebHwnd(), nullptr);
    EXPECT_EQ(plat::GetParent(web->GetWebHwnd()), host->m_hWnd);
}

TEST_F(WebWidget, LayoutAddressOpensOnlyOnceActiveAndALaterOneAtOnce) {
    DUIIE* web = Open(L"hiddenweb");
    ASSERT_NE(web, nullptr);
    // While the widget is invisible, no browser exists and nothing is opened.
    EXPECT_FALSE(web->IsCreated()) << "an invisible widget waits";
    EXPECT_TRUE(plat::headless::WebViews().empty());

    web->SetVisible(true, true);
    ASSERT_NE(View(), nullptr);
    ASSERT_EQ(View()->navigations.size(), 1u);
    EXPECT_EQ(View()->navigations[0].url, L"http://news.test/first.html");

    // Once the browser exists, setting the attribute navigates at once, through OpenUrl with its
    // default flags.
    EXPECT_EQ(web->SetAttribute(L"url", L"http://news.test/second.html", false), DMATTR_OK);
    ASSERT_EQ(View()->navigations.size(), 2u);
    EXPECT_EQ(View()->navigations[1].url, L"http://news.test/second.html");
    EXPECT_TRUE(View()->navigations[1].bypassCache) << "OpenUrl's default flags";
}

TEST_F(WebWidget, OpenUrlPassesItsExtrasAndRefusesAnEmptyAddress) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    // An empty address fails before anything reaches the browser.
    EXPECT_EQ(web->OpenUrl(L""), plat::E_FAIL);
    const char body[] = "a=1&b=2";
    // The body length 7 is the seven characters of "a=1&b=2" without the terminator. The flags are
    // 0, so no cache bypass is asked for.
    EXPECT_EQ(web->OpenUrl(L"http://news.test/form", 0, nullptr, L"X-Test: 1\r\n", body, 7),
              plat::S_OK);
    const plat::WebRequest& request = View()->navigations.back();
    EXPECT_EQ(request.url, L"http://news.test/form");
    EXPECT_EQ(request.headers, L"X-Test: 1\r\n");
    EXPECT_EQ(std::string(request.postData.begin(), request.postData.end()), "a=1&b=2");
    EXPECT_FALSE(request.bypassCache);
    wchar_t url[64] = {};
    EXPECT_EQ(web->GetUrl(url, 64), plat::S_OK);
    EXPECT_STREQ(url, L"http://news.test/form");
    // Four wide characters cannot hold the 21-character address.
    wchar_t tiny[4] = {};
    EXPECT_TRUE(plat::FAILED(web->GetUrl(tiny, 4))) << "a buffer too small is no success";
}

TEST_F(WebWidget, RefreshOnABlankPageIsRefused) {
    DUIIE* web = Open(L"blankweb");
    ASSERT_NE(web, nullptr);
    // "About:Blank" in mixed case is refused as well, and no reload is recorded.
    EXPECT_EQ(web->Refresh(), plat::E_FAIL);
    EXPECT_EQ(web->RefreshLevel(plat::REFRESH_COMPLETELY), plat::E_FAIL);
    EXPECT_TRUE(View()->reloads.empty());

    // After a real address is open, a full refresh records one reload, and its recorded value is
    // true.
    web->OpenUrl(L"http://news.test/index.html");
    EXPECT_EQ(web->RefreshLevel(plat::REFRESH_COMPLETELY), plat::S_OK);
    EXPECT_EQ(View()->reloads, std::vector<bool>{true});
}

// The refresh key fires with exactly its modifier down; two modifiers never fire.
TEST_F(WebWidget, RefreshKeyNeedsItsModifier) {
    struct Case {
        const wchar_t* key;
        std::vector<UINT> held;
        UINT pressed;
        bool reloads;
    } cases[] = {
        {L"f5", {}, plat::VK_F5, true},
        {L"f5", {plat::VK_CONTROL}, plat::VK_F5, false},
        {L"ctrl+r", {plat::VK_CONTROL}, 'R', true},
        {L"ctrl+r", {}, 'R', false},
        {L"ctrl+r", {plat::VK_SHIFT}, 'R', false},
        {L"ctrl+shift+r", {plat::VK_CONTROL, plat::VK_SHIFT}, 'R', false},
    };
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    // Each case sets the key, holds its modifiers, taps the key, releases in the same order and
    // then pumps, so the key messages pass through the loop's filters. The key is narrowed for the
    // failure message character by character, which holds for these plain ASCII names.
    for (const Case& c : cases) {
        web->SetAttribute(L"refreshkey", c.key, false);
        std::size_t before = View()->reloads.size();
        for (UINT key : c.held) {
            plat::headless::PressKey(key);
        }
        plat::headless::TapKey(c.pressed);
        for (UINT key : c.held) {
            plat::headless::ReleaseKey(key);
        }
        Pump();
        EXPECT_EQ(View()->reloads.size(), before + (c.reloads ? 1 : 0))
            << std::string(c.key, c.key + wcslen(c.key)) << " with " << c.held.size()
            << " modifiers";
    }
}

TEST_F(WebWidget, EventsWithoutAHandlerCallNothing) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    RecordingHandler handler;
    plat::WebViewClient* client = View()->client;
    // No handler is attached yet, so the title change must not fail.
    client->OnTitleChanged(L"before");
    EXPECT_TRUE(handler.calls.empty());

    web->SetEvtHandler(&handler);
    client->OnTitleChanged(L"News");
    // One finished load reaches the handler as two calls: DocumentComplete, then DownloadComplete.
    client->OnLoadFinished(L"http://news.test/index.html");
    EXPECT_EQ(handler.calls,
              (std::vector<std::wstring>{L"TitleChange News",
                                         L"DocumentComplete http://news.test/index.html",
                                         L"DownloadComplete"}));
    EXPECT_EQ(handler.owner, web->GetDUIWnd());

    web->SetEvtHandler(nullptr);
    // Removing the handler stops the recording: the count stays at the three calls made while it
    // was attached.
    client->OnTitleChanged(L"after");
    EXPECT_EQ(handler.calls.size(), 3u);
}

// Events are told as the browser tells them: those without arguments with no argument array,
// a window's size by reference to the caller's values.
TEST_F(WebWidget, EveryEventOfTheTableReachesTheHandler) {
    auto web = DMSmartPtrT<DUIIE>::Adopt(new DUIIE);
    // Tests the dispatcher alone, with a widget that never got a browser.
    DMIEEvtDispatch dispatch(*web);
    RecordingHandler handler;
    dispatch.SetEvtHandler(&handler);
    plat::LONG width = 300;
    plat::LONG height = 200;
    // Reverse order as DISPPARAMS wants it: height comes first in the array, so width is the first
    // argument.
    std::vector<plat::VARIANT> size{plat::IntRefVariant(&height), plat::IntRefVariant(&width)};
    std::vector<plat::VARIANT> title{plat::TextVariant(L"News")};
    struct Case {
        plat::DISPID id;
        std::vector<plat::VARIANT>* arguments;
        plat::HRESULT answer;
        const wchar_t* heard;
    } cases[] = {
        {plat::DISPID_DOWNLOADBEGIN, nullptr, plat::S_OK, L"DownloadBegin"},
        {plat::DISPID_DOWNLOADCOMPLETE, nullptr, plat::S_OK, L"DownloadComplete"},
        {plat::DISPID_ONQUIT, nullptr, plat::S_OK, L"OnQuit"},
        {plat::DISPID_CLIENTTOHOSTWINDOW, &size, plat::S_OK, L"ClientToHostWindow"},
        {plat::DISPID_TITLECHANGE, &title, plat::S_OK, L"TitleChange News"},
        {plat::DISPID_TITLECHANGE, nullptr, plat::DISP_E_BADPARAMCOUNT, nullptr},
        {9999, nullptr, plat::DISP_E_MEMBERNOTFOUND, nullptr},
        {9999, &title, plat::DISP_E_MEMBERNOTFOUND, nullptr},
    };
    for (const Case& c : cases) {
        handler.calls.clear();
        // The fields are the arguments, the named-argument ids, the argument count and the named
        // count; there are no named arguments.
        plat::DISPPARAMS parameters{c.arguments ? c.arguments->data() : nullptr, nullptr,
                                    c.arguments ? static_cast<UINT>(c.arguments->size()) : 0, 0};
        EXPECT_EQ(dispatch.Invoke(c.id, plat::IID_NULL, 0, plat::DISPATCH_METHOD, &parameters,
                                  nullptr, nullptr, nullptr),
                  c.answer)
            << "event " << c.id;
        EXPECT_EQ(handler.calls,
                  c.heard ? std::vector<std::wstring>{c.heard} : std::vector<std::wstring>{})
            << "event " << c.id;
    }
    // Only the ClientToHostWindow case changes these values, from 300 and 200 to 301 and 201.
    EXPECT_EQ(width, 301) << "the handler changes the caller's own values";
    EXPECT_EQ(height, 201);
}

TEST_F(WebWidget, NewWindowReachesTheHandlerAndItsCancelOpensNothing) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    RecordingHandler handler;
    web->SetEvtHandler(&handler);
    plat::WebViewClient* client = View()->client;

    handler.cancelNewWindow = true;
    // The first argument is the new window's address and the second the page that asked for it.
    client->OnNewWindowRequested(L"http://news.test/popup.html", L"http://news.test/index.html");
    EXPECT_EQ(handler.calls, std::vector<std::wstring>{L"NewWindow3 http://news.test/index.html "
                                                       L"http://news.test/popup.html"});
    // The control's only navigation is still the one made when it opened.
    EXPECT_EQ(View()->navigations.size(), 1u) << "cancelled: nothing opens";

    handler.cancelNewWindow = false;
    client->OnNewWindowRequested(L"http://news.test/other.html", L"http://news.test/index.html");
    EXPECT_EQ(View()->navigations.back().url, L"http://news.test/other.html")
        << "not cancelled: the page opens in the control itself";
}

TEST_F(WebWidget, BeforeNavigateCancelsAndCommandStatesAreKept) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    RecordingHandler handler;
    web->SetEvtHandler(&handler);
    plat::WebViewClient* client = View()->client;
    // True lets the navigation go on; false means the handler cancelled it.
    EXPECT_TRUE(client->OnNavigationStarting(L"http://news.test/a.html"));
    handler.cancelNavigation = true;
    EXPECT_FALSE(client->OnNavigationStarting(L"http://news.test/b.html"));

    EXPECT_FALSE(web->CanGoBack());
    // The two flags say whether going back and going forward are possible.
    client->OnHistoryChanged(true, false);
    EXPECT_TRUE(web->CanGoBack());
    EXPECT_FALSE(web->CanGoForward());
}

TEST_F(WebWidget, HostAnswersScrollBarsContextMenuAndSilence) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    plat::WebViewClient* client = View()->client;
    // True lets the browser show its own menu; false means the host handles it.
    EXPECT_TRUE(client->OnContextMenu()) << "the browser's own menu by default";
    web->SetAttribute(L"bshowcontext", L"0", false);
    EXPECT_FALSE(client->OnContextMenu());

    // Turning scroll bars on refreshes the page; by then the view has recorded two reloads.
    web->SetAttribute(L"bshowscroll", L"1", false);
    EXPECT_TRUE(View()->scrollBars) << "the page was refreshed with scroll bars";
    EXPECT_EQ(View()->reloads.size(), 2u);

    web->SetAttribute(L"bdisablescriptwarn", L"1", false);
    EXPECT_TRUE(View()->silent);
    // The setting goes both ways: the attribute turns silence on and SetSilent(false) turns it
    // off.
    web->SetSilent(false);
    EXPECT_FALSE(View()->silent);
}

TEST_F(WebWidget, PageScriptAndWindowExternal) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    RecordingHandler handler;
    web->SetEvtHandler(&handler);
    View()->functions[L"greet"] = L"hello there";

    EXPECT_EQ(web->ExecScript(L"document.title = 'x'"), plat::S_OK);
    EXPECT_EQ(View()->scripts, std::vector<std::wstring>{L"document.title = 'x'"});
    wchar_t result[32] = {};
    // Arguments are passed to the named function as greet(a,b), and the function's text comes back
    // through the buffer.
    EXPECT_EQ(web->CallScript(L"greet", {L"a", L"b"}, result, 32), plat::S_OK);
    EXPECT_STREQ(result, L"hello there");
    EXPECT_EQ(View()->calls.back(), L"greet(a,b)");
    EXPECT_TRUE(plat::FAILED(web->CallScript(L"missing", {}, result, 32)));

    // A window.external call reaches the handler as a name lookup, then an Invoke with the id 7 it
    // answered and the argument "x". The handler's "pong" comes back to the page.
    EXPECT_EQ(View()->client->OnExternalCall(L"Ping", {L"x"}), L"pong");
    EXPECT_EQ(handler.calls, (std::vector<std::wstring>{L"External Ping", L"Invoke 7 x"}));
}

TEST_F(WebWidget, WithoutABrowserTheOperationsFail) {
    DUIIE* web = Open(L"hiddenweb");
    ASSERT_NE(web, nullptr);
    // Without a browser the call fails, but the address is kept and opened once the browser is
    // made.
    EXPECT_EQ(web->OpenUrl(L"http://news.test/later.html"), plat::E_FAIL);
    EXPECT_EQ(web->ExecScript(L"1"), plat::E_FAIL);
    EXPECT_EQ(web->GoBack(), plat::E_FAIL);
    EXPECT_FALSE(web->IsBusy());
    web->SetVisible(true, true);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->navigations.back().url, L"http://news.test/later.html")
        << "the address asked for last opens once the browser is there";
}

// While the page's process does not run every call that needs it fails, and a page asked for
// is heard of as one that could not load; the modes set meanwhile reach the next process.
TEST_F(WebWidget, WhileThePagesProcessDoesNotRunCallsFail) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    RecordingHandler handler;
    web->SetEvtHandler(&handler);
    // Marks the page's process as stopped.
    View()->running = false;

    // A failed open is reported as a navigation error followed by DownloadComplete.
    EXPECT_EQ(web->OpenUrl(L"http://news.test/other.html"), plat::RPC_E_DISCONNECTED);
    EXPECT_EQ(handler.calls,
              (std::vector<std::wstring>{L"NavigateError http://news.test/other.html",
                                         L"DownloadComplete"}));
    EXPECT_EQ(web->Refresh(), plat::RPC_E_DISCONNECTED);
    wchar_t url[64] = {};
    EXPECT_EQ(web->GetUrl(url, 64), plat::RPC_E_DISCONNECTED);
    EXPECT_EQ(web->ExecScript(L"1"), plat::RPC_E_DISCONNECTED);
    // The call fails, but the silent mode still reaches the view.
    EXPECT_EQ(web->SetSilent(true), plat::RPC_E_DISCONNECTED);
    EXPECT_TRUE(View()->silent) << "kept for the next process";
    // Apart from the first navigation, no navigation, reload or script got through while the
    // process was down.
    EXPECT_EQ(View()->navigations.size(), 1u);
    EXPECT_TRUE(View()->reloads.empty());
    EXPECT_TRUE(View()->scripts.empty());

    View()->running = true;
    EXPECT_EQ(web->Refresh(), plat::S_OK);
    EXPECT_EQ(web->GetUrl(url, 64), plat::S_OK);
}

// A page that cannot be reached leaves the control empty until a page loads; a server's error
// page shows.
TEST_F(WebWidget, APageThatCannotLoadShowsNothing) {
    DUIIE* web = Open(L"web");
    ASSERT_NE(web, nullptr);
    plat::WebViewClient* client = View()->client;
    // A load failing with -1 hides the view.
    client->OnLoadFailed(L"http://news.test/index.html", -1);
    EXPECT_FALSE(View()->visible);
    host->ShowWindow(plat::SW_HIDE);
    host->ShowWindow(plat::SW_SHOW);
    Pump();
    EXPECT_FALSE(View()->visible) << "showing the window again does not show the failed page";

    // A committed load makes the view visible again. A later failure with 404, a server's error
    // page, leaves it visible.
    client->OnLoadCommitted(L"http://news.test/index.html");
    EXPECT_TRUE(View()->visible);
    client->OnLoadFailed(L"http://news.test/missing.html", 404);
    EXPECT_TRUE(View()->visible);
}

TEST_F(WebWidget, DestroyingTheHostEndsThePage) {
    Open(L"web");
    ASSERT_NE(View(), nullptr);
    // The browser view goes away with the host window.
    host->DestroyWindow();
    EXPECT_TRUE(plat::headless::WebViews().empty());
}

// A plain test without the fixture, so OleInitialize never runs and CoCreateInstance reports that
// COM is not initialised.
TEST(ClassIds, FromStringAndProgramId) {
    plat::CLSID clsid{};
    EXPECT_EQ(plat::CLSIDFromString(L"{8856F961-340A-11D0-A96B-00C04FD705A2}", &clsid), plat::S_OK);
    EXPECT_EQ(clsid, plat::CLSID_WebBrowser);
    // The same text with one hyphen missing is rejected as a class string.
    EXPECT_EQ(plat::CLSIDFromString(L"{8856F961-340A-11D0-A96B00C04FD705A2}", &clsid),
              plat::CO_E_CLASSSTRING);
    clsid = {};
    // The program id is matched in the lower case given here.
    EXPECT_EQ(plat::CLSIDFromProgID(L"shell.explorer.2", &clsid), plat::S_OK);
    EXPECT_EQ(clsid, plat::CLSID_WebBrowser);
    EXPECT_EQ(plat::CLSIDFromProgID(L"No.Such.Class", &clsid), plat::CO_E_CLASSSTRING);
    void* object = nullptr;
    EXPECT_EQ(plat::CoCreateInstance(plat::CLSID_WebBrowser, nullptr, plat::CLSCTX_INPROC_SERVER,
                                     plat::IID_IUnknown, &object),
              plat::CO_E_NOTINITIALIZED);
}

}  // namespace
