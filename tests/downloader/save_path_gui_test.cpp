// The install-folder field "savePath" on an X server of the test's own with the gtk driver:
// xdotool types a folder into it, and a copy from it is pasted into a second field through the
// X clipboard; a folder dragged from another window drops into a field that takes drops; pinyin
// typed through IBus opens the candidates below the field and puts the chosen word in once.
#include <gtest/gtest.h>

#include "plat/types.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "DMApp.h"
#include "DMHWnd.h"
#include "DMXml.h"
#include "DUIEdit.h"
#include "LauncherWindow.h"
#include "MessagePump.h"
#include "OnScreen.h"
#include "SkinOnScreen.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "gtk_text_drag_source.h"
#include "plat/show_commands.h"
#include "plat/text.h"
#include "plat/window.h"

using namespace DM;
using namespace std::chrono_literals;

namespace {

constexpr LONG kWindowX = 100;
constexpr LONG kWindowY = 100;

using vael::test::PumpUntil;
using vael::test::Settle;

// Runs xdotool with `arguments` while the messages keep flowing.
void XDoTool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    Settle(200ms);
}

std::string ClickAt(const RECT& rect, LONG dx) {
    return "mousemove " + std::to_string(kWindowX + rect.left + dx) + " " +
           std::to_string(kWindowY + (rect.top + rect.bottom) / 2) + " click 1";
}

// Adds an Edit made from `xml` to the host's root.
DUIEdit* AddEdit(DMHWnd& host, const std::string& xml) {
    DMXmlDocument document;
    EXPECT_TRUE(document.LoadFromBuffer(xml.data(), xml.size()));
    DMXmlNode node = document.Root();
    auto* edit = new DUIEdit;
    host.InsertChild(edit);
    edit->InitDMData(node);
    host.UpdateChildLayout();
    return edit;
}

TEST(SavePathOnScreen, TypedTextReadsBackAndCopiesThroughTheClipboard) {
    vael::test::SkinOnScreen onScreen;
    ASSERT_TRUE(onScreen.Ready());
    auto& host = onScreen.host;
    HWND window = host->DM_CreateWindow(L"main", kWindowX, kWindowY);
    ASSERT_NE(window, nullptr);
    DUIEdit* second = AddEdit(*host,
                              "<Edit name=\"second\" pos=\"306,340,@272,@14\" "
                              "clrtext=\"pbgra(ff,ff,ff,ff)\"/>");
    host->ShowWindow(plat::SW_SHOW);
    Settle(500ms);

    auto* field = static_cast<DUIRichEdit*>(host->FindChildByName(L"savePath"));
    XDoTool(ClickAt(field->m_rcWindow, 20));
    ASSERT_TRUE(PumpUntil([&] { return host->OnGetFocusWnd() == field->GetDUIWnd(); }));
    XDoTool("key ctrl+a");
    XDoTool("type --delay 20 'D:\\Games'");
    EXPECT_TRUE(PumpUntil([&] { return field->GetWindowText() == L"D:\\Games"; }))
        << "the field reads " << plat::WideToUtf8(field->GetWindowText());

    XDoTool("key ctrl+a ctrl+c");
    XDoTool(ClickAt(second->m_rcWindow, 5));
    XDoTool("key ctrl+v");
    EXPECT_TRUE(PumpUntil([&] { return second->GetWindowText() == L"D:\\Games"; }))
        << "the second field reads " << plat::WideToUtf8(second->GetWindowText());
    host->DestroyWindow();
}

TEST(SavePathOnScreen, AFolderDraggedFromAnotherWindowDropsIntoAFieldThatTakesDrops) {
    vael::test::SkinOnScreen onScreen;
    ASSERT_TRUE(onScreen.Ready());
    auto& host = onScreen.host;
    ASSERT_NE(host->DM_CreateWindow(L"main", kWindowX, kWindowY), nullptr);
    DUIEdit* field = AddEdit(*host,
                             "<Edit name=\"dropped\" pos=\"306,340,@272,@14\" "
                             "clrtext=\"pbgra(ff,ff,ff,ff)\" benabledrag=\"1\"/>");
    host->ShowWindow(plat::SW_SHOW);
    plat::test::GtkTextDragSource source({1300, 100, 1420, 160}, "D:\\游戏\\Vael");
    Settle(500ms);

    const RECT& rect = field->m_rcWindow;
    ASSERT_TRUE(plat::test::StartXdotoolDrag(
        {1360, 130}, {kWindowX + rect.left + 20, kWindowY + (rect.top + rect.bottom) / 2}));
    EXPECT_TRUE(PumpUntil([&] { return field->GetWindowText() == L"D:\\游戏\\Vael"; }, 10s))
        << "the field reads " << plat::WideToUtf8(field->GetWindowText());
    Settle(300ms);
    host->DestroyWindow();
}

