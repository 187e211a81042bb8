// The rich edit and the plain edit in a host window on the headless driver, over the platform's
// text engine: creation, the keys and characters the edit keeps from the engine, the limits,
// select-all on focus, the caret and the surface of an empty plain edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DMApp.h"
#include "DMHWnd.h"
#include "DMRectHelpers.h"
#include "DUIEdit.h"
#include "DUIRichEdit.h"
#include "LayoutFolder.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "Widgets/DUICaret.h"
#include "plat/drag_drop.h"
#include "plat/headless.h"
#include "plat/input_method.h"
#include "plat/keyboard.h"
#include "plat/messages.h"
#include "plat/show_commands.h"

using namespace DM;

namespace {

// The host's screen position; tests add it to a widget's host-relative rectangle to get the screen
// point the headless driver clicks or drops at.
constexpr LONG kWindowX = 200;
constexpr LONG kWindowY = 100;

// Each named edit carries the attributes one test exercises: "pos" is "x,y,@width,@height" in the
// host, "prefilled" starts with ten characters against a maxbuf of 5, and "long" and "notes"
// scroll vertically.
constexpr const char* kLayout = R"xml(<dm initsize="560,340" clrbg="pbgra(20,20,20,ff)">
  <root>
    <RichEdit name="rich" pos="10,10,@150,@40" text="rich"/>
    <Edit name="plain" pos="10,60,@150,@40" text="plain"/>
    <Edit name="digits" pos="10,110,@150,@24" bnumber="1"/>
    <Edit name="limited" pos="10,140,@150,@24" maxbuf="5"/>
    <Edit name="prefilled" pos="10,300,@150,@24" maxbuf="5" text="0123456789"/>
    <Edit name="long" pos="400,10,@150,@100" bmultilines="1" bvscroll="1" bautovscroll="1"/>
    <Edit name="notes" pos="400,120,@150,@44" bmultilines="1" bwordwrap="1" bvscroll="1"
          bautovscroll="1"/>
    <Edit name="returns" pos="200,10,@150,@100" bmultilines="1" bwantreturn="1"/>
    <Edit name="noreturns" pos="200,120,@150,@100" bmultilines="1"/>
    <Edit name="single" pos="10,170,@150,@24" bwantreturn="1"/>
    <Edit name="autosel" pos="10,200,@150,@24" bautosel="1" text="select me"/>
    <Edit name="hint" pos="10,230,@150,@24" surfacetext="Folder" clrcaret="pbgra(ff,00,00,ff)"/>
    <Edit name="drop" pos="10,260,@150,@24" benabledrag="1" text="ab"/>
    <Edit name="fixeddrop" pos="200,230,@150,@24" benabledrag="1" breadonly="1" text="fixed"/>
    <Edit name="secret" pos="200,260,@150,@24" bpassword="1"/>
  </root>
</dm>)xml";

// Two hosts without a background: one translucent, one opaque.
constexpr const char* kGlass = R"xml(<dm initsize="200,60" btranslucent="1">
  <root><Edit name="field" pos="10,10,@180,@40" text="glass" clrtext="pbgra(ff,ff,ff,ff)"/></root>
</dm>)xml";
// Differs from kGlass only by lacking "btranslucent", so the opaque-host test compares that
// attribute alone.
constexpr const char* kMatte = R"xml(<dm initsize="200,60">
  <root><Edit name="field" pos="10,10,@180,@40" text="matte" clrtext="pbgra(ff,ff,ff,ff)"/></root>
</dm>)xml";

class RichEdit : public ::testing::Test {
protected:
    // Writes the three layouts into a temporary folder, loads it as the resource pack with the
    // folder path passed through the WPARAM, then shows the "edits" host and pumps so layout and
    // first paint are done before a test starts.
    void SetUp() override {
        plat::headless::Use();
        std::wstring root = vael::test::WriteLayoutFolder(
            folder.path(), std::initializer_list<std::pair<const char*, const char*>>{
                               {"edits", kLayout}, {"glass", kGlass}, {"matte", kMatte}});
        ASSERT_EQ(app.LoadResPack(reinterpret_cast<WPARAM>(root.c_str()), 0, nullptr), DM_ECODE_OK);
        host.Attach(new DMHWnd);
        host->DM_CreateWindow(L"edits", kWindowX, kWindowY);
        host->ShowWindow(plat::SW_SHOW);
        Pump();
    }
    // Destroys only this fixture's host; the extra hosts of the opaque-host test are destroyed
    // inside that test.
    void TearDown() override { host->DestroyWindow(); }

