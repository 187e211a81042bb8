// A window's input method context is the window itself, unless it was detached or associated
// with another one; the driver places the composition and the window-system keeps its strings.
#include "plat/input_method.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "plat/driver.h"
#include "plat/window.h"
#include "user/composition_strings.h"
#include "user/input_state.h"
#include "user/window_records.h"

namespace plat::user {
namespace {

// Holds one window's composition: the text being composed and its cursor, and the committed
// result. RecordComposition fills it and ImmGetCompositionStringW reads it. After a commit the
// composing text is empty and the cursor is 0, and only the result is kept until the composition
// ends.
struct CompositionStrings {
    std::wstring composing;
    LONG cursor = 0;
    std::wstring result;
};

// The map is keyed by window handle. ImmGetCompositionStringW casts its context back to a window,
// so it only finds strings stored under the window whose handle equals that context.
std::map<HWND, CompositionStrings>& Compositions() {
    static std::map<HWND, CompositionStrings> compositions;
    return compositions;
}

// The windows whose context is not their own.
std::map<HWND, HIMC>& Associations() {
    static std::map<HWND, HIMC> associations;
    return associations;
}

// A window's own context is its handle reused as an HIMC. That is why PlaceInputMethod and
// ImmGetCompositionStringW can turn a context back into a window with a plain cast.
HIMC OwnContext(HWND window) {
    return reinterpret_cast<HIMC>(window);
}

}  // namespace

// An entry in Associations wins even when it holds nullptr. Detaching a window is stored that way,
// so ContextOf then returns null rather than the window's own context. The callers in this file
// hold WindowSystemLock while calling it.
HIMC ContextOf(HWND window) {
    auto found = Associations().find(window);
    return found != Associations().end() ? found->second : OwnContext(window);
}

// The focus, its top-level surface and its context are read under the lock, which is released
// before the driver call. std::mutex is not recursive, so a driver call that reached a function
// taking the same lock would otherwise deadlock.
void FollowInputMethodOfFocus() {
    Guard lock(WindowSystemLock());
    HWND focus = Input().focus;
    HWND surface = TopLevelOf(focus);
    WindowRecord* record = FindWindowRecord(surface);
    // With no focus, TopLevelOf gives nullptr and no record is found. A top-level window without a
    // surface is also skipped, and in both cases the driver is told nothing.
    if (!record || !record->hasSurface) {
        return;
    }
    // The input method is enabled exactly when the focused window has a non-null context; a
    // detached window turns it off for its whole surface.
    bool enabled = ContextOf(focus) != nullptr;
    lock.unlock();
    CurrentDriver().EnableInputMethod(surface, enabled);
}

// Drops both the window's association and its stored strings, and takes no lock itself.
void ForgetInputMethod(HWND window) {
    Associations().erase(window);
    Compositions().erase(window);
}

// operator[] creates the entry on the first Composition event. That event keeps any earlier
// result. A commit replaces the whole entry with an empty composition, cursor 0 and the committed
// text. An end erases it, so later reads see empty strings and cursor 0.
void RecordComposition(HWND window, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Composition:
            Compositions()[window].composing = event.text;
            Compositions()[window].cursor = event.cursor;
            break;
        case InputEvent::Kind::CompositionCommit:
            Compositions()[window] = {L"", 0, event.text};
            break;
        case InputEvent::Kind::CompositionEnd:
            Compositions().erase(window);
            break;
        default:
            break;
    }
}

namespace {

// `area` in the context window's client coordinates goes to the driver in its surface's.
BOOL PlaceInputMethod(HIMC context, const RECT& area) {
    // A context that is not the handle of a live window has no record, and the call fails with
    // FALSE.
    auto window = reinterpret_cast<HWND>(context);
    Guard lock(WindowSystemLock());
    WindowRecord* record = FindWindowRecord(window);
    if (!record) {
        return FALSE;
    }
    HWND surface = TopLevelOf(window);
    POINT origin = ScreenOrigin(*record);
    POINT surfaceOrigin = ScreenOrigin(*FindWindowRecord(surface));
    lock.unlock();
    // If the context window's screen origin is (130,220) and its surface's is (100,200), then
    // dx=30 and dy=20. An area of (5,5,5,5) reaches the driver as (35,25,35,25).
    LONG dx = origin.x - surfaceOrigin.x;
    LONG dy = origin.y - surfaceOrigin.y;
    CurrentDriver().SetInputMethodArea(
        surface, {area.left + dx, area.top + dy, area.right + dx, area.bottom + dy});
    return TRUE;
}

}  // namespace

}  // namespace plat::user