// What a command prints, without its last line break; empty when it fails or takes over 5 s.
std::string OutputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(("timeout 5 " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        if (pclose(pipe) != 0) {
            output.clear();
        }
    }
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

// IBus on a D-Bus session of its own, with its settings and caches in a folder of its own and
// GTK's IBus module for the windows made from now on; `Ready` says whether it answers. Both
// daemons end with the display.
class IBusSession {
public:
    explicit IBusSession(plat::test::XvfbDisplay& display) {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            setenv(variable, m_home.path().c_str(), 1);
        }
        setenv("GTK_IM_MODULE", "ibus", 1);
        std::filesystem::path socket = m_home / "bus";
        std::string address = "unix:path=" + socket.string();
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        m_ready = display.Start({"dbus-daemon", "--session", "--nofork", "--address=" + address}) &&
                  vael::test::WaitUntil([&] { return std::filesystem::exists(socket); }) &&
                  display.Start({"ibus-daemon", "--replace", "--panel=default"}) &&
                  vael::test::WaitUntil([] { return !OutputOf("ibus list-engine").empty(); },
                                        std::chrono::seconds(20));
    }

    bool Ready() const { return m_ready; }
    // The engine serves the input context that has the focus.
    static bool UsePinyin() {
        return vael::test::WaitUntil(
            [] {
                OutputOf("ibus engine libpinyin");
                return OutputOf("ibus engine") == "libpinyin";
            },
            std::chrono::seconds(5));
    }

private:
    vael::test::TempDir m_home;
    bool m_ready = false;
};

// The screen rectangle of the input method's candidate window while it shows.
std::optional<RECT> CandidateWindow() {
    std::string window = OutputOf("xdotool search --onlyvisible --name '^ibus-ui-gtk3$' | head -1");
    std::string shell =
        window.empty() ? "" : OutputOf("xdotool getwindowgeometry --shell " + window);
    if (shell.empty()) {
        return std::nullopt;
    }
    auto value = [&](const std::string& key) {
        return std::stol(shell.substr(shell.find(key + "=") + key.size() + 1));
    };
    LONG x = value("X");
    LONG y = value("Y");
    return RECT{x, y, x + value("WIDTH"), y + value("HEIGHT")};
}

TEST(SavePathOnScreen, PinyinThroughIBusComposesBelowTheFieldAndCommitsOnce) {
    vael::test::SkinOnScreen onScreen;
    ASSERT_TRUE(onScreen.Ready());
    ASSERT_TRUE(onScreen.display.StartWindowManager());
    IBusSession ibus(onScreen.display);
    ASSERT_TRUE(ibus.Ready()) << "ibus-daemon did not answer on its session bus";
    auto& host = onScreen.host;
    ASSERT_NE(host->DM_CreateWindow(L"main", kWindowX, kWindowY), nullptr);
    host->ShowWindow(plat::SW_SHOW);
    Settle(500ms);
    RECT window{};
    plat::GetWindowRect(host->m_hWnd, &window);

    auto* field = static_cast<DUIRichEdit*>(host->FindChildByName(L"savePath"));
    DMStringT folder = field->GetWindowText();
    XDoTool(ClickAt(field->m_rcWindow, 200));
    ASSERT_TRUE(PumpUntil([&] { return host->OnGetFocusWnd() == field->GetDUIWnd(); }));
    XDoTool("key End");
    ASSERT_TRUE(ibus.UsePinyin()) << "IBus did not take its pinyin engine";
    XDoTool("type --delay 100 youxi");
    ASSERT_TRUE(PumpUntil([] { return CandidateWindow().has_value(); })) << "no candidates";
    Settle(500ms);
    std::optional<RECT> candidates = CandidateWindow();
    ASSERT_TRUE(candidates);
    EXPECT_GE(candidates->top, window.top + field->m_rcWindow.bottom)
        << "the candidates open below the field, not over it";

    XDoTool("key 1");
    EXPECT_TRUE(PumpUntil([&] { return field->GetWindowText() == folder + L"游戏"; }))
        << "the field reads " << plat::WideToUtf8(field->GetWindowText());
    Settle(300ms);
    EXPECT_EQ(field->GetWindowText(), folder + L"游戏") << "the choice goes in once";
    host->DestroyWindow();
}

}  // namespace