    void Pump() { vael::test::PumpMessages(); }
    // Every edit, including those of class "Edit", is used through DUIRichEdit; the first test
    // checks that an Edit is a RichEdit.
    DUIRichEdit* Edit(const wchar_t* name) {
        return static_cast<DUIRichEdit*>(host->FindChildByName(name));
    }
    // Clicks dx pixels right of the left edge at the vertical middle. For "plain" at (10, 60, 160,
    // 100) with dx 2 this is screen (200 + 10 + 2, 100 + 80) = (212, 180).
    void ClickInto(DUIRichEdit* edit, LONG dx = 5) {
        RECT rect = edit->m_rcWindow;
        plat::headless::Click(kWindowX + rect.left + dx, kWindowY + (rect.top + rect.bottom) / 2);
        Pump();
    }
    void Type(const std::wstring& text) {
        plat::headless::TypeText(text);
        Pump();
    }
    void Tap(UINT key) {
        plat::headless::TapKey(key);
        Pump();
    }
    // EM_GETSEL here takes pointers to two DWORDs in WPARAM and LPARAM and fills in the
    // selection's start and end.
    std::pair<DWORD, DWORD> Selection(DUIRichEdit* edit) {
        DWORD start = 0;
        DWORD end = 0;
        edit->SendMessage(plat::EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                          reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    vael::test::TempDir folder;
    DMApp app;
    DMSmartPtrT<DMHWnd> host;
};

TEST_F(RichEdit, EditsAreMadeWithTheirEngineAndText) {
    EXPECT_TRUE(Edit(L"rich")->IsClass(L"ScrollBase"));
    EXPECT_TRUE(Edit(L"plain")->IsClass(L"RichEdit"));
    EXPECT_STREQ(Edit(L"plain")->GetClassName(), L"Edit");
    ASSERT_NE(Edit(L"rich")->GetTextServices(), nullptr);
    EXPECT_EQ(Edit(L"rich")->GetWindowText(), L"rich");
    EXPECT_EQ(Edit(L"plain")->GetWindowText(), L"plain");
    EXPECT_TRUE(Edit(L"rich")->IsFocusable()) << "edits take the focus by default";
}

// The inset is the pixel margin scaled by 2540/96. With a line height of 16, the margin is (40 −
// 16) / 2 = 12, and the top inset is 2540 × 12 / 96 = 317 after integer division.
TEST_F(RichEdit, OnlyAPlainSingleLineIsCentredVertically) {
    DUIRichEdit* plain = Edit(L"plain");
    DUIRichEdit* rich = Edit(L"rich");
    ASSERT_GT(plain->m_nLineHeight, 0);
    LONG margin = (40 - plain->m_nLineHeight) / 2;
    EXPECT_EQ(plain->m_rcInset.top, 2540 * margin / 96);
    EXPECT_EQ(plain->m_rcInset.top, plain->m_rcInset.bottom);
    EXPECT_EQ(rich->m_rcInset.top, 0) << "rich text starts at the top margin";
}

TEST_F(RichEdit, EnterReachesTheEngineOnlyWhenWanted) {
    DUIRichEdit* noReturns = Edit(L"noreturns");
    ClickInto(noReturns);
    Type(L"a");
    bool handled = true;
    // handled comes back false, so the edit does not consume the key.
    noReturns->SendMessage(plat::WM_KEYDOWN, plat::VK_RETURN, 0, &handled);
    EXPECT_FALSE(handled) << "Enter without \"bwantreturn\" is left to the widget base";
    Type(L"\r");
    EXPECT_EQ(noReturns->GetWindowText(), L"a") << "and inserts no line";

    DUIRichEdit* returns = Edit(L"returns");
    ClickInto(returns);
    Type(L"a");
    Tap(plat::VK_RETURN);
    Type(L"b");
    // The Enter key in a "bwantreturn" multi-line field inserts a line break, stored as "\r\n"
    // between the typed letters.
    EXPECT_EQ(returns->GetWindowText(), L"a\r\nb");

    DUIRichEdit* single = Edit(L"single");
    // The subscriber holds a pointer to wantReturn, so the counter must live as long as the
    // subscription can fire.
    struct Counter {
        DMCode On(DMEventArgs*) {
            ++count;
            return DM_ECODE_OK;
        }
        int count = 0;
    } wantReturn;
    single->GetEventMgr().SubscribeEvent(DMEventREWantReturnArgs::EventID,
                                         Subscriber(&Counter::On, &wantReturn));
    ClickInto(single);
    Tap(plat::VK_RETURN);
    EXPECT_EQ(wantReturn.count, 1) << "a single line that wants Enter reports it";
}

TEST_F(RichEdit, ADigitsOnlyEditTakesDigitsAndNumberSigns) {
    DUIRichEdit* digits = Edit(L"digits");
    ClickInto(digits);
    // Letters are dropped and digits, '-', ',' and '.' are kept, so "a1-b,2.c" becomes "1-,2.".
    Type(L"a1-b,2.c");
    EXPECT_EQ(digits->GetWindowText(), L"1-,2.");
    plat::headless::CommitComposition(L"中文");
    Pump();
    EXPECT_EQ(digits->GetWindowText(), L"1-,2.") << "compositions are dropped";
}

TEST_F(RichEdit, APasswordEditTakesNoCompositionWhileAnOrdinaryOneDoes) {
    DUIRichEdit* secret = Edit(L"secret");
    ClickInto(secret);
    // With the focus in a password field, the host has no input-method context and the driver
    // reports the input method as off.
    EXPECT_EQ(plat::ImmGetContext(host->m_hWnd), nullptr);
    EXPECT_FALSE(plat::headless::Surface(host->m_hWnd)->inputMethodEnabled);
    plat::headless::Compose(L"mi", 2);
    plat::headless::CommitComposition(L"密码");
    Type(L"pw");
    EXPECT_EQ(secret->GetWindowText(), L"pw") << "keys still type, compositions do not";

    DUIRichEdit* plain = Edit(L"plain");
    // With dx 2 the caret lands before the first character, so the committed text goes in front:
    // "中plain".
    ClickInto(plain, 2);
    EXPECT_NE(plat::ImmGetContext(host->m_hWnd), nullptr);
    EXPECT_TRUE(plat::headless::Surface(host->m_hWnd)->inputMethodEnabled);
    plat::headless::Compose(L"zhong", 5);
    plat::headless::CommitComposition(L"中");
    Pump();
    EXPECT_EQ(plain->GetWindowText(), L"中plain");
}

// The input method shows its candidates beside the caret's line, not over it: in a single
// line that is the whole field.
TEST_F(RichEdit, TheInputMethodKeepsTheCaretsLineClear) {
    // wholeField marks the single-line field; "returns" is multi-line, so only the caret's own
    // line is kept clear.
    struct Case {
        const wchar_t* edit;
        bool wholeField;
    };
    for (const Case& c : {Case{L"plain", true}, Case{L"returns", false}}) {
        DUIRichEdit* edit = Edit(c.edit);
        ClickInto(edit, 2);
        plat::headless::Compose(L"zhong", 5);
        Pump();
        // The area the edit reported to the input method, compared with the caret and the client
        // rectangle; a caret taller than 5 pixels rules out comparing against an empty rectangle.
        RECT area = plat::headless::Surface(host->m_hWnd)->inputMethodArea;
        RECT caret = edit->GetCaret()->m_rcWindow;
        RECT client{};
        edit->GetClientRect(client);
        EXPECT_GT(caret.bottom - caret.top, 5) << c.edit;
        EXPECT_EQ(area.left, caret.left) << c.edit;
        EXPECT_EQ(area.top, c.wholeField ? client.top : caret.top) << c.edit;
        EXPECT_EQ(area.bottom, c.wholeField ? client.bottom : caret.bottom) << c.edit;
        // Cancelling before the next case keeps the first composition out of the second field.
        plat::headless::CancelComposition();
        Pump();
    }
}

// Drops land at the point in fields that take them, as one step Ctrl+Z takes back.
TEST_F(RichEdit, TextDroppedOnAnEditGoesInAndReadOnlyEditsRefuseIt) {
    DUIRichEdit* drop = Edit(L"drop");
    RECT rect = drop->m_rcWindow;
    LONG y = kWindowY + (rect.top + rect.bottom) / 2;
    POINT end{};
    // EM_POSFROMCHAR for character 2, the end of "ab", gives the point just past the text where a
    // drop caret would be drawn.
    drop->SendMessage(plat::EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), 2);
    // Repaints the host and reads the pixel one right and two down of that point, the spot the
    // drop caret paints.
    auto pixelAtEnd = [&] {
        host->OnUpdateWindow();
        Pump();
        return plat::headless::PresentedPicture(host->m_hWnd)->At(end.x + 1, end.y + 2);
    };
    EXPECT_NE(pixelAtEnd(), 0xFF000000u);
    // The point lies 5 pixels inside the right edge, past "ab", so a drop there appends.
    EXPECT_EQ(plat::headless::DragTextTo(L"cd", kWindowX + rect.right - 5, y),
              plat::DROPEFFECT_MOVE);
    EXPECT_EQ(pixelAtEnd(), 0xFF000000u) << "the unfocused field shows the drop caret";
    plat::headless::LeaveDrag();
    Pump();
    EXPECT_NE(pixelAtEnd(), 0xFF000000u) << "a drag given up takes its caret away";
    // The drag is resumed before the drop, so DropText lands at the same point as a drag in
    // progress.
    plat::headless::DragTextTo(L"cd", kWindowX + rect.right - 5, y);
    EXPECT_EQ(plat::headless::DropText(L"cd", kWindowX + rect.right - 5, y), plat::DROPEFFECT_MOVE);
    Pump();
    EXPECT_NE(pixelAtEnd(), 0xFF000000u) << "the drop caret went with the drop";
    EXPECT_EQ(drop->GetWindowText(), L"abcd");
    EXPECT_TRUE(drop->IsFocused()) << "the drop takes the focus";
    plat::headless::PressKey(plat::VK_CONTROL);
    // One Ctrl+Z removes the whole dropped "cd", so the drop is a single undo step.
    Tap('Z');
    plat::headless::ReleaseKey(plat::VK_CONTROL);
    Pump();
    EXPECT_EQ(drop->GetWindowText(), L"ab");

    DUIRichEdit* fixed = Edit(L"fixeddrop");
    rect = fixed->m_rcWindow;
    y = kWindowY + (rect.top + rect.bottom) / 2;
    // "fixeddrop" has "benabledrag" but is read-only, and refuses the drop all the same.
    EXPECT_EQ(plat::headless::DropText(L"cd", kWindowX + rect.left + 5, y), plat::DROPEFFECT_NONE);
    EXPECT_EQ(fixed->GetWindowText(), L"fixed");
    rect = Edit(L"plain")->m_rcWindow;
    EXPECT_EQ(plat::headless::DropText(L"cd", kWindowX + rect.left + 5, kWindowY + rect.top + 5),
              plat::DROPEFFECT_NONE)
        << "an edit without \"benabledrag\" takes no drops";
}

TEST_F(RichEdit, LimitsOfTheText) {
    DUIRichEdit* limited = Edit(L"limited");
    ClickInto(limited);
    // Seven typed characters against maxbuf 5 leave "12345".
    Type(L"1234567");
    EXPECT_EQ(limited->GetWindowText(), L"12345") << "typing stops at \"maxbuf\"";
    EXPECT_TRUE(limited->SetWindowText(L"0123456789"));
    EXPECT_EQ(limited->GetWindowText(), L"0123456789") << "a longer text raises the limit";
    EXPECT_EQ(limited->m_cchTextMost, 10);
    EXPECT_TRUE(limited->SetLimitText(0));
    // A limit of 0 is taken to mean 32767 characters.
    EXPECT_EQ(limited->m_cchTextMost, 32767);

    DUIRichEdit* prefilled = Edit(L"prefilled");
    EXPECT_EQ(prefilled->m_cchTextMost, 10) << "the text given at creation raises the limit too";
    EXPECT_EQ(prefilled->SendMessage(plat::EM_GETLIMITTEXT), 10);
    // The click lands near the right end; End then Backspace drop the '9' and leave nine
    // characters, so of "ab" only 'a' fits within the limit of 10.
    ClickInto(prefilled, 140);
    Tap(plat::VK_END);
    Tap(plat::VK_BACK);
    Type(L"ab");
    EXPECT_EQ(prefilled->GetWindowText(), L"012345678a");
    DUIRichEdit* plain = Edit(L"plain");
    // A CHARFORMAT2W whose cbSize the edit does not accept: EM_SETCHARFORMAT refuses it and
    // returns 0.
    plat::CHARFORMAT2W wrongSize{};
    wrongSize.cbSize = 92;
    EXPECT_EQ(plain->SendMessage(plat::EM_SETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&wrongSize)),
              0);
}