namespace plat {

HIMC ImmGetContext(HWND window) {
    user::Guard lock(user::WindowSystemLock());
    return user::FindWindowRecord(window) ? user::ContextOf(window) : nullptr;
}

// No count is kept. Releasing succeeds only for a non-null context that equals what ImmGetContext
// returns for the window now.
BOOL ImmReleaseContext(HWND window, HIMC context) {
    return context && context == ImmGetContext(window) ? TRUE : FALSE;
}

// Associating the window's own handle removes the entry. Any other value, nullptr included, is
// stored. The previous context is returned, and it is null for an unknown window. The lock is
// released before FollowInputMethodOfFocus, which takes the same non-recursive lock.
HIMC ImmAssociateContext(HWND window, HIMC context) {
    user::Guard lock(user::WindowSystemLock());
    if (!user::FindWindowRecord(window)) {
        return nullptr;
    }
    HIMC previous = user::ContextOf(window);
    if (context == user::OwnContext(window)) {
        user::Associations().erase(window);
    } else {
        user::Associations()[window] = context;
    }
    bool focused = user::Input().focus == window;
    lock.unlock();
    if (focused) {
        user::FollowInputMethodOfFocus();
    }
    return previous;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
    // Only point-style or forced-position forms are accepted. The point becomes a zero-sized
    // rectangle at that position.
    if (!form || !(form->dwStyle & (CFS_POINT | CFS_FORCE_POSITION))) {
        return FALSE;
    }
    const POINT& at = form->ptCurrentPos;
    return user::PlaceInputMethod(context, {at.x, at.y, at.x, at.y});
}

BOOL ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form) {
    // When CFS_EXCLUDE is set, even together with CFS_CANDIDATEPOS, rcArea is used. Otherwise a
    // zero-sized rectangle at ptCurrentPos is used.
    if (!form || !(form->dwStyle & (CFS_EXCLUDE | CFS_CANDIDATEPOS))) {
        return FALSE;
    }
    const POINT& at = form->ptCurrentPos;
    return user::PlaceInputMethod(
        context, form->dwStyle & CFS_EXCLUDE ? form->rcArea : RECT{at.x, at.y, at.x, at.y});
}

// String indexes return a byte count. An unknown window or index gives -1. A window with no stored
// composition reads as empty strings with cursor 0.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
    auto window = reinterpret_cast<HWND>(context);
    user::Guard lock(user::WindowSystemLock());
    if (!user::FindWindowRecord(window)) {
        return -1;
    }
    auto found = user::Compositions().find(window);
    user::CompositionStrings none;
    const user::CompositionStrings& strings =
        found != user::Compositions().end() ? found->second : none;
    if (index == GCS_CURSORPOS) {
        return strings.cursor;
    }
    if (index != GCS_COMPSTR && index != GCS_RESULTSTR) {
        return -1;
    }
    const std::wstring& text = index == GCS_COMPSTR ? strings.composing : strings.result;
    auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // A null buffer or zero size only asks for the byte count, for example 6 for three characters
    // with a 2-byte wchar_t.
    if (!buffer || bufferBytes == 0) {
        return static_cast<LONG>(bytes);
    }
    // The buffer size is rounded down to whole characters: a 7-byte buffer with a 2-byte wchar_t
    // takes 6 bytes. No terminator is written.
    DWORD copied = std::min<DWORD>(bytes, bufferBytes / sizeof(wchar_t) * sizeof(wchar_t));
    std::memcpy(buffer, text.data(), copied);
    return static_cast<LONG>(copied);
}

}  // namespace plat
