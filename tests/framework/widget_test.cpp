// The widget base under a stand-in container: building from XML, the position grammar and
// its passes, visibility, hit-testing and the click.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <map>
#include <vector>

#include "Core/DUITimer.h"
#include "DMApp.h"
#include "DMCWnd.h"
#include "DMSmartPtrT.h"
#include "DMXml.h"
#include "DUIAccel.h"
#include "DUIButton.h"
#include "DUIFocusMgr.h"
#include "DUIWindow.h"
#include "IDMDraw.h"
#include "Modules/Render/DMRenderImpl.h"
#include "StandInContainer.h"
#include "TempDir.h"
#include "plat/headless.h"
#include "plat/message_queue.h"
#include "plat/messages.h"
#include "plat/window_styles.h"

using namespace DM;

namespace {

// Records what the widgets ask of their host; the host window itself only records the system
// commands it gets.
class HostWnd : public DMCWnd {
public:
    // The map routes only the system-command message to OnSysCommand; the drag test reads
    // `commands` to see what a draggable widget asked of the host.
    DM_BEGIN_MSG_MAP(HostWnd)
    DM_MESSAGE_HANDLER(plat::WM_SYSCOMMAND, OnSysCommand)
    DM_END_MSG_MAP()
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM) {
        // wParam is kept unchanged, so the test can compare it with the exact command value the
        // widget sent.
        commands.push_back(wParam);
        return 0;
    }
    std::vector<WPARAM> commands;
};

class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless mode is switched on before the host window is created, so the window and its
        // messages live on the headless platform.
        plat::headless::Use();
        // The container gets the host handle before the root is attached to the container.
        container.host =
            hostWindow.CreateWindowEx(plat::MAKEINTATOM(app.GetClassAtom()), L"host",
                                      plat::WS_POPUP, 0, 0, 0, 675, 437, nullptr, nullptr);
        // The root is made here and tied to the container before any test builds children under
        // it.
        root.Attach(new DUIWindow);
        root->SetContainer(&container);
    }
    void TearDown() override {
        // The root widget is destroyed first, while the host window it was built against still
        // exists.
        root->SendMessage(plat::WM_DESTROY);
        hostWindow.DestroyWindow();
    }

    // Builds the children of `xml`'s root element under the root widget and lays them out in
    // 675 × 437.
    DMCode Build(const std::string& xml) {
        // A parse failure is only reported: Build carries on with whatever Root() then gives.
        EXPECT_TRUE(document.LoadFromBuffer(xml.data(), xml.size()));
        // Children are added to the existing root, so a second Build in one test lays out the
        // earlier children together with the new ones. The returned code is UpdateChildLayout's,
        // for example DM_ECODE_FAIL when two siblings refer to each other.
        DMXmlNode node = document.Root();
        root->CreateChildren(node);
        // The root's rectangle is set before the layout pass, since every position is resolved
        // against it.
        root->SetWndRect({0, 0, 675, 437});
        return root->UpdateChildLayout();
    }
    // The name must exist, because FindChildByName's result is dereferenced without a check. Names
    // match without regard to case, as FindChildByName(L"AFTER") finding "after" shows further
    // down.
    RECT RectOf(const wchar_t* name) { return root->FindChildByName(name)->m_rcWindow; }
    // Packs x into the low 16 bits and y above them, the layout of the mouse messages' lParam;
    // Point(20, 20) is 20 + 20 × 65536 = 1310740. Every call here passes small positive values.
    LPARAM Point(int x, int y) { return static_cast<LPARAM>(x | y << 16); }

    DMApp app;
    HostWnd hostWindow;
    vael::test::StandInContainer container;
    DMSmartPtrT<DUIWindow> root;
    DMXmlDocument document;
};

// Each case builds one child, w0, w1 and so on, in the 675 × 437 root. "-1" from the right gives
// 674. "@24" is a size, so 641 + 24 = 665. "|-50" is 50 left of the centre 337 (675 / 2 rounded
// down), giving 287 and 387. "%50" is 337, "%150" and "800,500" clip to the root, and "-100,-50"
// gives 575 and 387.
TEST_F(Widgets, PositionGrammar) {
    struct {
        const char* pos;
        RECT expected;
    } cases[] = {
        {"0,0,-0,-0", {0, 0, 675, 437}},         {"0,0,-1,-1", {0, 0, 674, 436}},
        {"641,82,@24,@24", {641, 82, 665, 106}}, {"|-50,0,|50,@20", {287, 0, 387, 20}},
        {"%50,10,-0,@10", {337, 10, 675, 20}},   {"%150,0,-0,@10", {675, 0, 675, 10}},
        {"0,0,800,500", {0, 0, 675, 437}},       {"-100,-50,-0,-0", {575, 387, 675, 437}},
    };
    // All cases go into one document, so a single layout pass resolves them together.
    std::string xml = "<dm>";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        xml += "<window name=\"w" + std::to_string(i) + "\" pos=\"" + cases[i].pos + "\"/>";
    }
    EXPECT_EQ(Build(xml + "</dm>"), DM_ECODE_OK);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        RECT rect = RectOf((L"w" + std::to_wstring(i)).c_str());
        // The position text is streamed after each check, so a failure names its case.
        EXPECT_EQ(rect.left, cases[i].expected.left) << cases[i].pos;
        EXPECT_EQ(rect.top, cases[i].expected.top) << cases[i].pos;
        EXPECT_EQ(rect.right, cases[i].expected.right) << cases[i].pos;
        EXPECT_EQ(rect.bottom, cases[i].expected.bottom) << cases[i].pos;
    }
}

// Offsets far beyond any screen are taken as ten million pixels.
TEST_F(Widgets, HugeOffsetsStayInTheCoordinateRange) {
    // Each of the four values is extreme (1e30, a percentage of 1e30, minus 1e30 and nan), yet the
    // layout must succeed and the rectangle must end inside the root.
    EXPECT_EQ(Build("<dm><window name=\"far\" pos=\"1e30,%1e30,-1e30,nan\"/></dm>"), DM_ECODE_OK);
    RECT rect = RectOf(L"far");
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 675) << "ten million to the left of the right edge, swapped, clipped";
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 437) << "the whole height from the bottom edge, swapped";
}

TEST_F(Widgets, InvalidPositionsAreRefused) {
    // The widget is inserted without a layout pass. With the third argument true, SetAttribute
    // answers with DMATTR codes.
    DUIWindow* widget = new DUIWindow;
    root->InsertChild(widget);
    // A size mark in the first place is refused, as is a list of only three values. Four values
    // with sizes in the last two places are taken.
    EXPECT_EQ(widget->SetAttribute(L"pos", L"@5,0,10,10", true), DMATTR_FAIL);
    EXPECT_EQ(widget->SetAttribute(L"pos", L"1,2,3", true), DMATTR_FAIL);
    EXPECT_EQ(widget->SetAttribute(L"pos", L"1,2,@3,@4", true), DMATTR_OK);
}

