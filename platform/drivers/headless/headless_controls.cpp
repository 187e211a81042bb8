// The test controls of the headless driver.
#include "drivers/headless/headless_driver.h"
#include "drivers/headless/png_file.h"
#include "kernel/virtual_clock.h"
#include "plat/folder_picker.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "user/thread_queues.h"

namespace plat::headless {
namespace {

using Kind = InputEvent::Kind;

// Every event without an explicit point is delivered wherever GetCursorPos reports the pointer at
// that moment.
POINT PointerPosition() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

// Fills the InputEvent fields in order: kind, point, button, wheel delta, virtual key 0 and
// character 0.
void DeliverPointer(Kind kind, MouseButton button, int wheelDelta = 0) {
    DeliverInput({kind, PointerPosition(), button, wheelDelta, 0, 0});
}

// Left is only a placeholder button. A character of 0 leaves translation to the window system's
// own table.
void DeliverKey(Kind kind, UINT virtualKey, wchar_t character = 0) {
    DeliverInput({kind, PointerPosition(), MouseButton::Left, 0, virtualKey, character});
}

// Whether a composition injected by Compose is going on.
bool compositionGoingOn = false;

void DeliverComposition(Kind kind, const std::wstring& text = {}, LONG cursor = 0) {
    DeliverInput({kind, PointerPosition(), MouseButton::Left, 0, 0, 0, text, cursor});
}

// Taken under the window system lock, this wakes every thread queue so that waiting threads look
// again at the clock.
void WakeEveryQueue() {
    user::Guard lock(user::WindowSystemLock());
    user::WakeAllQueues();
}

}  // namespace

// Returns FALSE when another driver is already in use.
BOOL Use() {
    return SelectDriver("headless");
}

// Unlike the other helpers, this uses the given point instead of the current pointer position.
void MoveMouse(LONG x, LONG y) {
    DeliverInput({Kind::MouseMove, {x, y}, MouseButton::Left, 0, 0, 0});
}

void PressButton(MouseButton button) {
    DeliverPointer(Kind::ButtonDown, button);
}

void ReleaseButton(MouseButton button) {
    DeliverPointer(Kind::ButtonUp, button);
}

// Moves first, so the press and release are delivered at the new point.
void Click(LONG x, LONG y, MouseButton button) {
    MoveMouse(x, y);
    PressButton(button);
    ReleaseButton(button);
}

// Delivers the Windows sequence down, up, double-click, up. The double-click event stands for the
// second press.
void DoubleClick(LONG x, LONG y, MouseButton button) {
    Click(x, y, button);
    DeliverPointer(Kind::ButtonDoubleClick, button);
    ReleaseButton(button);
}

void TurnWheel(int delta) {
    DeliverPointer(Kind::Wheel, MouseButton::Left, delta);
}

void PressKey(UINT virtualKey) {
    DeliverKey(Kind::KeyDown, virtualKey);
}

void ReleaseKey(UINT virtualKey) {
    DeliverKey(Kind::KeyUp, virtualKey);
}

void TapKey(UINT virtualKey) {
    PressKey(virtualKey);
    ReleaseKey(virtualKey);
}

// Sends one Character event per wchar_t, with no key down or key up. A surrogate pair therefore
// arrives as two events.
void TypeText(const std::wstring& text) {
    for (wchar_t character : text) {
        DeliverKey(Kind::Character, 0, character);
    }
}

// Only the first call of a composition sends CompositionStart. For example, Compose(L"ka", 2) then
// Compose(L"kan", 3) sends Start, Composition "ka", then Composition "kan".
void Compose(const std::wstring& text, LONG cursor) {
    if (!compositionGoingOn) {
        compositionGoingOn = true;
        DeliverComposition(Kind::CompositionStart);
    }
    DeliverComposition(Kind::Composition, text, cursor);
}

// Sends CompositionStart here when Compose was never called, so the target still sees a complete
// Start, Commit, End sequence.
void CommitComposition(const std::wstring& text) {
    if (!compositionGoingOn) {
        DeliverComposition(Kind::CompositionStart);
    }
    compositionGoingOn = false;
    DeliverComposition(Kind::CompositionCommit, text);
    DeliverComposition(Kind::CompositionEnd);
}

// Does nothing when no composition is going on. Otherwise it sends an empty Composition, which
// means given up, and then End.
void CancelComposition() {
    if (compositionGoingOn) {
        compositionGoingOn = false;
        DeliverComposition(Kind::Composition);
        DeliverComposition(Kind::CompositionEnd);
    }
}

// Returns the effect the target chose within `allowed`, or DROPEFFECT_NONE when no target takes
// the drag.
DWORD DragTextTo(const std::wstring& text, LONG x, LONG y, DWORD allowed) {
    return DeliverDrag({DragEvent::Kind::Move, {x, y}, text, allowed});
}

DWORD DropText(const std::wstring& text, LONG x, LONG y, DWORD allowed) {
    return DeliverDrag({DragEvent::Kind::Drop, {x, y}, text, allowed});
}

void LeaveDrag(HWND surface) {
    // A null surface means the drag is left wherever it currently is.
    DeliverDrag({DragEvent::Kind::Leave, {0, 0}, {}, DROPEFFECT_NONE, surface});
}

void StartVirtualClock(DWORD startTicks) {
    // Clock changes are followed by a wake, so a waiting thread that depends on the time notices
    // the new value.
    kernel::StartVirtualClock(startTicks);
    WakeEveryQueue();
}

void AdvanceClock(DWORD milliseconds) {
    kernel::AdvanceVirtualClock(milliseconds);
    WakeEveryQueue();
}

void StopVirtualClock() {
    kernel::StopVirtualClock();
    WakeEveryQueue();
}

std::optional<SurfaceState> Surface(HWND window) {
    HeadlessDriver* driver = ActiveHeadlessDriver();
    // Yields nullopt when headless is not the current driver or the window has no surface.
    return driver ? driver->Surface(window) : std::nullopt;
}

std::optional<Picture> PresentedPicture(HWND window) {
    HeadlessDriver* driver = ActiveHeadlessDriver();
    return driver ? driver->PresentedPicture(window) : std::nullopt;
}

BOOL SavePresentedPicture(HWND window, const std::filesystem::path& path) {
    std::optional<Picture> picture = PresentedPicture(window);
    std::optional<SurfaceState> surface = Surface(window);
    // Returns FALSE when either the picture or the state is missing, or when WritePng fails. The
    // PNG uses the surface's last constant alpha.
    return picture && surface && WritePng(path, *picture, surface->constantAlpha) ? TRUE : FALSE;
}

HWND PointerGrab() {
    HeadlessDriver* driver = ActiveHeadlessDriver();
    return driver ? driver->PointerGrab() : nullptr;
}

std::vector<ShownMessageBox> MessageBoxes() {
    HeadlessDriver* driver = ActiveHeadlessDriver();
    return driver ? driver->MessageBoxes() : std::vector<ShownMessageBox>{};
}

void ClearMessageBoxes() {
    if (HeadlessDriver* driver = ActiveHeadlessDriver()) {
        driver->ClearMessageBoxes();
    }
}

void AnswerFolderPicker(std::optional<std::filesystem::path> folder) {
    // Replaces the picker presenter. Every later request is answered with the same captured
    // folder, and nullopt is answered as nullopt.
    SetFolderPickerPresenter([folder](const FolderPickerRequest&) { return folder; });
}

std::vector<WebViewState*> WebViews() {
    HeadlessDriver* driver = ActiveHeadlessDriver();
    // The pointers are owned by the views and are valid only while each view exists.
    return driver ? driver->WebViews() : std::vector<WebViewState*>{};
}

}  // namespace plat::headless
