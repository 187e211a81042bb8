/*
 * Keeps each window's surface in memory as a record of its on-screen state plus a picture with one
 * 4-byte element per pixel. The window system's Driver calls change these records, and test
 * controls read copies of them back through the query methods. Each record is keyed by window
 * handle, and calls for a handle with no record do nothing. A mutex serializes the surface, grab,
 * clipboard and message-box members. The constructor installs a message-box presenter, so every
 * message box shown afterwards is recorded and answered at once.
 */
#include "drivers/headless/headless_driver.h"

#include <algorithm>
#include <cstring>

#include "plat/message_box.h"

namespace plat::headless {
namespace {

// Negative sizes are clamped to 0, giving an empty picture rather than a huge allocation. Every
// pixel starts as 0.
Picture BlankPicture(LONG width, LONG height) {
    Picture picture;
    picture.width = std::max<LONG>(width, 0);
    picture.height = std::max<LONG>(height, 0);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    return picture;
}

// A new size keeps the picture of the part both sizes share.
Picture Resized(const Picture& old, LONG width, LONG height) {
    // Copies the overlapping rectangle row by row, since the row stride changes with the width.
    // For example, going from 4x3 to 2x5 gives rows = 3 and columns = 2, so the first two pixels
    // of each old row are copied and new rows 3 and 4 stay 0.
    Picture resized = BlankPicture(width, height);
    LONG rows = std::min(old.height, resized.height);
    LONG columns = std::min(old.width, resized.width);
    for (LONG y = 0; y < rows; ++y) {
        std::copy_n(old.pixels.begin() + y * old.width, columns,
                    resized.pixels.begin() + y * resized.width);
    }
    return resized;
}

}  // namespace

// The presenter captures `this`, so boxes reach this driver's list and the calls block only on
// m_lock.
HeadlessDriver::HeadlessDriver() {
    SetMessageBoxPresenter(
        [this](HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
            return RecordMessageBox(owner, text, caption, type);
        });
}

// Callers must already hold m_lock. The returned pointer stays valid only until that window's
// record is erased.
HeadlessDriver::SurfaceRecord* HeadlessDriver::Find(HWND window) {
    auto found = m_surfaces.find(window);
    return found == m_surfaces.end() ? nullptr : &found->second;
}

// A new surface starts hidden and fully opaque (255), with a blank picture the size of its bounds.
// Creating a surface again for the same handle replaces the old record, picture included.
void HeadlessDriver::CreateSurface(HWND window, const SurfaceDescription& description) {
    std::lock_guard<std::mutex> guard(m_lock);
    const RECT& bounds = description.bounds;
    SurfaceState state{bounds, false, description.title, description.owner, 255, 0, {0, 0}, true};
    m_surfaces[window] = {state,
                          BlankPicture(bounds.right - bounds.left, bounds.bottom - bounds.top)};
}

// Also drops the pointer grab when it named this window, so PointerGrab never reports a window
// that has no surface.
void HeadlessDriver::DestroySurface(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_surfaces.erase(window);
    if (m_grab == window) {
        m_grab = nullptr;
    }
}

// Only Normal and Maximized count as visible, so Minimized reads as not visible. The activate flag
// is ignored.
void HeadlessDriver::ShowSurface(HWND window, SurfaceShow show, bool) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        surface->state.visible = show == SurfaceShow::Normal || show == SurfaceShow::Maximized;
    }
}

// Moves the rectangle and keeps its size. For example, bounds {10,10,110,60} moved to {0,0} become
// {0,0,100,50}.
void HeadlessDriver::MoveSurface(HWND window, POINT topLeft) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        RECT& bounds = surface->state.bounds;
        bounds = {topLeft.x, topLeft.y, topLeft.x + bounds.right - bounds.left,
                  topLeft.y + bounds.bottom - bounds.top};
    }
}

// Keeps the top-left corner and resizes the picture, preserving the part both sizes share.
void HeadlessDriver::ResizeSurface(HWND window, SIZE size) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        RECT& bounds = surface->state.bounds;
        bounds.right = bounds.left + size.cx;
        bounds.bottom = bounds.top + size.cy;
        surface->picture = Resized(surface->picture, size.cx, size.cy);
    }
}