// Set by code, an invalid position keeps the widget where its last valid one put it.
TEST_F(Widgets, AnInvalidPositionKeepsThePreviousOne) {
    Build("<dm><window name=\"w\" pos=\"10,20,@30,@40\"/></dm>");
    DUIWindow* widget = root->FindChildByName(L"w");
    // With false, the result is compared with DM_ECODE_OK. Both refusals must leave the earlier
    // rectangle, 10 + 30 = 40 wide and 20 + 40 = 60 high, in place after a new layout pass.
    EXPECT_NE(widget->SetAttribute(L"pos", L"@5,0,10,10", false), DM_ECODE_OK);
    EXPECT_NE(widget->SetAttribute(L"pos", L"1,2,3", false), DM_ECODE_OK);
    root->UpdateChildLayout();
    RECT rect = RectOf(L"w");
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 60);
}

// A widget without siblings and without a parent takes the given area for its siblings' edges.
TEST_F(Widgets, SiblingReferencesWithoutSiblingOrParent) {
    // The widget is never inserted, so neither a sibling nor a parent exists to resolve "[" and
    // "]" against.
    auto alone = DMSmartPtrT<DUIWindow>::Adopt(new DUIWindow);
    alone->SetAttribute(L"pos", L"[5,]5,@10,@10", true);
    RECT area{0, 0, 100, 50};
    // The area travels as the message's lParam. A width of 10 afterwards shows the "@10" size
    // still held with both sibling marks resolved against the area.
    EXPECT_EQ(alone->SendMessage(plat::WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&area)),
              DM_ECODE_OK);
    EXPECT_TRUE(alone->IsLaidOut());
    EXPECT_EQ(alone->m_rcWindow.right - alone->m_rcWindow.left, 10);
}

TEST_F(Widgets, LaterSiblingsResolveInALaterPassAndCirclesNever) {
    // "]-30" places "before" against its next sibling, which is laid out after it. "after" starts
    // at 100, so the left edge is 100 − 30 = 70 and the size 10 gives 80; this comes out only if a
    // later pass fills it in.
    EXPECT_EQ(Build("<dm><window name=\"before\" pos=\"]-30,0,@10,@10\"/>"
                    "<window name=\"after\" pos=\"100,0,@20,@20\"/></dm>"),
              DM_ECODE_OK);
    EXPECT_EQ(RectOf(L"before").left, 70);
    EXPECT_EQ(RectOf(L"before").right, 80);

    // This adds a and b to the same root. a refers forward to b and b back to a, so neither
    // resolves, the whole layout reports failure and a stays unlaid.
    EXPECT_EQ(Build("<dm><window name=\"a\" pos=\"]0,0,@10,@10\"/>"
                    "<window name=\"b\" pos=\"[0,0,@10,@10\"/></dm>"),
              DM_ECODE_FAIL);
    EXPECT_FALSE(root->FindChildByName(L"a")->IsLaidOut());
}

TEST_F(Widgets, AHiddenParentKeepsItsChildrenHidden) {
    Build(
        "<dm><window name=\"parent\" pos=\"0,0,100,100\" bvisible=\"0\">"
        "<window name=\"child\" pos=\"0,0,10,10\"/></window></dm>");
    DUIWindow* parent = root->FindChildByName(L"parent");
    DUIWindow* child = root->FindChildByName(L"child");
    // IsVisible(true) takes the hidden parent into account; IsVisible(false) looks only at the
    // child's own flag.
    EXPECT_FALSE(child->IsVisible(true));
    EXPECT_TRUE(child->IsVisible(false));
    parent->SetVisible(true);
    EXPECT_TRUE(child->IsVisible(true));
    // The child's own hidden flag must survive its parent being hidden and shown again.
    child->SetVisible(false);
    parent->SetVisible(false);
    parent->SetVisible(true);
    EXPECT_FALSE(child->IsVisible(true)) << "its own flag keeps it hidden";
}

TEST_F(Widgets, ClicksAndHitTests) {
    // The children are a full-size back, a button, a glass over both with bmsgnohandle, an unnamed
    // widget and a draggable one. The glass comes after the button and covers it at (20, 20).
    Build(
        "<dm><window name=\"back\" pos=\"0,0,-0,-0\"/>"
        "<window name=\"button\" pos=\"10,10,@50,@20\"/>"
        "<window name=\"glass\" pos=\"0,0,100,100\" bmsgnohandle=\"1\"/>"
        "<window pos=\"200,200,@20,@20\"/>"
        "<window name=\"drag\" pos=\"300,300,@20,@20\" bdrag=\"1\"/></dm>");
    DUIWindow* button = root->FindChildByName(L"button");
    // Without the second argument, the hit test passes over the glass and finds the button
    // beneath. With true, it stops at the glass.
    EXPECT_EQ(root->HitTestPoint({20, 20}), button->GetDUIWnd()) << "through the glass";
    EXPECT_EQ(root->HitTestPoint({20, 20}, true), root->FindChildByName(L"glass")->GetDUIWnd());

    button->SendMessage(plat::WM_LBUTTONDOWN, 0, Point(20, 20));
    EXPECT_EQ(container.OnGetCapture(), button->GetDUIWnd());
    EXPECT_TRUE(button->GetState() & DUIWNDSTATE_PushDown);
    button->SendMessage(plat::WM_LBUTTONUP, 0, Point(20, 20));
    EXPECT_EQ(container.OnGetCapture(), 0u);
    EXPECT_EQ(container.events, (std::vector<DMStringT>{L"DMEVT_CMD:button"}));

    button->SendMessage(plat::WM_LBUTTONDOWN, 0, Point(20, 20));
    // (400, 400) lies outside the button's 10..60 × 10..30 area, so the release fires nothing.
    button->SendMessage(plat::WM_LBUTTONUP, 0, Point(400, 400));
    EXPECT_EQ(container.events.size(), 1u) << "released outside";

    // The unnamed widget is reached by position, as the sibling just before the last child "drag".
    DUIWindow* anonymous = root->GetWindow(GDW_LASTCHILD)->GetWindow(GDW_PREVSIBLING);
    anonymous->SendMessage(plat::WM_LBUTTONDOWN, 0, Point(205, 205));
    anonymous->SendMessage(plat::WM_LBUTTONUP, 0, Point(205, 205));
    EXPECT_EQ(container.events.size(), 1u) << "neither id nor name";

    DUIWindow* drag = root->FindChildByName(L"drag");
    // A press on a bdrag widget sends the host one system command and takes no capture. The
    // command value is compared exactly as written.
    drag->SendMessage(plat::WM_LBUTTONDOWN, 0, Point(305, 305));
    EXPECT_EQ(hostWindow.commands, (std::vector<WPARAM>{0xF012}));
    EXPECT_EQ(container.OnGetCapture(), 0u);
}

