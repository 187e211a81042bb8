/*
 * Tests for the headless window system's presentation side: layered windows with per-pixel
 * pictures, pixels copied during WM_PAINT, cursors, input method placement and message boxes. Each
 * test drives the window API through the WindowSystemTest fixture, pumps messages, then inspects
 * the result through headless::PresentedPicture, headless::Surface and the recorded message log.
 * Pixel words are 0xAARRGGBB, and the saved PNG shows that premultiplied colours are turned back
 * into straight RGBA when written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <vector>

#include "TempDir.h"
#include "plat/caret.h"
#include "plat/cursor.h"
#include "plat/headless.h"
#include "plat/input_method.h"
#include "plat/layered.h"
#include "plat/message_box.h"
#include "plat/paint.h"
#include "window_test_support.h"

namespace plat::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Presentation = WindowSystemTest;

constexpr std::uint32_t kHalfRed = 0x80800000;  // premultiplied: red 255 at alpha 128
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// Tightly packed 32-bit pixels, row-major, so the row stride is width * 4 bytes (16 for a 4-wide
// picture).
struct Bitmap {
    LONG width;
    LONG height;
    std::vector<std::uint32_t> pixels;
    PixelBuffer View() const {
        return {reinterpret_cast<const BYTE*>(pixels.data()), width, height, width * 4};
    }
};

// Every pixel gets the same value, for example a 4 by 3 picture holds 12 copies.
Bitmap Filled(LONG width, LONG height, std::uint32_t pixel) {
    return {width, height, std::vector<std::uint32_t>(width * height, pixel)};
}

// Reads a PNG as 8-bit RGBA, 4 bytes per pixel. A row stride of 0 makes libpng pack the rows, so
// pixel (x, y) starts at byte (y * width + x) * 4.
std::vector<BYTE> ReadPngRgba(const std::filesystem::path& path, png_uint_32& width) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<BYTE> rgba(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    width = image.width;
    return rgba;
}

// A visible popup with WS_EX_LAYERED, which UpdateLayeredWindow requires.
HWND LayeredWindow(RECT rect) {
    return CreateRecordingWindow(WS_POPUP | WS_VISIBLE, rect, nullptr, WS_EX_LAYERED);
}

TEST_F(Presentation, ALayeredWindowShowsItsPictureAndSavesItAsPng) {
    // The rectangle is 4 by 3, the same size as the picture, so every pixel maps one to one.
    HWND window = LayeredWindow({10, 10, 14, 13});
    Bitmap picture = Filled(4, 3, kHalfRed);
    picture.pixels[0] = kBlue;
    // A constant alpha of 255 with AC_SRC_ALPHA leaves each pixel's own alpha as the only
    // transparency.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(UpdateLayeredWindow(window, nullptr, nullptr, picture.View(), nullptr, &blend,
                                    ULW_ALPHA, nullptr));

    // Only the dirty part changes on a later update.
    Bitmap green = Filled(4, 3, kGreen);
    // Covers the single pixel (3, 2), the bottom-right corner. Only that pixel turns green, while
    // (2, 2) keeps the first picture's half red.
    RECT dirty{3, 2, 4, 3};
    ASSERT_TRUE(UpdateLayeredWindow(window, nullptr, nullptr, green.View(), nullptr, &blend,
                                    ULW_ALPHA, &dirty));
    std::optional<headless::Picture> shown = headless::PresentedPicture(window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->At(0, 0), kBlue);
    EXPECT_EQ(shown->At(2, 2), kHalfRed);
    EXPECT_EQ(shown->At(3, 2), kGreen);

    vael::test::TempDir folder;
    std::filesystem::path file = folder.path() / "window.png";
    ASSERT_TRUE(headless::SavePresentedPicture(window, file));
    png_uint_32 width = 0;
    std::vector<BYTE> rgba = ReadPngRgba(file, width);
    ASSERT_EQ(width, 4u);
    // The first 8 bytes are pixels (0, 0) and (1, 0). Premultiplied red 0x80 at alpha 128 is saved
    // as straight red 255.
    EXPECT_THAT(std::vector<BYTE>(rgba.begin(), rgba.begin() + 8),
                ElementsAre(0, 0, 255, 255, 255, 0, 0, 128));  // blue, then half-visible red
}

// Per-pixel updates are refused for a window without WS_EX_LAYERED and for a picture narrower than
// the window (1 wide for 2 wide).
TEST_F(Presentation, APerPixelPictureGetsNoPaintAndNeedsALayeredWindow) {
    HWND layered = LayeredWindow({0, 0, 2, 2});
    HWND plain = CreateShownWindow({0, 0, 2, 2});
    Bitmap picture = Filled(2, 2, kBlue);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
    EXPECT_FALSE(UpdateLayeredWindow(plain, nullptr, nullptr, picture.View(), nullptr, &blend,
                                     ULW_ALPHA, nullptr));
    Bitmap tooSmall = Filled(1, 2, kBlue);
    EXPECT_FALSE(UpdateLayeredWindow(layered, nullptr, nullptr, tooSmall.View(), nullptr, &blend,
                                     ULW_ALPHA, nullptr));
    // The position moves the surface, so its left bound becomes 50. The constant alpha of 128 from
    // the blend is recorded alongside it.
    POINT position{50, 60};
    ASSERT_TRUE(UpdateLayeredWindow(layered, &position, nullptr, picture.View(), nullptr, &blend,
                                    ULW_ALPHA, nullptr));
    EXPECT_EQ(headless::Surface(layered)->constantAlpha, 128);
    EXPECT_EQ(headless::Surface(layered)->bounds.left, 50);

    // Pending messages are drained and the log is cleared, so only messages caused by the
    // invalidation are counted.
    Pump();
    Log().clear();
    InvalidateRect(layered, nullptr, TRUE);
    Pump();
    EXPECT_THAT(MessagesOf(layered, {WM_PAINT}), IsEmpty());

    // A constant alpha alone brings painting back.
    ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 200, LWA_ALPHA));
    // Switching to LWA_ALPHA drops the per-pixel picture, and the window is painted again on the
    // next pump.
    Pump();
    EXPECT_THAT(MessagesOf(layered, {WM_PAINT}), ElementsAre(WM_PAINT));
    EXPECT_EQ(headless::Surface(layered)->constantAlpha, 200);
}

TEST_F(Presentation, PixelsCopiedWhilePaintingAppearOnTheSurface) {
    // Parent at the origin, 8 by 8. The child's client origin is the parent's point (4, 4).
    HWND window = CreateShownWindow({0, 0, 8, 8});
    HWND child = CreateRecordingWindow(WS_CHILD | WS_VISIBLE, {4, 4, 8, 8}, window);
    Bitmap blue = Filled(8, 8, kBlue);
    Bitmap green = Filled(2, 2, kGreen);
    React([&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT) {
            return std::nullopt;
        }
        PAINTSTRUCT paint;
        HDC context = BeginPaint(target, &paint);
        const Bitmap& picture = target == child ? green : blue;
        // Copies the whole picture to client point (1, 1). In the parent, pixel (0, 0) is never
        // written and stays 0.
        CopyPixelsToWindow(context, {1, 1}, picture.View(), {0, 0, picture.width, picture.height});
        EndPaint(target, &paint);
        return 0;
    });
    Pump();

    std::optional<headless::Picture> shown = headless::PresentedPicture(window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->At(0, 0), 0u);
    EXPECT_EQ(shown->At(1, 1), kBlue);
    EXPECT_EQ(shown->At(5, 5), kGreen);  // the child's client point 1, 1
}

TEST_F(Presentation, CursorsAreSharedSystemShapesOrPicturesShownOverTheWindow) {
    HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW));
    ASSERT_NE(arrow, nullptr);
    // Loading the same system cursor twice gives the same handle.
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW)), arrow);
    for (std::uintptr_t id : {IDC_IBEAM, IDC_SIZEWE, IDC_HAND, IDC_HELP}) {
        EXPECT_EQ(SystemCursorId(LoadCursorW(nullptr, MAKEINTRESOURCEW(id))), id);
    }
    // An id with no system shape gives a null handle.
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(32517)), nullptr);

    // The class cursor is set as the pointer moves over the client area.
    HWND window = CreateShownWindow({0, 0, 50, 50});
    // The pointer is inside the window's client area, so its class cursor, the arrow, is set.
    headless::MoveMouse(10, 10);
    Pump();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(headless::Surface(window)->cursorId, IDC_ARROW);

    Bitmap picture = Filled(2, 2, kBlue);
    // A cursor made from pixels, with its hotspot at (1, 1).
    HCURSOR made = CreateCursorFromPicture(picture.View(), {1, 1});
    ASSERT_NE(made, nullptr);
    // SetCursor returns the previous cursor. A picture cursor has no system id, so the surface
    // records 0.
    EXPECT_EQ(SetCursor(made), arrow);
    EXPECT_EQ(headless::Surface(window)->cursorId, 0u);
    EXPECT_TRUE(DestroyCursor(made));
    // Destroying the current cursor leaves no cursor set.
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_TRUE(DestroyCursor(arrow));  // shared: it stays
    EXPECT_EQ(SystemCursorId(arrow), IDC_ARROW);
    // The caret blink time is expected to be 530 ms.
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
}

// The last placement asked for, in the surface's coordinates: a point, or a caret's rectangle
// to keep clear.
TEST_F(Presentation, TheInputMethodShowsWhereTheWindowAsks) {
    // The edit child sits at (10, 20) in the window, so its client points are offset by (10, 20)
    // on the surface. The window's own screen position (100, 100) is not added.
    HWND window = CreateShownWindow({100, 100, 200, 200});
    HWND edit = CreateRecordingWindow(WS_CHILD | WS_VISIBLE, {10, 20, 90, 40}, window);
    HIMC context = ImmGetContext(edit);
    auto shown = [&] {
        RECT area = headless::Surface(window)->inputMethodArea;
        return std::vector<LONG>{area.left, area.top, area.right, area.bottom};
    };
    COMPOSITIONFORM composition{CFS_POINT, {5, 6}, {}};
    ASSERT_TRUE(ImmSetCompositionWindow(context, &composition));
    // Composition point (5, 6) in the edit becomes (15, 26), an empty rectangle.
    EXPECT_EQ(shown(), (std::vector<LONG>{15, 26, 15, 26}));
    CANDIDATEFORM caret{0, CFS_EXCLUDE, {5, 18}, {5, 6, 7, 18}};
    ASSERT_TRUE(ImmSetCandidateWindow(context, &caret));
    // The exclude rectangle (5, 6, 7, 18) becomes (15, 26, 17, 38). It replaces the composition
    // point, because the last placement wins.
    EXPECT_EQ(shown(), (std::vector<LONG>{15, 26, 17, 38}));
    CANDIDATEFORM point{0, CFS_CANDIDATEPOS, {1, 2}, {}};
    ASSERT_TRUE(ImmSetCandidateWindow(context, &point));
    // A plain candidate position (1, 2) becomes the point (11, 22).
    EXPECT_EQ(shown(), (std::vector<LONG>{11, 22, 11, 22}));
    ImmReleaseContext(edit, context);
}

TEST_F(Presentation, MessageBoxesAreRecordedAndAnsweredOk) {
    HWND owner = CreateShownWindow({0, 0, 50, 50});
    // No one answers the box, so the call returns IDOK at once and records the owner and the text.
    EXPECT_EQ(MessageBoxW(owner, L"下载失败", L"", MB_OK), IDOK);
    std::vector<headless::ShownMessageBox> boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, L"下载失败");
    // Clearing empties the record, so later tests start with no boxes.
    headless::ClearMessageBoxes();
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

}  // namespace
}  // namespace plat::test
