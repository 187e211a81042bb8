// The scroll-bar base in a host window on the headless driver: which bars a content size
// shows, the parts of a bar, the arrows' auto-repeat, the thumb drag and the wheel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DMApp.h"
#include "DMHWnd.h"
#include "DMRectHelpers.h"
#include "DUIScrollBase.h"
#include "MessagePump.h"
#include "PictureWriter.h"
#include "TempDir.h"
#include "plat/drive_map.h"
#include "plat/headless.h"
#include "plat/messages.h"
#include "plat/show_commands.h"

using namespace DM;

namespace {

// Screen position of the host window; MoveTo adds it to a client point because the headless mouse
// moves in screen coordinates.
constexpr LONG kWindowX = 300;
constexpr LONG kWindowY = 200;

// A 100 × 100 list at 10,10 and a 100 × 40 one below it, in a window away from the screen's
// corner, on a dark background that shows wherever a bar was not drawn.
constexpr const char* kLayout = R"xml(<dm initsize="200,200" clrbg="pbgra(20,20,20,ff)">
  <root>
    <ScrollBase name="list" pos="10,10,@100,@100" sbwidth="16"/>
    <ScrollBase name="short" pos="10,120,@100,@40" sbwidth="16"/>
  </root>
</dm>)xml";

// A scroll-bar picture of nine 16-pixel cells by four states, each cell of its own colour, so
// that a picture shows which part was drawn in which state.
constexpr int kCell = 16;
// Red steps 0x18 per column and green 0x40 per state, so all 36 cells differ and no byte
// overflows: column 8 gives red 0xE0 and state 3 gives green 0xF0. Column 2 in state 1, for
// example, is red 0x50, green 0x70.
vael::test::Rgba CellColour(int column, int state) {
    return {static_cast<std::uint8_t>(0x20 + 0x18 * column),
            static_cast<std::uint8_t>(0x30 + 0x40 * state), 0x80, 0xFF};
}
// The cell as the presented picture holds it: opaque BGRA in one value.
std::uint32_t Cell(int column, int state) {
    vael::test::Rgba colour = CellColour(column, state);
    // Packs alpha, red, green and blue from the top byte down, the form the presented picture's
    // pixels compare against. Column 2 in state 1 gives 0xFF507080.
    return 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b;
}
// Builds a picture 144 pixels wide and 64 high, row by row: x / 16 picks the part column and y /
// 16 the state row.
std::string ScrollBarPicture() {
    std::vector<vael::test::Rgba> pixels;
    for (int y = 0; y < 4 * kCell; ++y) {
        for (int x = 0; x < 9 * kCell; ++x) {
            pixels.push_back(CellColour(x / kCell, y / kCell));
        }
    }
    return vael::test::WritePng(9 * kCell, 4 * kCell, pixels);
}

// The skin's columns: the vertical bar's arrows, thumb and rail; the horizontal bar's four
// columns further on; the corner last.
constexpr int kUpColumn = 0;
constexpr int kDownColumn = 1;
constexpr int kThumbColumn = 2;
constexpr int kRailColumn = 3;
// An offset rather than a column: adding it to an arrow, thumb or rail column gives that part's
// column on the horizontal bar, 4 to 7.
constexpr int kHorizontal = 4;
constexpr int kCornerColumn = 8;