// Thousands of lines scroll the view past what 16 bits of a position can hold.
TEST_F(RichEdit, ALongTextScrollsToItsEnd) {
    DUIRichEdit* edit = Edit(L"long");
    std::wstring text;
    // 3000 lines of "line N" plus a final "end", 3001 lines in all, tall enough that the scroll
    // position passes 32767.
    for (int line = 0; line < 3000; ++line) {
        text += L"line " + std::to_wstring(line) + L"\r\n";
    }
    text += L"end";
    ASSERT_TRUE(edit->SetWindowText(text.c_str()));
    ClickInto(edit);
    // Ctrl+End moves the caret to the end of the text, and the view scrolls to keep it shown.
    plat::headless::PressKey(plat::VK_CONTROL);
    Tap(plat::VK_END);
    plat::headless::ReleaseKey(plat::VK_CONTROL);
    Pump();
    EXPECT_GT(edit->SendMessage(plat::EM_GETFIRSTVISIBLELINE), 2990);
    EXPECT_GT(edit->GetScrollPos(true), 32767);
    plat::LONG engine = 0;
    // Reads the text engine's own vertical position to check that the bar holds the same value
    // rather than a 16-bit one.
    edit->GetTextServices()->TxGetVScroll(nullptr, nullptr, &engine, nullptr, nullptr);
    EXPECT_EQ(edit->GetScrollPos(true), engine) << "the bar shows where the view is";
}