TEST_F(Widgets, RowLayoutSharesWhatRemainsAndClosesGaps) {
    // The row is 105 wide. "fixed" takes 100, leaving 5 for the two elastic children: a gets 5 / 2
    // = 2, and b, the last, takes the remaining 3, from 102 to 105. Every child gets the row's
    // full height of 20.
    Build(
        "<dm><HLayout name=\"row\" pos=\"0,0,@105,@20\">"
        "<window name=\"fixed\" width=\"100\" bplaceholder=\"0\"/>"
        "<window name=\"a\"/><window name=\"b\"/></HLayout></dm>");
    EXPECT_EQ(RectOf(L"fixed").right - RectOf(L"fixed").left, 100);
    EXPECT_EQ(RectOf(L"a").right - RectOf(L"a").left, 2);
    EXPECT_EQ(RectOf(L"b").left, 102);
    EXPECT_EQ(RectOf(L"b").right, 105) << "the last elastic child takes the remainder";
    EXPECT_EQ(RectOf(L"a").bottom - RectOf(L"a").top, 20);

    // With bplaceholder="0", the hidden "fixed" keeps no place, so the full 105 is shared: a gets
    // 52 and b the other 53. No UpdateChildLayout is called, so hiding the child re-lays the row
    // by itself.
    root->FindChildByName(L"fixed")->SetVisible(false);
    EXPECT_EQ(RectOf(L"a").left, 0) << "a hidden child that keeps no place leaves no gap";
    EXPECT_EQ(RectOf(L"a").right, 52);
    EXPECT_EQ(RectOf(L"b").right, 105);
}