class ScrollBase : public ::testing::Test {
protected:
    // Order matters: the headless driver comes first, the files must exist before the pack is
    // loaded, and the skin gets its picture before any widget is given it. Pumping at the end lets
    // creation, showing and the first paint finish before a test reads any state.
    void SetUp() override {
        plat::headless::Use();
        vael::test::WriteFile(folder.path() / "layout/scroll.xml", kLayout);
        vael::test::WriteFile(folder.path() / "layout/dmindex.xml",
                              "<resource><layout><file name=\"scroll\" "
                              "path=\"layout\\scroll.xml\"/></layout></resource>");
        vael::test::WriteFile(folder.path() / "themes/dmindex.xml", "<resource/>");
        // LoadResPack wants the folder as a Windows path passed through the WPARAM, so the host
        // path is converted and kept alive in root for the call.
        std::wstring root = plat::WindowsPathFromHostW(folder.path());
        ASSERT_EQ(app.LoadResPack(reinterpret_cast<WPARAM>(root.c_str()), 0, nullptr), DM_ECODE_OK);
        IDMSkin* made = nullptr;
        // The skin is made by its registered name and type, and is then fed the picture's PNG
        // bytes.
        ASSERT_EQ(app.CreateRegObj(reinterpret_cast<DMBase**>(&made), L"scrollbar", DMREG_Skin),
                  DM_ECODE_OK);
        skin.Attach(made);
        std::string png = ScrollBarPicture();
        skin->SetBitmap(reinterpret_cast<const BYTE*>(png.data()), png.size(), L"png");
        host.Attach(new DMHWnd);
        host->DM_CreateWindow(L"scroll", kWindowX, kWindowY);
        host->ShowWindow(plat::SW_SHOW);
        Pump();
    }
    // Stops the virtual clock even in tests that never started it.
    void TearDown() override {
        host->DestroyWindow();
        plat::headless::StopVirtualClock();
    }