// The bar that appears as the text grows does not take the focus from the field: typing and
// composing go on, and no focus notification reaches the application.
TEST_F(RichEdit, AScrollBarAppearingKeepsTheTypingGoing) {
    DUIRichEdit* notes = Edit(L"notes");
    struct FocusNotifications {
        DMCode On(DMEventArgs* event) {
            DWORD code = static_cast<DMEventRENotifyArgs*>(event)->m_iNotify;
            count += code == plat::EN_SETFOCUS || code == plat::EN_KILLFOCUS;
            return DM_ECODE_OK;
        }
        int count = 0;
    } notified;
    notes->GetEventMgr().SubscribeEvent(DMEventRENotifyArgs::EventID,
                                        Subscriber(&FocusNotifications::On, &notified));
    ClickInto(notes);
    // Resets after the focusing click, so only focus changes during typing are counted.
    notified.count = 0;
    // The vertical bit of m_wBarVisible tells whether the vertical bar is shown.
    auto barShown = [&] { return (notes->m_wBarVisible & DMSB_VERT) != 0; };
    std::wstring typed;
    // Types whole words until the 44-pixel, word-wrapped field holds two lines, still without a
    // bar.
    while (notes->SendMessage(plat::EM_GETLINECOUNT) < 2) {
        Type(L"word ");
        typed += L"word ";
    }
    ASSERT_FALSE(barShown());

    // A composition long enough to need a third line brings the bar while it is shown.
    std::wstring composed = L"xia zai you xi kuai su";
    plat::headless::Compose(composed, static_cast<LONG>(composed.size()));
    Pump();
    EXPECT_TRUE(barShown());
    EXPECT_GT(notes->SendMessage(plat::EM_GETFIRSTVISIBLELINE), 0)
        << "the view still follows the composition to its end";
    EXPECT_TRUE(notes->GetCaret()->IsVisible(true));
    plat::headless::CommitComposition(L"下载");
    Pump();
    Type(L"more");
    EXPECT_EQ(notes->GetWindowText(), typed + L"下载more");
    EXPECT_EQ(notified.count, 0);

    plat::headless::PressKey(plat::VK_CONTROL);
    Tap('Z');
    plat::headless::ReleaseKey(plat::VK_CONTROL);
    Pump();
    EXPECT_EQ(notes->GetWindowText(), L"") << "one undo takes back the whole run of typing";
}

