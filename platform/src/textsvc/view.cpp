// The view: the layout of the shown text, the caret, scrolling and the scroll bars.
#include <algorithm>

#include "plat/cursor.h"
#include "textsvc/text_services_engine.h"

namespace plat::textsvc {
namespace {

// The view inset arrives in HIMETRIC, 2540 units per inch, and is turned into pixels at 96 per
// inch.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;
constexpr LONG kDefaultLineHeight = 16;

LONG HimetricToPixels(LONG himetric) {
    // Rounds to the nearest pixel: 100 himetric gives (9600 + 1270) / 2540 = 4.
    return (himetric * kPixelsPerInch + kHimetricPerInch / 2) / kHimetricPerInch;
}

// Half-open: the right and bottom edges are outside.
bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// A scroll bar's range, position, page and state as the caller asked for them: the range
// covers the content, enabled when the content is larger than the page.
HRESULT AnswerScroll(LONG content, LONG page, LONG position, LONG* plMin, LONG* plMax, LONG* plPos,
                     LONG* plPage, BOOL* pfEnabled) {
    // The range is inclusive, so the maximum is content - 1. For example, content 500 with page
    // 200 gives 0..499, enabled; content 150 with the same page is disabled.
    if (plMin) {
        *plMin = 0;
    }
    if (plMax) {
        *plMax = std::max<LONG>(0, content - 1);
    }
    if (plPos) {
        *plPos = position;
    }
    if (plPage) {
        *plPage = page;
    }
    if (pfEnabled) {
        *pfEnabled = content > page ? TRUE : FALSE;
    }
    return S_OK;
}

}  // namespace

// The host's rectangle comes first, then the one from in-place activation, and otherwise an empty
// rectangle at the origin.
RECT TextServices::ClientRect() const {
    RECT client{0, 0, 0, 0};
    if (SUCCEEDED(m_host->TxGetClientRect(&client))) {
        return client;
    }
    return m_givenClient.value_or(client);
}

// The client rectangle less the view inset.
RECT TextServices::ViewRect(const RECT& client) const {
    RECT inset{0, 0, 0, 0};
    m_host->TxGetViewInset(&inset);
    RECT view{client.left + HimetricToPixels(inset.left), client.top + HimetricToPixels(inset.top),
              client.right - HimetricToPixels(inset.right),
              client.bottom - HimetricToPixels(inset.bottom)};
    // An inset larger than the client gives an empty view instead of a negative size.
    view.right = std::max(view.left, view.right);
    view.bottom = std::max(view.top, view.bottom);
    return view;
}

bool TextServices::Wraps() const {
    return IsMultiLine() && Has(TXTBIT_WORDWRAP);
}

// The width is taken from the host on every call. A changed width rebuilds the layout even when it
// was still marked valid, because wrapping depends on it.
const TextLayout& TextServices::Layout() {
    RECT view = ViewRect(ClientRect());
    LONG viewWidth = view.right - view.left;
    if (m_layoutValid && viewWidth == m_layoutViewWidth) {
        return m_layout;
    }
    // A field that does not wrap gets a wrap width of 0. A wrapping field gets at least 1, even
    // when the view has collapsed.
    LayoutRequest request{ShownText(),
                          m_format.font,
                          Wraps() ? std::max<LONG>(1, viewWidth) : 0,
                          viewWidth,
                          m_alignment,
                          m_format.underline,
                          0,
                          0};
    request.styled = StyledRanges();
    // The underline is given in shown indices. The composition starts at its own start, because it
    // is inserted there.
    if (m_composition.active) {
        request.underlineStart = m_composition.start;
        request.underlineEnd = m_composition.start + static_cast<LONG>(m_composition.text.size());
    }
    m_layout.Build(request);
    m_layoutValid = true;
    m_layoutViewWidth = viewWidth;
    return m_layout;
}

// The text as shown: the composition in its place, every character masked for a password.
std::wstring TextServices::ShownText() const {
    std::wstring shown = m_text;
    if (m_composition.active) {
        shown.insert(static_cast<std::size_t>(m_composition.start), m_composition.text);
    }
    if (IsPassword()) {
        shown.assign(shown.size(), m_passwordChar);
    }
    return shown;
}

// A position at or after the composition's start moves right by the composition's length. For
// example, with a composition at 3 of length 2, position 3 becomes 5 and position 2 stays 2.
LONG TextServices::ShownIndex(LONG position) const {
    if (m_composition.active && position >= m_composition.start) {
        return position + static_cast<LONG>(m_composition.text.size());
    }
    return position;
}

// This is the inverse, and every index inside the composition maps to its start. With start 3 and
// length 2, index 4 gives 3, index 5 gives 3 and index 6 gives 4.
LONG TextServices::PositionOfShown(LONG index) const {
    if (!m_composition.active || index <= m_composition.start) {
        return index;
    }
    auto length = static_cast<LONG>(m_composition.text.size());
    return index < m_composition.start + length ? m_composition.start : index - length;
}

// During a composition the caret is already a shown index, inside the composition text.
LONG TextServices::ShownCaret() const {
    return m_composition.active ? m_composition.start + m_composition.cursor : m_caret;
}

POINT TextServices::LayoutOrigin(const RECT& client) const {
    RECT view = ViewRect(client);
    // The origin moves left and up by the scroll, so layout coordinates plus the origin give
    // client coordinates.
    return {view.left - m_scroll.x, view.top - m_scroll.y};
}

LONG TextServices::PositionAt(POINT point) {
    const TextLayout& layout = Layout();
    POINT origin = LayoutOrigin(ClientRect());
    return PositionOfShown(layout.IndexAt({point.x - origin.x, point.y - origin.y}));
}

LONG TextServices::LineHeight() {
    const LayoutLine& first = Layout().Lines().front();
    // A first line with no height falls back to 16 pixels.
    return first.bottom > first.top ? first.bottom - first.top : kDefaultLineHeight;
}

RECT TextServices::CaretRectInClient() {
    RECT caret = Layout().CaretRect(ShownCaret());
    POINT origin = LayoutOrigin(ClientRect());
    return {caret.left + origin.x, caret.top + origin.y, caret.right + origin.x,
            caret.bottom + origin.y};
}

// A third of the view's width is scrolled at once, so that typing does not scroll at every
// character.
void TextServices::ScrollCaretIntoView() {
    // For example, with a view 300 wide scrolled to x 100, a caret whose right edge is at 450 is
    // past 400 and scrolls to 450 - 300 + 100 = 250. A caret at 50 asks for 50 - 100 = -50, which
    // ScrollTo clamps to 0. Vertically the view moves only as far as needed.
    const TextLayout& layout = Layout();
    RECT view = ViewRect(ClientRect());
    LONG width = view.right - view.left;
    LONG height = view.bottom - view.top;
    RECT caret = layout.CaretRect(ShownCaret());
    POINT target = m_scroll;
    if (caret.left < target.x) {
        target.x = caret.left - width / 3;
    } else if (caret.right > target.x + width) {
        target.x = caret.right - width + width / 3;
    }
    if (caret.top < target.y) {
        target.y = caret.top;
    } else if (caret.bottom > target.y + height) {
        target.y = caret.bottom - height;
    }
    ScrollTo(target.x, target.y);
}

POINT TextServices::ScrollLimit() {
    RECT view = ViewRect(ClientRect());
    SIZE content = Layout().Size();
    // The horizontal content counts one pixel more than the layout width, the same as in
    // UpdateScrollBars and TxGetHScroll, so all three agree on the range.
    return {std::max<LONG>(0, content.cx + 1 - (view.right - view.left)),
            std::max<LONG>(0, content.cy - (view.bottom - view.top))};
}

// Callers may pass any value, because the target is clamped here. An unchanged target does
// nothing, which lets ViewChanged call this just to clamp again after the content or view has
// changed. Notifications go out only for the axes that moved.
void TextServices::ScrollTo(LONG x, LONG y) {
    POINT limit = ScrollLimit();
    POINT target{std::clamp<LONG>(x, 0, limit.x), std::clamp<LONG>(y, 0, limit.y)};
    if (target.x == m_scroll.x && target.y == m_scroll.y) {
        return;
    }
    bool vertical = target.y != m_scroll.y;
    bool horizontal = target.x != m_scroll.x;
    m_scroll = target;
    UpdateScrollBars();
    UpdateCaret();
    Repaint();
    if (m_eventMask & ENM_SCROLL) {
        if (vertical) {
            Notify(EN_VSCROLL, nullptr);
        }
        if (horizontal) {
            Notify(EN_HSCROLL, nullptr);
        }
    }
}

// A vertical line is the height of the first line. A horizontal line is a tenth of the page and at
// least 1, so a page of 250 steps by 25. The new position is not clamped here, because ScrollTo
// does that. Codes not listed, such as SB_ENDSCROLL, change nothing.
void TextServices::OnScrollMessage(bool vertical, WORD code, int thumb) {
    RECT view = ViewRect(ClientRect());
    LONG page = vertical ? view.bottom - view.top : view.right - view.left;
    LONG line = vertical ? LineHeight() : std::max<LONG>(1, page / 10);
    LONG position = vertical ? m_scroll.y : m_scroll.x;
    POINT limit = ScrollLimit();
    switch (code) {
        case SB_LINEUP:
            position -= line;
            break;
        case SB_LINEDOWN:
            position += line;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = thumb;
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = vertical ? limit.y : limit.x;
            break;
        default:
            return;
    }
    if (vertical) {
        ScrollTo(m_scroll.x, position);
    } else {
        ScrollTo(position, m_scroll.y);
    }
}

// The bars the host allows (WS_HSCROLL, WS_VSCROLL) show while there is something to scroll;
// with ES_DISABLENOSCROLL they stay shown, disabled. The host hears only of changes.
void TextServices::UpdateScrollBars() {
    RECT view = ViewRect(ClientRect());
    SIZE content = Layout().Size();
    UpdateBar(SB_HORZ, (m_scrollBars & WS_HSCROLL) != 0, content.cx + 1, view.right - view.left,
              m_scroll.x);
    UpdateBar(SB_VERT, (m_scrollBars & WS_VSCROLL) != 0, content.cy, view.bottom - view.top,
              m_scroll.y);
}

// For example, content 500 in a page of 200 is needed and sets the range 0..499. Without
// ES_DISABLENOSCROLL the bar hides when it is not needed. With ES_DISABLENOSCROLL it stays shown,
// and only its enabled state follows the need.
void TextServices::UpdateBar(int bar, bool allowed, LONG content, LONG page, LONG position) {
    BarState& state = m_bars[bar];
    bool needed = content > page;
    bool keep = (m_scrollBars & ES_DISABLENOSCROLL) != 0;
    bool shown = allowed && (needed || keep);
    if (shown != state.shown) {
        state.shown = shown;
        m_host->TxShowScrollBar(bar, shown ? TRUE : FALSE);
    }
    if (!shown) {
        return;
    }
    if (needed != state.enabled && keep) {
        state.enabled = needed;
        m_host->TxEnableScrollBar(bar, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
    // A bar shown while nothing needs scrolling gets a range of 0..0.
    LONG max = needed ? content - 1 : 0;
    if (max != state.max) {
        state.max = max;
        m_host->TxSetScrollRange(bar, 0, max, TRUE);
    }
    if (position != state.position) {
        state.position = position;
        m_host->TxSetScrollPos(bar, position, TRUE);
    }
}

// The caret shows while focused, with no selection, inside the view; the input method follows it.
void TextServices::UpdateCaret() {
    // Without focus nothing is touched, so a caret hidden on losing focus stays hidden.
    if (!m_focused) {
        return;
    }
    RECT caret = CaretRectInClient();
    LONG height = caret.bottom - caret.top;
    // A new height means a new caret, which is counted as not shown so that the show below is sent
    // again.
    if (height != m_caretHeight) {
        m_caretHeight = height;
        m_host->TxCreateCaret(nullptr, caret.right - caret.left, height);
        m_caretShown = false;
    }
    m_host->TxSetCaretPos(caret.left, caret.top);
    PlaceCompositionWindow(caret);
    RECT view = ViewRect(ClientRect());
    // Any overlap with the view counts, so a caret cut off at an edge still shows.
    bool inView = caret.right > view.left && caret.left <= view.right && caret.bottom > view.top &&
                  caret.top < view.bottom;
    bool show = !HasSelection() && inView && !m_dropCaret;  // a drag shows its own caret
    // A host that is not active refuses to show the caret; it is asked again next time.
    if (show != m_caretShown) {
        BOOL done = m_host->TxShowCaret(show ? TRUE : FALSE);
        // The caret counts as shown only when the host agreed.
        m_caretShown = show && done;
    }
}

// Gaining focus zeroes the height, so UpdateCaret creates a fresh caret. Losing focus drops any
// composition, rebuilds the layout without it, hides the caret and seals the history. A selection
// needs repainting on either change, because DrawContent hides it without focus when
// TXTBIT_HIDESELECTION is set.
void TextServices::OnFocus(bool focused) {
    m_focused = focused;
    if (focused) {
        m_caretHeight = 0;
        UpdateCaret();
    } else {
        m_composition = {};
        InvalidateLayout();
        m_caretShown = false;
        m_host->TxShowCaret(FALSE);
        m_history.Seal();
    }
    if (HasSelection() || !focused) {
        Repaint();
    }
    Notify(focused ? EN_SETFOCUS : EN_KILLFOCUS, nullptr);
}

void TextServices::ViewChanged() {
    // ScrollTo clamps the current scroll to the new limits. The bars, caret and paint are then
    // updated, even when the scroll did not move.
    ScrollTo(m_scroll.x, m_scroll.y);
    UpdateScrollBars();
    UpdateCaret();
    Repaint();
}

void TextServices::Repaint() {
    if (m_inPlaceActive) {
        // A null rectangle asks for the whole client area, and FALSE keeps the host from erasing
        // it first.
        m_host->TxInvalidateRect(nullptr, FALSE);
    }
}

// This answers from the current layout and scroll without changing the state kept in m_bars.
HRESULT TextServices::TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                   BOOL* pfEnabled) {
    RECT view = ViewRect(ClientRect());
    LONG page = view.right - view.left;
    LONG content = Layout().Size().cx + 1;
    return AnswerScroll(content, page, m_scroll.x, plMin, plMax, plPos, plPage, pfEnabled);
}

HRESULT TextServices::TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                   BOOL* pfEnabled) {
    RECT view = ViewRect(ClientRect());
    LONG page = view.bottom - view.top;
    LONG content = Layout().Size().cy;
    return AnswerScroll(content, page, m_scroll.y, plMin, plMax, plPos, plPage, pfEnabled);
}

HRESULT TextServices::OnTxSetCursor(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC,
                                    const RECT* lprcClient, int x, int y) {
    // The I-beam shows only inside the view, so the inset shows the arrow.
    RECT client = lprcClient ? *lprcClient : ClientRect();
    bool overText = Contains(ViewRect(client), {x, y});
    std::uintptr_t cursor = overText ? IDC_IBEAM : IDC_ARROW;
    m_host->TxSetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(cursor)), overText ? TRUE : FALSE);
    return S_OK;
}