void HeadlessDriver::SetSurfaceTitle(HWND window, const std::wstring& title) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        surface->state.title = title;
    }
}

void HeadlessDriver::SetSurfaceOwner(HWND window, HWND owner) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        surface->state.owner = owner;
    }
}

// The constant alpha is stored before any clipping, so it changes even when the area is empty or
// lies off the picture.
void HeadlessDriver::PresentSurface(HWND window, const RECT& area, const PixelBuffer& pixels,
                                    BYTE constantAlpha) {
    std::lock_guard<std::mutex> guard(m_lock);
    SurfaceRecord* surface = Find(window);
    if (!surface) {
        return;
    }
    surface->state.constantAlpha = constantAlpha;
    Picture& picture = surface->picture;
    // The area is clipped to the picture. For example, area {-2,0,3,1} on a 2-pixel-wide picture
    // gives left 0 and right 2, the source starts (0 - -2) * 4 = 8 bytes into row 0, and 8 bytes
    // are copied.
    LONG left = std::max<LONG>(area.left, 0);
    LONG top = std::max<LONG>(area.top, 0);
    LONG right = std::min(area.right, picture.width);
    LONG bottom = std::min(area.bottom, picture.height);
    for (LONG y = top; y < bottom && !pixels.Empty(); ++y) {
        const BYTE* source = pixels.Row(y - area.top) + (left - area.left) * 4;
        std::memcpy(&picture.pixels[y * picture.width + left], source, (right - left) * 4);
    }
}

void HeadlessDriver::SetCursorShape(HWND window, const CursorShape* shape) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        // Both a hidden cursor (null shape) and a picture cursor record id 0.
        surface->state.cursorId = shape ? shape->systemId : 0;
    }
}

void HeadlessDriver::SetPointerGrab(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_grab = window;
}

void HeadlessDriver::SetInputMethodArea(HWND window, const RECT& area) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        surface->state.inputMethodArea = area;
    }
}

void HeadlessDriver::EnableInputMethod(HWND window, bool enabled) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (SurfaceRecord* surface = Find(window)) {
        surface->state.inputMethodEnabled = enabled;
    }
}

std::vector<MonitorDescription> HeadlessDriver::Monitors() {
    // Reports one fixed monitor, whose work area leaves kTaskBarHeight free at the bottom of the
    // screen.
    return {{{0, 0, kScreenWidth, kScreenHeight},
             {0, 0, kScreenWidth, kScreenHeight - kTaskBarHeight}}};
}

void HeadlessDriver::SetClipboardText(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_clipboard = text;
}

std::wstring HeadlessDriver::ClipboardText() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clipboard;
}

std::optional<SurfaceState> HeadlessDriver::Surface(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    SurfaceRecord* surface = Find(window);
    // Returns a copy, so tests can inspect the state without holding the lock.
    return surface ? std::optional<SurfaceState>(surface->state) : std::nullopt;
}

std::optional<Picture> HeadlessDriver::PresentedPicture(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    SurfaceRecord* surface = Find(window);
    return surface ? std::optional<Picture>(surface->picture) : std::nullopt;
}

HWND HeadlessDriver::PointerGrab() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_grab;
}

std::vector<ShownMessageBox> HeadlessDriver::MessageBoxes() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messageBoxes;
}

void HeadlessDriver::ClearMessageBoxes() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_messageBoxes.clear();
}

// The box is answered at once, as a user pressing OK would; the call returns only with that
// answer, so the caller stays modal.
int HeadlessDriver::RecordMessageBox(HWND owner, const std::wstring& text,
                                     const std::wstring& caption, UINT type) {
    // The lock also covers calls arriving through the presenter from any thread.
    std::lock_guard<std::mutex> guard(m_lock);
    m_messageBoxes.push_back({owner, text, caption, type});
    return IDOK;
}

std::unique_ptr<Driver> MakeHeadlessDriver() {
    return std::make_unique<HeadlessDriver>();
}

HeadlessDriver* ActiveHeadlessDriver() {
    // The cast yields null when the current driver is of another type. CurrentDriver may choose
    // the driver on this first use.
    return dynamic_cast<HeadlessDriver*>(&CurrentDriver());
}

}  // namespace plat::headless