// The click at dx 40 falls in the middle of "select me", yet the whole nine characters are
// selected, and typing "x" replaces them.
TEST_F(RichEdit, TheFocusingClickOfAnAutoSelectEditSelectsEverything) {
    DUIRichEdit* autosel = Edit(L"autosel");
    ClickInto(autosel, 40);
    EXPECT_EQ(Selection(autosel), (std::pair<DWORD, DWORD>{0, 9}));
    Type(L"x");
    EXPECT_EQ(autosel->GetWindowText(), L"x");
    DUIRichEdit* plain = Edit(L"plain");
    ClickInto(plain, 2);
    EXPECT_EQ(Selection(plain), (std::pair<DWORD, DWORD>{0, 0}))
        << "a plain click places the caret";
}

TEST_F(RichEdit, TheSurfaceShowsWhileEmptyAndUnfocusedAndTheCaretWhileFocused) {
    auto* hint = static_cast<DUIEdit*>(Edit(L"hint"));
    // Repaints and counts pixels inside the field equal to the surface text's colour.
    auto surfacePixels = [&] {
        host->OnUpdateWindow();
        Pump();
        auto picture = plat::headless::PresentedPicture(host->m_hWnd);
        int count = 0;
        RECT rect = hint->m_rcWindow;
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            for (LONG x = rect.left; x < rect.right; ++x) {
                count += picture->At(x, y) == 0xFFCCCCCCu;
            }
        }
        return count;
    };
    EXPECT_TRUE(hint->IsSurfaceShown());
    EXPECT_GT(surfacePixels(), 5) << "the surface text in its light grey";
    ClickInto(hint);
    EXPECT_FALSE(hint->IsSurfaceShown());
    EXPECT_EQ(surfacePixels(), 0) << "focus hides the surface";
    DUICaret* caret = hint->GetCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->IsVisible(true));
    auto picture = plat::headless::PresentedPicture(host->m_hWnd);
    RECT at = caret->m_rcWindow;
    EXPECT_GT(at.bottom - at.top, 5);
    // clrcaret sets the caret's colour, and the pixel at the caret's left edge, halfway down, is
    // checked for it.
    EXPECT_EQ(picture->At(at.left, (at.top + at.bottom) / 2), 0xFF0000FFu) << "a blue caret";
    // Focusing nothing takes the focus from the field, which hides its caret.
    host->OnSetFocusWnd(0);
    Pump();
    EXPECT_FALSE(caret->IsVisible(true)) << "no caret without the focus";
}