// A hit is tested against the whole client area, inset included.
HRESULT TextServices::TxQueryHitPoint(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC,
                                      const RECT* lprcClient, int x, int y, DWORD* pHitResult) {
    if (!pHitResult) {
        return E_INVALIDARG;
    }
    RECT client = lprcClient ? *lprcClient : ClientRect();
    *pHitResult = Contains(client, {x, y}) ? TXTHITRESULT_HIT : TXTHITRESULT_NOHIT;
    return S_OK;
}

// The size the text needs at the width *pwidth (which includes the view inset).
HRESULT TextServices::TxGetNaturalSize(DWORD, HDC, HDC, DVTARGETDEVICE*, DWORD, const SIZE*,
                                       LONG* pwidth, LONG* pheight) {
    // The inset is measured on a 0x4000 square and taken off the given width before layout. For
    // example, an inset of 100 himetric on each side is 4 pixels, so a width of 200 lays out at
    // 192 and the answer adds the 8 back. A separate TextLayout leaves the cached one as it is.
    if (!pwidth || !pheight) {
        return E_INVALIDARG;
    }
    RECT frame = ViewRect({0, 0, 0x4000, 0x4000});
    LONG insetWidth = 0x4000 - (frame.right - frame.left);
    LONG insetHeight = 0x4000 - (frame.bottom - frame.top);
    LONG width = std::max<LONG>(1, *pwidth - insetWidth);
    TextLayout measured;
    measured.Build({ShownText(), m_format.font, Wraps() ? width : 0, width, m_alignment,
                    m_format.underline, 0, 0, StyledRanges()});
    *pwidth = measured.Size().cx + 1 + insetWidth;
    *pheight = measured.Size().cy + insetHeight;
    return S_OK;
}

HRESULT TextServices::TxGetCurTargetX(LONG* x) {
    if (!x) {
        return E_INVALIDARG;
    }
    *x = m_preferredX >= 0 ? m_preferredX : Layout().CaretRect(ShownCaret()).left;
    return S_OK;
}

HRESULT TextServices::TxGetBaseLinePos(LONG* baseline) {
    if (!baseline) {
        return E_INVALIDARG;
    }
    *baseline = LayoutOrigin(ClientRect()).y + Layout().Baseline();
    return S_OK;
}

HRESULT TextServices::TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight) {
    // This reports the client rectangle's size, not the size of the content.
    RECT client = ClientRect();
    if (pdwWidth) {
        *pdwWidth = static_cast<DWORD>(client.right - client.left);
    }
    if (pdwHeight) {
        *pdwHeight = static_cast<DWORD>(client.bottom - client.top);
    }
    return S_OK;
}

}  // namespace plat::textsvc