TEST_F(Widgets, ADisabledWidgetFiresNothing) {
    Build("<dm><Button name=\"download\" pos=\"0,0,@50,@20\" bdisable=\"1\"/></dm>");
    DUIWindow* button = root->FindChildByName(L"download");
    // bdisable leaves the button disabled, and its state index is 3.
    EXPECT_TRUE(button->IsDisabled(true));
    int state = -1;
    button->GetStateIndex(state);
    EXPECT_EQ(state, 3);
    button->SendMessage(plat::WM_LBUTTONDOWN, 0, Point(5, 5));
    button->SendMessage(plat::WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_TRUE(container.events.empty());
    // Once enabled, the ordinary click gives one event. The double-click message followed by a
    // release gives a second, two in all.
    button->EnableWindow(true);
    button->SendMessage(plat::WM_LBUTTONDOWN, 0, Point(5, 5));
    button->SendMessage(plat::WM_LBUTTONUP, 0, Point(5, 5));
    button->SendMessage(plat::WM_LBUTTONDBLCLK, 0, Point(5, 5));
    button->SendMessage(plat::WM_LBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(container.events.size(), 2u) << "a double click clicks twice";
}

TEST_F(Widgets, UnknownElementsAreSkippedAndEventsReachSubscribersFirst) {
    // The unknown element is skipped without a child and without a failure, so only "after" is
    // built.
    Build("<dm><nosuchwidget name=\"x\"/><window name=\"after\" pos=\"0,0,10,10\"/></dm>");
    EXPECT_EQ(root->GetChildCount(), 1);
    DUIWindow* after = root->FindChildByName(L"AFTER");
    ASSERT_NE(after, nullptr);
    struct Listener {
        // The listener answers OK, so the subscriber takes the event and it never reaches the
        // container.
        DMCode OnCmd(DMEventArgs*) { return DM_ECODE_OK; }
    } listener;
    after->GetEventMgr().SubscribeEvent(DMEventCmdArgs::EventID,
                                        Subscriber(&Listener::OnCmd, &listener));
    DMEventCmdArgs click(after);
    EXPECT_EQ(after->FireEvent(click), DM_ECODE_OK);
    EXPECT_TRUE(container.events.empty()) << "a subscriber took it";
}

// Every widget of the tree is offered a broadcast event, whatever its subscribers answer.
TEST_F(Widgets, BroadcastReachesEveryWidgetOfTheTree) {
    // The tree is root → a → a1 and root → b. a1's subscriber answers OK; b's answers failure.
    Build(
        "<dm><window name=\"a\" pos=\"0,0,100,100\"><window name=\"a1\" pos=\"0,0,10,10\"/>"
        "</window><window name=\"b\" pos=\"0,0,10,10\"/></dm>");
    struct Listener {
        DMCode Handle(DMEventArgs*) {
            ++calls;
            return DM_ECODE_OK;
        }
        DMCode Pass(DMEventArgs*) {
            ++calls;
            return DM_ECODE_FAIL;
        }
        int calls = 0;
    } handler, passer;
    root->FindChildByName(L"a1")->GetEventMgr().SubscribeEvent(
        DMEventCmdArgs::EventID, Subscriber(&Listener::Handle, &handler));
    root->FindChildByName(L"b")->GetEventMgr().SubscribeEvent(DMEventCmdArgs::EventID,
                                                              Subscriber(&Listener::Pass, &passer));
    DMEventCmdArgs event(root.get());
    // The broadcast reports OK with a handle count of 1: each subscriber ran once, but only a1's
    // answer counted as handling.
    EXPECT_EQ(root->BroadcastEvent(event), DM_ECODE_OK);
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(passer.calls, 1);
    EXPECT_EQ(event.m_iHandleCount, 1);

    DMEventCmdArgs unhandled(root.get());
    // A broadcast from b reaches only b's failing subscriber, so it reports failure, and passer
    // has now run twice.
    EXPECT_EQ(root->FindChildByName(L"b")->BroadcastEvent(unhandled), DM_ECODE_FAIL);
    DMEventCmdArgs noSender(nullptr);
    // Without a sender the broadcast fails. passer's count staying at 2 shows it reached no
    // subscriber.
    EXPECT_EQ(root->BroadcastEvent(noSender), DM_ECODE_FAIL);
    EXPECT_EQ(passer.calls, 2);
}

// Serves "sub" inclusions instead of the resource pack, and records what it was asked.
struct SubLayouts {
    // Records "type:name" for each request. "part" is answered with a sub root holding one widget;
    // anything else is answered with a notsub root, which the builder must not use.
    static DMCode Load(const wchar_t* type, const wchar_t* name, DMXmlDocument& document) {
        asked.push_back(DMStringT(type) + L":" + name);
        std::string xml = DMStringT(name) == L"part"
                              ? "<sub><window name=\"included\" pos=\"0,0,@10,@10\"/></sub>"
                              : "<notsub><window name=\"refused\"/></notsub>";
        return document.LoadFromBuffer(xml.data(), xml.size()) ? DM_ECODE_OK : DM_ECODE_FAIL;
    }
    // A single list shared by every call; nothing here clears it.
    static inline std::vector<DMStringT> asked;
};

TEST_F(Widgets, InclusionsComeFromTheCustomLayoutLoader) {
    // The loader is installed only around the Build and removed right after, so it affects nothing
    // else.
    app.SetCustomLayoutLoader(&SubLayouts::Load);
    // A src without a prefix reaches the loader as "layout:part". The upper-case SUB element is
    // still taken as an inclusion, and a src with two colons reaches the loader as well, in
    // document order.
    Build("<dm><sub src=\"part\"/><SUB src=\"custom:other\"/><sub src=\"a:b:missing\"/></dm>");
    app.SetCustomLayoutLoader(nullptr);
    EXPECT_NE(root->FindChildByName(L"included"), nullptr);
    EXPECT_EQ(root->FindChildByName(L"refused"), nullptr) << "the root must be named sub";
    EXPECT_EQ(SubLayouts::asked,
              (std::vector<DMStringT>{L"layout:part", L"custom:other", L"a:b:missing"}));
}

// Layouts that include themselves, directly or through another layout and its widgets.
struct CyclicLayouts {
    static DMCode Load(const wchar_t*, const wchar_t* name, DMXmlDocument& document) {
        // The map holds lower-case names only. According to the log the test expects, b's
        // inclusion of "layout:A" is reported as a cycle back to a.
        const std::map<DMStringT, std::string> layouts = {
            {L"self", "<sub><window name=\"self\"/><sub src=\"self\"/></sub>"},
            {L"a", "<sub><window name=\"a\"><sub src=\"b\"/></window></sub>"},
            {L"b", "<sub><window name=\"b\"><sub src=\"layout:A\"/></window></sub>"},
            {L"leaf", "<sub><window name=\"leaf\"/></sub>"},
        };
        const std::string& xml = layouts.at(name);
        return document.LoadFromBuffer(xml.data(), xml.size()) ? DM_ECODE_OK : DM_ECODE_FAIL;
    }
};

TEST_F(Widgets, AnInclusionCycleIsRefusedWithALogLine) {
    vael::test::TempDir folder;
    // The log path is set in the environment just before the Build and removed after it, so the
    // cycle messages land in the temporary folder's debugger.txt.
    setenv("DM_LOG_FILE", (folder / "debugger.txt").c_str(), 1);
    app.SetCustomLayoutLoader(&CyclicLayouts::Load);
    // "self" includes itself directly, "a" includes "b", which includes "A", and "leaf" is
    // included twice side by side.
    Build("<dm><sub src=\"self\"/><sub src=\"a\"/><sub src=\"leaf\"/><sub src=\"leaf\"/></dm>");
    app.SetCustomLayoutLoader(nullptr);
    unsetenv("DM_LOG_FILE");
    std::vector<DMStringT> built;
    for (DUIWindow* child = root->GetWindow(GDW_FIRSTCHILD); child;
         child = child->GetWindow(GDW_NEXTSIBLING)) {
        // The expected top-level names are "self" once (its nested inclusion refused), "a" and
        // "leaf" twice.
        built.push_back(child->GetName());
    }
    EXPECT_EQ(built, (std::vector<DMStringT>{L"self", L"a", L"leaf", L"leaf"}))
        << "a layout included twice side by side is no cycle";
    DUIWindow* b = root->FindChildByName(L"b");
    ASSERT_NE(b, nullptr);
    // b stays empty because its inclusion of A was refused.
    EXPECT_EQ(b->GetWindow(GDW_FIRSTCHILD), nullptr);
    std::string log = vael::test::ReadFile(folder / "debugger.txt");
    EXPECT_NE(log.find("layout:self includes itself"), std::string::npos) << log;
    EXPECT_NE(log.find("layout:A includes itself"), std::string::npos) << log;
}

// Counts the paints it gets.
class PaintCounter : public DUIWindow {
    // Declares the class under the element name "counter", which XML can use once app.Register has
    // been called.
    DMDECLARE_CLASS_NAME(PaintCounter, DUIWindow, L"counter", L"window", DMREG_Window)
public:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override {
        // Each paint message is counted before being handed on, so the widget still paints
        // normally.
        if (message == plat::WM_PAINT) {
            ++paints;
        }
        return DUIWindow::ProcessWindowMessage(message, wParam, lParam, result);
    }
    int paints = 0;
};

TEST_F(Widgets, TheDrawObjectPaintsOnlyTheInvalidArea) {
    // Registering must come before Build, or the "counter" elements would be unknown.
    app.Register(DMRegHelperT<PaintCounter>());
    Build(
        "<dm><counter name=\"left\" pos=\"0,0,@100,@100\"/>"
        "<counter name=\"right\" pos=\"200,0,@100,@100\"/>"
        "<window name=\"hidden\" pos=\"0,200,@100,@100\" bvisible=\"0\">"
        "<counter name=\"inside\" pos=\"0,0,-0,-0\"/></window></dm>");
    IDMDraw* created = nullptr;
    // The draw object comes from the app's registry and gets a canvas the size of the root.
    ASSERT_EQ(app.CreateRegObj(&created, nullptr, DMREG_Draw), DM_ECODE_OK);
    auto draw = DMSmartPtrT<IDMDraw>::Adopt(created);
    draw->ResizeCanvas(675, 437);

    RECT outer{0, 0, 150, 150};
    RECT inner{10, 10, 20, 20};
    // outer contains inner, so the two invalidations merge into one rectangle.
    draw->InvalidateRect(&outer, RGN_OR);
    draw->InvalidateRect(&inner, RGN_OR);
    std::vector<RECT> rects;
    EXPECT_EQ(draw->GetInvalidateRects(rects), 1) << "one rectangle holds the other";
    EXPECT_EQ(draw->Render(root.get()), DM_ECODE_OK);
    auto* left = static_cast<PaintCounter*>(root->FindChildByName(L"left"));
    auto* right = static_cast<PaintCounter*>(root->FindChildByName(L"right"));
    auto* inside = static_cast<PaintCounter*>(root->FindChildByName(L"inside"));
    EXPECT_EQ(left->paints, 1);
    // left (0..100) meets the invalid 0..150; right (200..300) does not.
    EXPECT_EQ(right->paints, 0) << "outside the invalid area";
    EXPECT_FALSE(draw->IsNeedRender());

    RECT first{0, 0, 10, 10};
    RECT second{250, 50, 260, 60};
    draw->InvalidateRect(&first, RGN_OR);
    draw->InvalidateRect(&second, RGN_OR);
    // first touches left, and second (250..260, 50..60) lies in right, so each paints once more:
    // left reaches 2 and right 1.
    EXPECT_EQ(draw->GetInvalidateRects(rects), 2) << "disjoint rectangles make a region";
    draw->Render(root.get());
    EXPECT_EQ(left->paints, 2);
    EXPECT_EQ(right->paints, 1);

    // This invalidation with nullptr and RGN_COPY is rendered with the hidden window in the tree,
    // yet the counter inside it gets no paint.
    draw->InvalidateRect(nullptr, RGN_COPY);
    draw->Render(root.get());
    EXPECT_EQ(inside->paints, 0) << "a hidden parent's children are not painted";
}

// A widget that hangs over the right and bottom edges of the canvas repaints only the part
// inside the canvas.
TEST_F(Widgets, AWidgetOverTheCanvasEdgeRepaintsInsideTheCanvas) {
    app.Register(DMRegHelperT<PaintCounter>());
    // "over" spans 150..250 × 50..150 on a 200 × 100 canvas.
    Build(
        "<dm><counter name=\"over\" clrbg=\"pbgra(00,00,ff,ff)\" "
        "pos=\"150,50,@100,@100\"/></dm>");
    IDMDraw* created = nullptr;
    ASSERT_EQ(app.CreateRegObj(&created, nullptr, DMREG_Draw), DM_ECODE_OK);
    auto draw = DMSmartPtrT<IDMDraw>::Adopt(created);
    draw->ResizeCanvas(200, 100);

    RECT over = RectOf(L"over");
    // The invalid rectangle is clipped to the canvas: right 250 becomes 200 and bottom 150 becomes
    // 100.
    ASSERT_EQ(draw->InvalidateRect(&over, RGN_OR), DM_ECODE_OK);
    std::vector<RECT> rects;
    ASSERT_EQ(draw->GetInvalidateRects(rects), 1);
    EXPECT_EQ(rects[0].right, 200);
    EXPECT_EQ(rects[0].bottom, 100);
    EXPECT_EQ(draw->Render(root.get()), DM_ECODE_OK);
    EXPECT_EQ(static_cast<PaintCounter*>(root->FindChildByName(L"over"))->paints, 1);

    RECT beyond{300, 300, 400, 400};
    // A rectangle wholly outside the 200 × 100 canvas is refused.
    EXPECT_EQ(draw->InvalidateRect(&beyond, RGN_OR), DM_ECODE_FAIL) << "wholly outside";
}

// A cached widget paints into its cache once; later renders copy the cache until the widget
// itself is invalidated.
TEST_F(Widgets, ACachedWidgetPaintsOnceAndThenCopies) {
    app.Register(DMRegHelperT<PaintCounter>());
    Build(
        "<dm><counter name=\"cached\" bcache=\"1\" clrbg=\"pbgra(00,00,ff,ff)\" "
        "pos=\"0,0,@100,@100\"/></dm>");
    IDMDraw* created = nullptr;
    ASSERT_EQ(app.CreateRegObj(&created, nullptr, DMREG_Draw), DM_ECODE_OK);
    auto draw = DMSmartPtrT<IDMDraw>::Adopt(created);
    draw->ResizeCanvas(675, 437);
    auto* cached = static_cast<PaintCounter*>(root->FindChildByName(L"cached"));
    ASSERT_NE(cached->GetCacheCanvas(), nullptr);

    // Three full renders must give one paint: the first fills the cache and the next two copy it.
    for (int render = 0; render < 3; ++render) {
        draw->InvalidateRect(nullptr, RGN_COPY);
        draw->Render(root.get());
    }
    EXPECT_EQ(cached->paints, 1);
    IDMCanvas* canvas = nullptr;
    draw->GetCanvas(&canvas);
    auto painted = DMSmartPtrT<IDMCanvas>::Adopt(canvas);
    IDMMetaFile* picture = nullptr;
    painted->GetObject(&picture, DMF_BITMAP);
    // The read goes through the draw object's canvas bitmap. Pixel (50, 50) lies inside the
    // widget, so it holds the background colour copied from the cache.
    EXPECT_EQ(static_cast<IDMBitmap*>(picture)->GetPixel(50, 50), 0xFFFF0000u) << "copied";

    // Only invalidating the widget itself makes the next render paint it again.
    cached->Invalidate();
    draw->InvalidateRect(nullptr, RGN_COPY);
    draw->Render(root.get());
    EXPECT_EQ(cached->paints, 2);
}

// Without a host's canvas a zero-size stand-in is handed out; only one is out at a time.
TEST_F(Widgets, OneCanvasAtATime) {
    Build("<dm><window name=\"w\" pos=\"10,10,@50,@50\"/></dm>");
    DUIWindow* widget = root->FindChildByName(L"w");
    // A second canvas is refused until the first is released; afterwards GetCanvas hands one out
    // again.
    IDMCanvas* canvas = widget->GetCanvas(nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(widget->GetCanvas(nullptr, 0), nullptr) << "a second one before the release";
    widget->ReleaseCanvas(canvas);
    IDMCanvas* again = widget->GetCanvas(nullptr, 0);
    EXPECT_NE(again, nullptr);
    widget->ReleaseCanvas(again);
}

TEST_F(Widgets, AButtonsAcceleratorClicksItUnlessDisabled) {
    // The accel attribute ties the button to the container's focus manager.
    Build("<dm><button name=\"save\" accel=\"ctrl+s\" pos=\"0,0,@50,@20\"/></dm>");
    DUIFocusMgr& focus = *container.OnGetFocusMgr();
    // OnKeyDown's first flag is Ctrl, as the "ctrl+s" accelerator shows.
    EXPECT_TRUE(focus.OnKeyDown('S', true, false, false));
    EXPECT_EQ(container.events, std::vector<DMStringT>{L"DMEVT_CMD:save"});
    DUIWindow* save = root->FindChildByName(L"save");
    // A disabled button's accelerator is not taken. After DestroyChild the accelerator is gone as
    // well, and only the first press produced an event.
    save->EnableWindow(false);
    EXPECT_FALSE(focus.OnKeyDown('S', true, false, false));
    root->DestroyChild(save);
    EXPECT_FALSE(focus.OnKeyDown('S', true, false, false)) << "unregistered with the button";
    EXPECT_EQ(container.events.size(), 1u);
}

// The fade runs on the container's ticks, grows by 251 / "animatesteps" per step of at
// least 10 ms up to full alpha, and leaves the animations at the tick after that.
TEST_F(Widgets, HoverFadesAButtonInOverTheAnimationTicks) {
    // The virtual clock lets AdvanceClock move time for the timeline ticks below.
    plat::headless::StartVirtualClock();
    Build(
        "<dm><button name=\"fade\" banimate=\"1\" animatesteps=\"5\" "
        "pos=\"0,0,@50,@20\"/><button name=\"plain\" pos=\"0,30,@50,@20\"/></dm>");
    auto* fade = static_cast<DUIButton*>(root->FindChildByName(L"fade"));
    auto* plain = static_cast<DUIButton*>(root->FindChildByName(L"plain"));
    // Hover on a button without banimate starts no animation.
    plain->ModifyState(DUIWNDSTATE_Hover, 0);
    EXPECT_FALSE(plain->IsAnimating()) << "without banimate";
    fade->ModifyState(DUIWNDSTATE_Hover, 0);
    ASSERT_TRUE(fade->IsAnimating());
    int ticks = 0;
    // Each pass advances 10 ms, the shortest step, then ticks once; 20 ticks cap the loop.
    while (fade->IsAnimating() && ticks < 20) {
        plat::headless::AdvanceClock(10);
        container.OnTimeline();
        ++ticks;
    }
    // With 5 steps, 251 / 5 = 50 alpha per step. Five steps reach 254, and the sixth stops at 255.
    EXPECT_EQ(ticks, 6) << "4 + 5 × 50 is 254; the sixth step stops at 255";
    // The tick after full alpha repaints once and removes the fade; the tick after that repaints
    // nothing.
    int before = container.invalidations;
    container.OnTimeline();
    container.OnTimeline();
    EXPECT_EQ(container.invalidations, before + 1) << "removed after one last repaint";

    // Leaving and re-entering hover restarts the fade, and setting push-down then ends it.
    fade->ModifyState(0, DUIWNDSTATE_Hover);
    fade->ModifyState(DUIWNDSTATE_Hover, 0);
    ASSERT_TRUE(fade->IsAnimating());
    fade->ModifyState(DUIWNDSTATE_PushDown, 0);
    EXPECT_FALSE(fade->IsAnimating()) << "another state change ends the fade";
    plat::headless::StopVirtualClock();
}

TEST_F(Widgets, TipDescriptions) {
    Build(
        "<dm><window name=\"tipped\" tiptext=\"hello\" tipdelay=\"300\" "
        "pos=\"10,10,@50,@20\"/><window name=\"plain\" pos=\"10,40,@50,@20\"/>"
        "<processctrl name=\"bar\" bshowtip=\"1\" value=\"42\" pos=\"10,70,@50,@20\"/>"
        "</dm>");
    DMToolTipInfo info;
    // "plain" has no tip text, so it fails. "tipped" gives its text, its 300 ms delay and its
    // target rectangle.
    EXPECT_EQ(root->FindChildByName(L"plain")->OnUpdateToolTip({}, info), DM_ECODE_FAIL);
    ASSERT_EQ(root->FindChildByName(L"tipped")->OnUpdateToolTip({}, info), DM_ECODE_OK);
    EXPECT_EQ(info.strTip, L"hello");
    EXPECT_EQ(info.iDelayTime, 300);
    EXPECT_EQ(info.rcTarget.left, 10);
    // The progress control with bshowtip gives its value as the text, with a delay of 50 although
    // no tipdelay is set.
    ASSERT_EQ(root->FindChildByName(L"bar")->OnUpdateToolTip({}, info), DM_ECODE_OK);
    EXPECT_EQ(info.strTip, L"42");
    EXPECT_EQ(info.iDelayTime, 50);
}

// Counts the window-less timer messages it gets.
class TimerCounter : public DUIWindow {
public:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override {
        // The value 2338 is the message counted as the window-less timer's; its wParam is the
        // timer id.
        if (message == 2338) {
            ids.push_back(wParam);
        }
        return DUIWindow::ProcessWindowMessage(message, wParam, lParam, result);
    }
    std::vector<WPARAM> ids;
};

// The window-less timer of a widget that is gone is killed at its next tick.
TEST_F(Widgets, TimersOfAGoneWidgetStop) {
    plat::headless::StartVirtualClock();
    // After InsertChild, root holds the widget, and DestroyChild removes it before its 50 ms timer
    // fires.
    auto* widget = new TimerCounter;
    root->InsertChild(widget);
    ASSERT_EQ(widget->SetTimerEx(7, 50), DM_ECODE_OK);
    root->DestroyChild(widget);
    // 60 ms passes the 50 ms interval, so pumping the queue delivers the tick, after which the
    // timer table must be empty.
    plat::headless::AdvanceClock(60);
    plat::MSG message{};
    while (plat::PeekMessageW(&message, nullptr, 0, 0, plat::PM_REMOVE)) {
        plat::DispatchMessageW(&message);
    }
    int left = 0;
    // Counts the entries left in the app's timer table.
    app.GetTimerTable().m_timers.ForEach([&](plat::UINT_PTR, const DUITimer::Entry&) { ++left; });
    EXPECT_EQ(left, 0);
    plat::headless::StopVirtualClock();
}

// Without memory for a fragment's own canvas, the fragment is painted in place.
class StingyRender : public DMRenderImpl {
    DMDECLARE_CLASS_NAME(StingyRender, DMRenderImpl, L"StingyRender", L"IDMRender", DMREG_Render)
public:
    DMCode CreateCanvas(int width, int height, IDMCanvas** canvas) override {
        // Widths 1 to 99 are refused, so the 10-pixel fragments get no canvas of their own. The
        // 675-wide canvas and zero-width requests still go through.
        if (width > 0 && width < 100) {
            return DM_ECODE_FAIL;
        }
        return DMRenderImpl::CreateCanvas(width, height, canvas);
    }
};

TEST_F(Widgets, FragmentsArePaintedWithoutCanvasesOfTheirOwn) {
    app.Register(DMRegHelperT<PaintCounter>());
    app.Register(DMRegHelperT<StingyRender>());
    // StingyRender becomes the default render before Build and the draw object, so both use it.
    ASSERT_EQ(app.SetDefRegObj(L"StingyRender", DMREG_Render), DM_ECODE_OK);
    Build(
        "<dm><counter name=\"left\" clrbg=\"pbgra(00,00,ff,ff)\" pos=\"0,0,@100,@100\"/>"
        "<counter name=\"right\" pos=\"200,0,@100,@100\"/></dm>");
    IDMDraw* created = nullptr;
    ASSERT_EQ(app.CreateRegObj(&created, nullptr, DMREG_Draw), DM_ECODE_OK);
    auto draw = DMSmartPtrT<IDMDraw>::Adopt(created);
    draw->ResizeCanvas(675, 437);
    RECT first{0, 0, 10, 10};
    RECT second{250, 50, 260, 60};
    draw->InvalidateRect(&first, RGN_OR);
    draw->InvalidateRect(&second, RGN_OR);
    std::vector<RECT> rects;
    ASSERT_EQ(draw->GetInvalidateRects(rects), 2);
    EXPECT_EQ(draw->Render(root.get()), DM_ECODE_OK);
    EXPECT_EQ(static_cast<PaintCounter*>(root->FindChildByName(L"left"))->paints, 1);
    EXPECT_EQ(static_cast<PaintCounter*>(root->FindChildByName(L"right"))->paints, 1);
    IDMCanvas* canvas = nullptr;
    draw->GetCanvas(&canvas);
    auto held = DMSmartPtrT<IDMCanvas>::Adopt(canvas);
    // Row 5, column 5 lies in the first fragment over left's background. Column 50 of that row
    // lies inside left but outside both fragments, so it stays zero.
    EXPECT_EQ(held->GetPixelBits(nullptr)[5 * 675 + 5], 0xFFFF0000u);
    EXPECT_EQ(held->GetPixelBits(nullptr)[5 * 675 + 50], 0u) << "outside the fragments";
}

TEST_F(Widgets, TimersOfWidgets) {
    // HostTimerId's expected value for ids 5 and 3 is written out and compared exactly.
    EXPECT_EQ(DUIWindow::HostTimerId(5, 3), (static_cast<plat::UINT_PTR>(0x83) << 24) | 5);
    plat::headless::StartVirtualClock();
    auto* widget = new TimerCounter;
    root->InsertChild(widget);
    // SetTimerEx is window-less and reaches the widget as message 2338. SetTimer goes to the host
    // window, so the widget records only 7.
    EXPECT_EQ(widget->SetTimerEx(7, 50), DM_ECODE_OK);
    EXPECT_EQ(widget->SetTimer(3, 50), DM_ECODE_OK) << "on the host window";
    plat::headless::AdvanceClock(60);
    plat::MSG message{};
    while (plat::PeekMessageW(&message, nullptr, 0, 0, plat::PM_REMOVE)) {
        plat::DispatchMessageW(&message);
    }
    EXPECT_EQ(widget->ids, (std::vector<WPARAM>{7}));
    EXPECT_EQ(widget->KillTimerEx(7), DM_ECODE_OK);
    // Killing the same window-less timer a second time fails.
    EXPECT_EQ(widget->KillTimerEx(7), DM_ECODE_FAIL);
    EXPECT_EQ(widget->KillTimer(3), DM_ECODE_OK);
    EXPECT_EQ(widget->SetTimer(128, 50), DM_ECODE_FAIL) << "ids stop at 127";
    plat::headless::StopVirtualClock();
}

// The value text of a progress bar is drawn with the style's colour and font.
TEST_F(Widgets, ProgressValueTextUsesTheStyle) {
    Build(
        "<dm><processctrl name=\"bar\" value=\"42\" textformat=\"%d%%\" "
        "clrtext=\"pbgra(00,ff,00,ff)\" align=\"left\" pos=\"0,0,@100,@30\"/></dm>");
    DUIWindow* bar = root->FindChildByName(L"bar");
    // The progress control's dialog code is 1.
    EXPECT_EQ(bar->OnGetDlgCode(), 1u);
    IDMRender* render = nullptr;
    app.GetDefRegObj(&render, DMREG_Render);
    auto renderer = DMSmartPtrT<IDMRender>::Adopt(render);
    IDMCanvas* created = nullptr;
    renderer->CreateCanvas(100, 30, &created);
    auto canvas = DMSmartPtrT<IDMCanvas>::Adopt(created);
    // The canvas is handed to the paint as the message's wParam.
    bar->SendMessage(plat::WM_PAINT, reinterpret_cast<WPARAM>(canvas.get()));
    int green = 0;
    const std::uint32_t* pixels = canvas->GetPixelBits(nullptr);
    // Counts pixels whose byte at bits 8–15 is above 0x80 while the bytes at bits 16–23 and 0–7
    // are below 0x40.
    for (int i = 0; i < 100 * 30; ++i) {
        std::uint32_t pixel = pixels[i];
        green += (pixel >> 8 & 0xFF) > 0x80 && (pixel >> 16 & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
    }
    EXPECT_GT(green, 5) << "drawn in the style's text colour";
    // After painting, the canvas's text colour must equal a default DMColor.
    EXPECT_EQ(canvas->GetTextColor().ToValue(), DMColor().ToValue())
        << "the canvas's colour is put back";
}

TEST_F(Widgets, MultiLineTextBreaksAtBackslashN) {
    Build("<dm><window name=\"label\" pos=\"0,0,@200,@100\"/></dm>");
    DUIWindow* label = root->FindChildByName(L"label");
    IDMRender* render = nullptr;
    app.GetDefRegObj(&render, DMREG_Render);
    auto renderer = DMSmartPtrT<IDMRender>::Adopt(render);
    IDMCanvas* created = nullptr;
    renderer->CreateCanvas(200, 100, &created);
    auto canvas = DMSmartPtrT<IDMCanvas>::Adopt(created);
    SIZE letter{};
    // The size of one letter in the canvas's font is the base for every expected height.
    canvas->MeasureText(L"A", 1, letter);
    RECT one{0, 0, 200, 100};
    // DT_CALCRECT only measures, setting the rectangle's bottom. The C++ literal holds a backslash
    // and an n, which breaks the text: two lines plus the spacing of 5.
    label->DrawMultiLineText(canvas.get(), L"ab\\ncd", -1, one, DT_CALCRECT, 5);
    EXPECT_EQ(one.bottom, letter.cy + 5 + letter.cy) << "two lines";
    RECT feed{0, 0, 200, 100};
    // A real line feed does not break, so the text measures one line.
    label->DrawMultiLineText(canvas.get(), L"ab\ncd", -1, feed, DT_CALCRECT, 5);
    EXPECT_EQ(feed.bottom, letter.cy) << "a line feed character does not break";
    // Two letters plus one pixel wide fits two A's, so four A's with spacing 0 make two lines.
    RECT narrow{0, 0, letter.cx * 2 + 1, 100};
    label->DrawMultiLineText(canvas.get(), L"AAAA", -1, narrow, DT_CALCRECT, 0);
    EXPECT_EQ(narrow.bottom, 2 * letter.cy) << "a character that does not fit starts a line";
}

TEST_F(Widgets, TabMovesTheFocusAndAcceleratorsReachTheirHandler) {
    // The widgets are a; b with its child b1; "off" disabled; "gone" hidden; and "plain", which is
    // not focusable.
    Build(
        "<dm><window name=\"a\" pos=\"0,0,10,10\" bfocusable=\"1\"/>"
        "<window name=\"b\" pos=\"0,20,50,50\" bfocusable=\"1\">"
        "<window name=\"b1\" pos=\"0,0,10,10\" bfocusable=\"1\"/></window>"
        "<window name=\"off\" pos=\"0,60,10,70\" bfocusable=\"1\" bdisable=\"1\"/>"
        "<window name=\"gone\" pos=\"0,80,10,90\" bfocusable=\"1\" bvisible=\"0\"/>"
        "<window name=\"plain\" pos=\"0,100,10,110\"/></dm>");
    // A separate focus manager on the root, not the container's.
    DUIFocusMgr focus(root.get());
    auto handleOf = [&](const wchar_t* name) { return root->FindChildByName(name)->GetDUIWnd(); };
    std::vector<DUIWND> visited;
    for (int i = 0; i < 4; ++i) {
        // Key 9 without modifiers moves forward; every press reports it was taken.
        EXPECT_TRUE(focus.OnKeyDown(9, false, false, false));
        visited.push_back(focus.GetFocusedWnd());
    }
    EXPECT_EQ(visited, (std::vector<DUIWND>{handleOf(L"a"), handleOf(L"b"), handleOf(L"b1"),
                                            handleOf(L"a")}))
        << "disabled, hidden and unfocusable widgets are passed over, and the search wraps";
    // The second flag is Shift, so the focus goes back from a to b1.
    focus.OnKeyDown(9, false, true, false);
    EXPECT_EQ(focus.GetFocusedWnd(), handleOf(L"b1")) << "Shift+Tab goes back";

    // Storing clears the focus, and restoring puts b1 back.
    focus.StoreFocusedView();
    EXPECT_EQ(focus.GetFocusedWnd(), 0u);
    focus.RestoreFocusedView();
    EXPECT_EQ(focus.GetFocusedWnd(), handleOf(L"b1"));

    struct Saver : IDMAccelHandler {
        bool OnAccelPressed(DWORD accel) override {
            pressed.push_back(accel);
            return true;
        }
        std::vector<DWORD> pressed;
    } saver;
    // The handler receives the parsed "ctrl+s" value, compared below as written.
    focus.RegisterAccel(DUIAccel::ParseAccel(L"ctrl+s"), &saver);
    EXPECT_TRUE(focus.OnKeyDown('S', true, false, false));
    // Without Ctrl the key matches nothing.
    EXPECT_FALSE(focus.OnKeyDown('S', false, false, false));
    focus.UnregisterAllAccel(&saver);
    // After unregistering, the key is not taken, so saver saw only the first press.
    EXPECT_FALSE(focus.OnKeyDown('S', true, false, false));
    EXPECT_EQ(saver.pressed, (std::vector<DWORD>{0x20053}));
}

TEST_F(Widgets, FocusChangesFireEventsAndRepaintTheWidgets) {
    Build(
        "<dm><window name=\"a\" pos=\"0,0,10,10\" bfocusable=\"1\"/>"
        "<window name=\"b\" pos=\"0,20,10,30\" bfocusable=\"1\"/></dm>");
    // This container is built on the root and swapped in for the test. It is swapped back at the
    // end because it is local and the root lives on into TearDown.
    vael::test::StandInContainer focusing(root.get());
    root->SetContainer(&focusing);
    struct Recorder {
        DMCode On(DMEventArgs* event) {
            seen.push_back(DMStringT(event->m_szNameFrom) + L":" + event->GetEventName());
            return DM_ECODE_OK;
        }
        std::vector<DMStringT> seen;
    } recorder;
    DUIWindow* a = root->FindChildByName(L"a");
    DUIWindow* b = root->FindChildByName(L"b");
    for (DUIWindow* widget : {a, b}) {
        for (int id : {int(DMEventSetFocusArgs::EventID), int(DMEventKillFocusArgs::EventID)}) {
            widget->GetEventMgr().SubscribeEvent(id, Subscriber(&Recorder::On, &recorder));
        }
    }
    // a's first focus comes before `repaints` is read, so its repaint is not counted.
    a->SetFocus();
    int repaints = focusing.invalidations;
    b->SetFocus();
    // Moving the focus invalidates two widgets: the one losing it and the one gaining it.
    EXPECT_EQ(focusing.invalidations - repaints, 2) << "the widget losing and the one gaining";
    // KillFocus on a widget without the focus fails and leaves b focused.
    EXPECT_NE(a->KillFocus(), DM_ECODE_OK) << "a widget without the focus leaves it alone";
    EXPECT_EQ(focusing.OnGetFocusWnd(), b->GetDUIWnd());
    b->KillFocus();
    EXPECT_EQ(focusing.OnGetFocusWnd(), 0u);
    // Events arrive in order, each named by m_szNameFrom, the sending widget's name.
    EXPECT_EQ(recorder.seen, (std::vector<DMStringT>{L"a:DMEVT_SETFOCUS", L"a:DMEVT_KILLFOCUS",
                                                     L"b:DMEVT_SETFOCUS", L"b:DMEVT_KILLFOCUS"}));
    root->SetContainer(&container);
}

TEST_F(Widgets, TextIsMeasuredInTheFontItsAncestorsGiveIt) {
    // The font is set on "big" only; "label" inherits it, while "small" measures in the default
    // font.
    Build(
        "<dm><window name=\"big\" pos=\"0,0,600,100\" font=\"face:宋体,size:40\">"
        "<window name=\"label\" pos=\"0,0,10,10\" text=\"text\"/></window>"
        "<window name=\"small\" pos=\"0,200,10,210\" text=\"text\"/></dm>");
    SIZE big{};
    SIZE small{};
    root->FindChildByName(L"label")->GetDesiredSize(big);
    root->FindChildByName(L"small")->GetDesiredSize(small);
    // The label must be at least 40 high and more than twice as wide as the same text in "small".
    EXPECT_GE(big.cy, 40);
    EXPECT_GT(big.cx, 2 * small.cx);
}

TEST_F(Widgets, AFocusedWidgetWithShowDrawFocusDrawsAFrame) {
    Build(
        "<dm><window name=\"f\" pos=\"0,0,40,20\" bfocusable=\"1\" "
        "bshowdrawfocus=\"1\"/></dm>");
    // Same swap of containers as in the focus-event test, undone at the end.
    vael::test::StandInContainer focusing(root.get());
    root->SetContainer(&focusing);
    DUIWindow* widget = root->FindChildByName(L"f");
    // Paints the widget onto a fresh 40 × 20 canvas and counts the pixels in row 2 that are
    // non-zero and whose two lowest bytes are equal.
    auto paint = [&] {
        DMSmartPtrT<IDMCanvas> canvas = NewCanvas(40, 20);
        widget->SendMessage(plat::WM_PAINT, reinterpret_cast<WPARAM>(canvas.get()));
        int grey = 0;
        for (int x = 0; x < 40; ++x) {
            std::uint32_t pixel = canvas->GetPixelBits(nullptr)[2 * 40 + x];
            grey += pixel != 0 && (pixel & 0xFF) == ((pixel >> 8) & 0xFF);
        }
        return grey;
    };
    EXPECT_EQ(paint(), 0) << "no frame without the focus";
    widget->SetFocus();
    EXPECT_GT(paint(), 10) << "a grey line along the top, 2 pixels in";
    // The container is reset before `focusing` goes out of scope.
    root->SetContainer(&container);
}

}  // namespace