// A repaint of many small pieces of a field draws its text only there: the rest of the
// field keeps its pixels, instead of getting the text once more over the text it shows.
TEST_F(RichEdit, ARepaintOfManyPiecesDrawsTheTextOnlyInThem) {
    DUIRichEdit* edit = Edit(L"rich");
    // White text makes any second drawing of the text over itself change pixels that can then be
    // counted.
    edit->SetAttribute(L"clrtext", L"pbgra(ff,ff,ff,ff)", false);
    Pump();
    RECT rect = edit->m_rcWindow;
    auto once = plat::headless::PresentedPicture(host->m_hWnd);
    for (int repaint = 0; repaint < 3; ++repaint) {
        // Marks 2-pixel-wide strips every 12 pixels across the field, three times over, and each
        // pass is pumped so it repaints.
        for (LONG x = rect.left; x < rect.right; x += 12) {
            edit->InvalidateRect({x, rect.top, x + 2, rect.bottom});
        }
        Pump();
    }
    auto after = plat::headless::PresentedPicture(host->m_hWnd);
    int changed = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) {
            changed += after->At(x, y) != once->At(x, y);
        }
    }
    EXPECT_EQ(changed, 0);
}

TEST_F(RichEdit, OnlyAnOpaqueHostMakesTheTextAreaOpaque) {
    // Opens a second host from the given layout, reads the top byte of a pixel inside the field to
    // the right of the text, and counts pixels in the text's area whose low byte is above 0x80.
    auto alphaBesideTheText = [&](const wchar_t* layout) {
        auto other = DMSmartPtrT<DMHWnd>::Adopt(new DMHWnd);
        other->DM_CreateWindow(layout, 600, 400);
        other->ShowWindow(plat::SW_SHOW);
        Pump();
        auto picture = plat::headless::PresentedPicture(other->m_hWnd);
        std::uint32_t far = picture->At(180, 30);
        int brightText = 0;
        for (LONG x = 10; x < 100; ++x) {
            for (LONG y = 10; y < 50; ++y) {
                brightText += (picture->At(x, y) & 0xFF) > 0x80;
            }
        }
        // The extra host is destroyed here, because the fixture's TearDown only destroys its own
        // host.
        other->DestroyWindow();
        return std::pair{far >> 24, brightText};
    };
    auto [glass, glassText] = alphaBesideTheText(L"glass");
    auto [matte, matteText] = alphaBesideTheText(L"matte");
    EXPECT_EQ(glass, 0u) << "a translucent host keeps the transparent pixels";
    EXPECT_GT(glassText, 0) << "and the text's own";
    EXPECT_EQ(matte, 0xFFu) << "an opaque host's text area is opaque";
    EXPECT_GT(matteText, 0);
}

}  // namespace
