// The launcher installed from its Debian package: /usr/bin/vael-downloader starts on an X server
// of the test's own and shows its skinned window, and through the page host installed with it
// the news page the package was built to show; the game starter runs from its place beside the
// page host; its desktop entry and software-centre entry are valid and its icon is in the icon
// theme.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TempDir.h"
#include "WaitUntil.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kInstalledLauncher = "/usr/bin/vael-downloader";

struct Pixel {
    int red, green, blue, alpha;
};

bool LooksLike(const Pixel& a, const Pixel& b) {
    constexpr int kTolerance = 8;
    return std::abs(a.red - b.red) <= kTolerance && std::abs(a.green - b.green) <= kTolerance &&
           std::abs(a.blue - b.blue) <= kTolerance;
}

struct Point {
    int x, y;
};

struct Area {
    int x, y, width, height;
    bool Holds(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The main window's news area, where the page host shows the page.
constexpr Area kNewsArea{250, 120, 390, 223};
// The news page of the test: one colour over the whole page.
constexpr const char* kNewsPage =
    "<!DOCTYPE html><html style=\"background: #1e905a\"><body></body></html>";
constexpr Pixel kNewsColour{0x1e, 0x90, 0x5a, 0xff};

// A picture read from a PNG file: a screenshot or one of the skin's pictures.
class Picture {
public:
    explicit Picture(const fs::path& file)
        : m_pixbuf(gdk_pixbuf_new_from_file(file.c_str(), nullptr)) {}
    ~Picture() { g_clear_object(&m_pixbuf); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return m_pixbuf != nullptr; }
    int Width() const { return gdk_pixbuf_get_width(m_pixbuf); }
    int Height() const { return gdk_pixbuf_get_height(m_pixbuf); }
    // Transparent black outside the picture.
    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
            return {0, 0, 0, 0};
        }
        const guchar* pixel = gdk_pixbuf_get_pixels(m_pixbuf) +
                              y * gdk_pixbuf_get_rowstride(m_pixbuf) +
                              x * gdk_pixbuf_get_n_channels(m_pixbuf);
        return {pixel[0], pixel[1], pixel[2], gdk_pixbuf_get_has_alpha(m_pixbuf) ? pixel[3] : 255};
    }

private:
    GdkPixbuf* m_pixbuf;
};

std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        pclose(pipe);
    }
    return output;
}

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

// The installed launcher in a process group of its own with its output in `log`. The whole
// group (the launcher, its page host and WebKit's processes) is killed when the object goes.
class InstalledLauncher {
public:
    explicit InstalledLauncher(const fs::path& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        char* argv[] = {const_cast<char*>(kInstalledLauncher), nullptr};
        if (posix_spawn(&m_process, kInstalledLauncher, &actions, &attributes, argv, environ)) {
            m_process = -1;
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~InstalledLauncher() {
        if (m_process > 0) {
            kill(-m_process, SIGKILL);
            waitpid(m_process, nullptr, 0);
        }
    }
    InstalledLauncher(const InstalledLauncher&) = delete;
    InstalledLauncher& operator=(const InstalledLauncher&) = delete;

    bool Started() const { return m_process > 0; }

private:
    pid_t m_process = -1;
};

// The top-left corner on the screen of the window whose title matches `title`, once it is
// visible; nothing when it has not shown within 30 seconds.
std::optional<Point> VisibleWindow(const std::string& title) {
    std::string id =
        Output("timeout 30 xdotool search --sync --onlyvisible --name '" + title + "' | head -1");
    if (id.empty()) {
        return std::nullopt;
    }
    Point at{};
    std::string geometry = Output("xdotool getwindowgeometry --shell " + id);
    if (std::sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d", &at.x, &at.y) != 2) {
        return std::nullopt;
    }
    return at;
}

bool TakeScreenshot(const fs::path& file) {
    return Shell("import -window root '" + file.string() + "'") == 0;
}

// The share of `area` (in the window at `window`) that shows `colour` on the screen.
double ShareShowing(const Picture& screen, Point window, const Area& area, const Pixel& colour) {
    int showing = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            showing += LooksLike(screen.At(window.x + x, window.y + y), colour);
        }
    }
    return static_cast<double>(showing) / (area.width * area.height);
}

// The share of the skin background's opaque pixels, outside the news area, that the screen
// shows at their place in the window. About a tenth lies under the window's buttons and texts.
double ShareOfBackgroundShown(const Picture& screen, Point window, const Picture& background) {
    int opaque = 0;
    int shown = 0;
    for (int y = 0; y < background.Height(); ++y) {
        for (int x = 0; x < background.Width(); ++x) {
            Pixel pixel = background.At(x, y);
            if (pixel.alpha == 255 && !kNewsArea.Holds(x, y)) {
                ++opaque;
                shown += LooksLike(screen.At(window.x + x, window.y + y), pixel);
            }
        }
    }
    return opaque ? static_cast<double>(shown) / opaque : 0;
}

TEST(InstalledLauncher, ShowsItsSkinnedWindowAndTheNewsPageThroughItsPageHost) {
    vael::test::WriteFile(VAEL_NEWS_PAGE, kNewsPage);
    plat::test::XvfbDisplay display;
    ASSERT_TRUE(display.Running()) << "Xvfb did not start";
    unsetenv("DM_DRIVER");  // the program picks the driver for a display itself
    vael::test::TempDir output;
    fs::path log = output / "launcher.log";
    InstalledLauncher launcher(log);
    ASSERT_TRUE(launcher.Started());

    std::optional<Point> window = VisibleWindow("下载器");
    ASSERT_TRUE(window) << "the main window did not show:\n" << vael::test::ReadFile(log);
    // The page host starts after the window's first picture; WebKit takes a moment more.
    auto newsShown = [&] {
        if (!TakeScreenshot(VAEL_SCREENSHOT)) {
            return 0.0;
        }
        Picture screen(VAEL_SCREENSHOT);
        return screen.Loaded() ? ShareShowing(screen, *window, kNewsArea, kNewsColour) : 0.0;
    };
    double shown = 0;
    vael::test::WaitUntil([&] { return (shown = newsShown()) > 0.95; }, 30s);
    EXPECT_GT(shown, 0.95) << "the news page fills the news area; see " VAEL_SCREENSHOT "\n"
                           << vael::test::ReadFile(log);

    Picture screen(VAEL_SCREENSHOT);
    Picture background(VAEL_SKIN_BACKGROUND);
    ASSERT_TRUE(screen.Loaded() && background.Loaded());
    EXPECT_GT(ShareOfBackgroundShown(screen, *window, background), 0.8)
        << "the window shows the skin's background; see " VAEL_SCREENSHOT;
}

TEST(InstalledLauncher, DesktopEntryAndSoftwareCentreEntryAreValid) {
    EXPECT_EQ(Shell("desktop-file-validate /usr/share/applications/vael-downloader.desktop"), 0);
    EXPECT_EQ(Shell("appstreamcli validate --no-net "
                    "/usr/share/metainfo/com.brelka.vaeldownloader.metainfo.xml"),
              0);
    EXPECT_TRUE(fs::exists("/usr/share/icons/hicolor/scalable/apps/vael-downloader.svg"))
        << "the entry's icon is in the icon theme";
}

// Without a program to start, the starter says how it is used and ends with 2: it is there, and
// so are the libraries it needs.
TEST(InstalledLauncher, TheGameStarterRunsBesideThePageHost) {
    int status = Shell("/usr/libexec/vael-downloader/vael-start-game 2>/dev/null");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