    void Pump() { vael::test::PumpMessages(); }
    // A scroll base with the skin and a content size.
    DUIScrollBase* List(const wchar_t* name, SIZE range) {
        // The cast assumes the named child is a scroll base. The skin is set straight on the
        // member, then SetRangeSize decides which bars show for the given content size.
        auto* list = static_cast<DUIScrollBase*>(host->FindChildByName(name));
        list->m_pSbSkin = skin;
        list->SetRangeSize(range);
        return list;
    }
    // Moves the pointer to a point of the host's client area.
    void MoveTo(POINT point) {
        plat::headless::MoveMouse(kWindowX + point.x, kWindowY + point.y);
        Pump();
    }
    // Integer halves: a rect from 94 to 110 has its centre at 102.
    static POINT Centre(const RECT& rect) {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Advances the virtual clock, then pumps so that timers that fell due run before the test
    // checks.
    void Wait(DWORD milliseconds) {
        plat::headless::AdvanceClock(milliseconds);
        Pump();
    }

    vael::test::TempDir folder;
    DMApp app;
    DMSmartPtrT<IDMSkin> skin;
    DMSmartPtrT<DMHWnd> host;
};

// Records the scroll events of a widget as (code, vertical).
struct ScrollRecorder {
    DMCode On(DMEventArgs* event) {
        auto* scroll = static_cast<DMEventOnScrollArgs*>(event);
        seen.emplace_back(scroll->m_iSbCode, scroll->m_bVert);
        return DM_ECODE_OK;
    }
    // Counts only vertical-bar events with the given code; the comparison adds 1 or 0.
    int Count(int code) const {
        int count = 0;
        for (const auto& [seenCode, vertical] : seen) {
            count += seenCode == code && vertical;
        }
        return count;
    }
    std::vector<std::pair<int, bool>> seen;
};

// The list is 100 by 100 with bars 16 wide. Content of 80 by 150 needs the vertical bar, which
// narrows the client area to 84. Content of 90 by 150 then no longer fits that width and adds the
// horizontal bar as well. Content of 150 by 80 still fits the 84 left under a horizontal bar, so
// no vertical bar is added.
TEST_F(ScrollBase, TheContentSizeDecidesWhichBarsShow) {
    struct Case {
        SIZE range;
        int bars;
        RECT client;
    };
    const Case cases[] = {
        {{80, 80}, 0, {10, 10, 110, 110}},
        {{80, 150}, DMSB_VERT, {10, 10, 94, 110}},
        {{90, 150}, DMSB_BOTH, {10, 10, 94, 94}},
        {{150, 80}, DMSB_HORZ, {10, 10, 110, 94}},
    };
    // A 300 by 300 range first, so that position 50 lies within it and sticks.
    DUIScrollBase* list = List(L"list", {300, 300});
    list->SetScrollPos(true, 50, false);
    EXPECT_EQ(list->m_ptCurPos.y, 50);
    for (const Case& c : cases) {
        list->SetRangeSize(c.range);
        RECT client{};
        list->GetClientRect(client);
        EXPECT_EQ(list->m_wBarVisible, c.bars) << c.range.cx << "x" << c.range.cy;
        EXPECT_TRUE(EqualRects(client, c.client)) << c.range.cx << "x" << c.range.cy;
    }
    list->SetRangeSize({80, 80});
    EXPECT_EQ(list->GetScrollPos(true), 0) << "content that fits scrolls back to the start";
    EXPECT_EQ(list->m_ptCurPos.y, 0);
}

// The short list is 40 high; two 16-pixel arrows leave a rail of 8. The page parts start at 120 +
// 16 and take 4 pixels each.
TEST_F(ScrollBase, AShortRailOrAFullPageHasNoThumb) {
    DUIScrollBase* shortList = List(L"short", {80, 400});
    EXPECT_TRUE(IsEmptyRect(shortList->GetSbPartRect(true, SB_THUMB_PART, true)))
        << "a rail of 8 pixels is below the minimum thumb";
    RECT before = shortList->GetSbPartRect(true, SB_PAGEUP_PART, true);
    RECT after = shortList->GetSbPartRect(true, SB_PAGEDOWN_PART, true);
    EXPECT_EQ(before.top, 120 + 16);
    EXPECT_EQ(before.bottom, after.top) << "the page parts split the rail in halves";
    EXPECT_EQ(after.bottom - after.top, 4);

    // In the 100-high list the rail is 100 - 32 = 68 pixels; a page of 100 in a range of 1000 asks
    // for a thumb below the minimum.
    DUIScrollBase* list = List(L"list", {80, 1000});
    EXPECT_EQ(list->GetSbPartRect(true, SB_THUMB_PART, true).bottom -
                  list->GetSbPartRect(true, SB_THUMB_PART, true).top,
              18)
        << "a thumb smaller than the minimum grows to it";
    // Positions 0 to 99 are 100 positions, all covered by one page of 100, so no thumb is drawn.
    list->SetScrollRange(true, 0, 99, true);
    EXPECT_TRUE(IsEmptyRect(list->GetSbPartRect(true, SB_THUMB_PART, true)))
        << "a page of 100 covers the range 0..99";
}

TEST_F(ScrollBase, AHeldArrowRepeatsAfterHalfASecondEvery50Milliseconds) {
    // The virtual clock lets Wait step time exactly; TearDown stops it.
    plat::headless::StartVirtualClock();
    DUIScrollBase* list = List(L"list", {80, 1000});
    ScrollRecorder recorder;
    list->GetEventMgr().SubscribeEvent(DMEventOnScrollArgs::EventID,
                                       Subscriber(&ScrollRecorder::On, &recorder));
    RECT down = list->GetSbPartRect(true, SB_LINEDOWN_PART, true);
    // Each line step here moves the position by 10, so after four events it stands at 40.
    MoveTo(Centre(down));
    plat::headless::PressButton();
    Pump();
    EXPECT_EQ(recorder.Count(SB_LINEDOWN_PART), 1) << "the press scrolls once";
    EXPECT_EQ(list->GetScrollPos(true), 10);
    // 499 ms after the press nothing more has happened; the 500th ms brings the second event, and
    // each further 50 ms brings another.
    Wait(499);
    EXPECT_EQ(recorder.Count(SB_LINEDOWN_PART), 1);
    Wait(1);
    EXPECT_EQ(recorder.Count(SB_LINEDOWN_PART), 2);
    Wait(50);
    EXPECT_EQ(recorder.Count(SB_LINEDOWN_PART), 3);
    // The point 150, 150 lies outside the list, yet the held button keeps repeating.
    MoveTo({150, 150});
    Wait(50);
    EXPECT_EQ(recorder.Count(SB_LINEDOWN_PART), 4) << "off the arrow, still held";
    plat::headless::ReleaseButton();
    Pump();
    Wait(500);
    EXPECT_EQ(recorder.Count(SB_LINEDOWN_PART), 4) << "the release stops the repetition";
    EXPECT_EQ(host->OnGetCapture(), 0u) << "released away from the bar";
    EXPECT_EQ(list->GetScrollPos(true), 40);
}

// The list starts at position 0 with its thumb at the top of the rail.
TEST_F(ScrollBase, DraggingTheThumbTracksAndSetsThePosition) {
    DUIScrollBase* list = List(L"list", {80, 1000});
    ScrollRecorder recorder;
    list->GetEventMgr().SubscribeEvent(DMEventOnScrollArgs::EventID,
                                       Subscriber(&ScrollRecorder::On, &recorder));
    POINT thumb = Centre(list->GetSbPartRect(true, SB_THUMB_PART, true));
    MoveTo(thumb);
    plat::headless::PressButton();
    Pump();
    EXPECT_TRUE(list->m_bDragging);
    // The 30 pixels across do nothing to a vertical bar; only the 10 pixels down count. The range
    // of 1000 minus a page of 100 leaves 900 positions.
    MoveTo({thumb.x + 30, thumb.y + 10});
    // A rail of 68 with a thumb of 18 moves 900 positions over 50 pixels: 18 per pixel.
    EXPECT_EQ(std::as_const(*list).Info(true).nTrackPos, 180);
    EXPECT_EQ(recorder.Count(SB_CODE_TRACK), 1);
    plat::headless::ReleaseButton();
    Pump();
    EXPECT_FALSE(list->m_bDragging);
    EXPECT_EQ(list->GetScrollPos(true), 180);
    // A track position of -1 means no drag is under way.
    EXPECT_EQ(std::as_const(*list).Info(true).nTrackPos, -1);
    EXPECT_EQ(recorder.Count(SB_CODE_SETPOS), 1);
}

TEST_F(ScrollBase, TheWheelStepsWholeNotchesOverTheWidgetUnderThePointer) {
    DUIScrollBase* list = List(L"list", {80, 1000});
    list->SetScrollPos(true, 50, false);
    // The point 50, 50 lies inside the list, which spans 10 to 110.
    MoveTo({50, 50});
    // 240 is two notches of 120 upwards, so the position moves from 50 to 30 in two line steps of
    // 10.
    plat::headless::TurnWheel(240);
    Pump();
    EXPECT_EQ(list->GetScrollPos(true), 30) << "two line steps up";
    plat::headless::TurnWheel(60);
    Pump();
    EXPECT_EQ(list->GetScrollPos(true), 30) << "half a notch is no step";
    plat::headless::TurnWheel(-120);
    Pump();
    EXPECT_EQ(list->GetScrollPos(true), 40);
    // With bnowheelscroll set, the list ignores the wheel, so the position stays at 40.
    list->SetAttribute(L"bnowheelscroll", L"1", false);
    plat::headless::TurnWheel(-120);
    Pump();
    EXPECT_EQ(list->GetScrollPos(true), 40);
}

// Each part shows its own cell, in the state the mouse puts it in.
TEST_F(ScrollBase, EachPartIsPaintedFromItsCellInItsState) {
    // Content 90 wide exceeds the 84 left beside the vertical bar, so both bars show. The pointer
    // is parked outside the list so that no part starts out hovered.
    DUIScrollBase* list = List(L"list", {90, 1000});
    MoveTo({150, 150});
    auto shown = [&](const RECT& part) {
        // The picture's coordinates are the host's client coordinates, the same ones the part
        // rectangles use.
        auto picture = plat::headless::PresentedPicture(host->m_hWnd);
        POINT centre = Centre(part);
        return picture->At(centre.x, centre.y);
    };
    auto part = [&](bool vertical, int code) { return list->GetSbPartRect(vertical, code, true); };
    RECT base = list->m_rcWindow;
    // The corner is the 16 by 16 square where the two bars meet, at the list's bottom right.
    RECT corner{base.right - 16, base.bottom - 16, base.right, base.bottom};
    struct Case {
        RECT rect;
        int column;
    };
    const Case normal[] = {
        {part(true, SB_LINEUP_PART), kUpColumn},
        {part(true, SB_LINEDOWN_PART), kDownColumn},
        {part(true, SB_THUMB_PART), kThumbColumn},
        {part(true, SB_PAGEDOWN_PART), kRailColumn},
        {part(false, SB_LINEUP_PART), kHorizontal + kUpColumn},
        {part(false, SB_LINEDOWN_PART), kHorizontal + kDownColumn},
        {part(false, SB_THUMB_PART), kHorizontal + kThumbColumn},
        {part(false, SB_PAGEDOWN_PART), kHorizontal + kRailColumn},
        {corner, kCornerColumn},
    };
    for (const Case& c : normal) {
        EXPECT_EQ(shown(c.rect), Cell(c.column, 0)) << "column " << c.column;
    }
    // The client area shows the dark background, not a bar cell.
    EXPECT_NE(shown(list->m_rcClient), Cell(kRailColumn, 0)) << "the client area";

    RECT thumb = part(true, SB_THUMB_PART);
    MoveTo(Centre(thumb));
    EXPECT_EQ(shown(thumb), Cell(kThumbColumn, 1)) << "hover";
    EXPECT_EQ(shown(part(true, SB_LINEUP_PART)), Cell(kUpColumn, 0));
    RECT down = part(true, SB_LINEDOWN_PART);
    MoveTo(Centre(down));
    plat::headless::PressButton();
    Pump();
    EXPECT_EQ(shown(down), Cell(kDownColumn, 2)) << "pressed";
    plat::headless::ReleaseButton();
    Pump();
    EXPECT_EQ(shown(down), Cell(kDownColumn, 1)) << "released, still hovered";

    // Leaving only the horizontal bar enabled draws the vertical bar in its disabled row, even
    // though its arrow is still hovered.
    list->SetAttribute(L"sbenable", std::to_wstring(DMSB_HORZ), false);
    Pump();
    EXPECT_EQ(shown(down), Cell(kDownColumn, 3)) << "a disabled bar";
    EXPECT_EQ(shown(part(false, SB_LINEDOWN_PART)), Cell(kHorizontal + kDownColumn, 0));
}

// Drawing at once what the mouse changed leaves the rest of the bar as it is.
TEST_F(ScrollBase, HoldingTheThumbOrAnArrowRedrawsOnlyWhatChanged) {
    DUIScrollBase* list = List(L"list", {80, 1000});
    auto shown = [&](int code) {
        auto picture = plat::headless::PresentedPicture(host->m_hWnd);
        POINT centre = Centre(list->GetSbPartRect(true, code, true));
        return picture->At(centre.x, centre.y);
    };
    POINT thumb = Centre(list->GetSbPartRect(true, SB_THUMB_PART, true));
    MoveTo(thumb);
    plat::headless::PressButton();
    Pump();
    // Only the held thumb changes to the pressed row; both arrows keep the normal row.
    EXPECT_EQ(shown(SB_THUMB_PART), Cell(kThumbColumn, 2));
    EXPECT_EQ(shown(SB_LINEUP_PART), Cell(kUpColumn, 0)) << "the arrows stay while it is held";
    EXPECT_EQ(shown(SB_LINEDOWN_PART), Cell(kDownColumn, 0));
    plat::headless::ReleaseButton();
    Pump();

    // The press as the host delivers it, and the picture before the next repaint.
    POINT down = Centre(list->GetSbPartRect(true, SB_LINEDOWN_PART, true));
    list->SendMessage(plat::WM_NCLBUTTONDOWN, 0, plat::PointToLParam(down));
    EXPECT_EQ(shown(SB_LINEDOWN_PART), Cell(kDownColumn, 1));
    EXPECT_EQ(shown(SB_LINEUP_PART), Cell(kUpColumn, 0));
    EXPECT_EQ(shown(SB_THUMB_PART), Cell(kThumbColumn, 0));
    EXPECT_EQ(shown(SB_PAGEDOWN_PART), Cell(kRailColumn, 0));
    // The matching button-up ends the press before TearDown destroys the window.
    list->SendMessage(plat::WM_NCLBUTTONUP, 0, plat::PointToLParam(down));
}

}  // namespace
