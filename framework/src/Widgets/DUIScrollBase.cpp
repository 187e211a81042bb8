/*
 * Turns a window into a scrolling view: it reserves strips on the right and bottom of the client
 * area for skinned scroll bars, splits each strip into arrow, page and thumb parts, and paints and
 * hit-tests them. UpdateScrollBar compares m_szRange with the client size to choose the visible
 * bars and fill m_siVer and m_siHoz. Every move, whether from an arrow, a page click, the timer, a
 * thumb drag, the wheel or a setter, goes through OnScroll. OnScroll clamps the position,
 * repaints, keeps m_ptCurPos in step when m_iAutoBars is 1, and fires the scroll event. Mouse
 * handling is a cycle: button down hit-tests and captures, timers or drag moves repeat the action,
 * and button up commits and clears the state.
 */
#include "DUIScrollBase.h"

#include <algorithm>

#include "DMApp.h"
#include "DMAttrTable.h"
#include "DMRectHelpers.h"
#include "plat/input.h"
#include "plat/keyboard.h"
#include "plat/message_queue.h"
#include "plat/messages.h"
#include "plat/tick.h"

namespace DMAttr {

// Defines the nine attribute names that the table in SetAttribute maps to members or handlers.
DMATTR_DEFINE(DUIScrollBaseAttr, bool_bnowheelscroll)
DMATTR_DEFINE(DUIScrollBaseAttr, bool_bpagesplit)
DMATTR_DEFINE(DUIScrollBaseAttr, SKIN_sbskin)
DMATTR_DEFINE(DUIScrollBaseAttr, INT_sbwidth)
DMATTR_DEFINE(DUIScrollBaseAttr, INT_arrowwidth)
DMATTR_DEFINE(DUIScrollBaseAttr, INT_minithumblen)
DMATTR_DEFINE(DUIScrollBaseAttr, OPTION_sbenable)
DMATTR_DEFINE(DUIScrollBaseAttr, SIZE_range)
DMATTR_DEFINE(DUIScrollBaseAttr, POINT_curpos)

}  // namespace DMAttr

namespace DM {
namespace {

using DMAttr::DUIScrollBaseAttr;

// A button press on an arrow or page part starts this timer. When it fires, OnSbTimer replaces it
// with kRepeatTimer, which then fires every kRepeatPeriod until button up kills both.
constexpr UINT kFirstDelayTimer = 1;
constexpr UINT kRepeatTimer = 2;
constexpr UINT kFirstDelay = 500;
constexpr UINT kRepeatPeriod = 50;
// Sent as the lParam of the WM_SETCURSOR that OnSbMouseWheel sends to the host window.
constexpr LPARAM kSetCursorFromWheel = 0x2000001;

// Maps an orientation to its bit in m_wBarVisible and m_wBarEnable.
int BarBit(bool vertical) {
    return vertical ? DMSB_VERT : DMSB_HORZ;
}

// Length along the bar's axis: height for a vertical rect, width for a horizontal one.
int Along(const RECT& rect, bool vertical) {
    return vertical ? rect.bottom - rect.top : rect.right - rect.left;
}

// The highest position is nMax - nPage + 1, so the last page ends on nMax. For example, nMin 0,
// nMax 999 and nPage 200 allow positions 0 to 800. The lower bound is applied last, so a page
// larger than the range pins the position to nMin.
int ClampPosition(const DMScrollInfo& info, int position) {
    return std::max(info.nMin, std::min(position, info.nMax - info.nPage + 1));
}

}  // namespace

DUIScrollBase::DUIScrollBase() {
    XmlInfo().m_bOnlyDrawClient = true;
}

DUIScrollBase::~DUIScrollBase() = default;

DMCode DUIScrollBase::SetAttribute(const DMStringT& name, const DMStringT& value, bool loading) {
    using S = DUIScrollBase;
    // Built once and shared by all instances. Plain fields are written by the Bool/Int templates
    // with the flag to report, while fields that need a repaint or a recompute go to the On*
    // handlers.
    static const DMAttributeEntry<DUIScrollBase> kTable[] = {
        {&DUIScrollBaseAttr::bool_bnowheelscroll, &BoolAttribute<&S::m_bNoWheelScroll, DMATTR_OK>},
        {&DUIScrollBaseAttr::bool_bpagesplit, &BoolAttribute<&S::m_bPageSplit, DMATTR_PAINT>},
        {&DUIScrollBaseAttr::SKIN_sbskin, &S::OnSbSkin},
        {&DUIScrollBaseAttr::INT_sbwidth, &S::OnSbWidth},
        {&DUIScrollBaseAttr::INT_arrowwidth, &IntAttribute<&S::m_nArrowLen, DMATTR_PAINT>},
        {&DUIScrollBaseAttr::INT_minithumblen, &IntAttribute<&S::m_nMiniThumbLen, DMATTR_PAINT>},
        {&DUIScrollBaseAttr::OPTION_sbenable, &S::OnSbEnable},
        {&DUIScrollBaseAttr::SIZE_range, &S::OnRange},
        {&DUIScrollBaseAttr::POINT_curpos, &S::OnCurPos},
    };
    DMCode code = DMATTR_FAIL;
    // Names that are not in the table fall through to DUIWindow.
    if (DispatchAttribute(*this, kTable, name, value, loading, code)) {
        return OnAttributeFinished(name, value, loading, code);
    }
    return DUIWindow::SetAttribute(name, value, loading);
}

// While loading, only the skin is stored; sizes are taken from it in OnSbCreate. Later, a found
// skin fills only sizes that are still -1, so an explicit sbwidth survives a skin change. A
// missing skin resets both sizes to -1 so that the next skin can supply them.
DMCode DUIScrollBase::OnSbSkin(DUIScrollBase& widget, const DMStringT& value, bool loading) {
    widget.m_pSbSkin = DMSmartPtrT<IDMSkin>(DMApp::GetObjPtr()->GetSkin(value));
    if (!loading) {
        if (widget.m_pSbSkin) {
            widget.TakeSizesFromSkin();
        } else {
            widget.m_nSbWidth = widget.m_nArrowLen = -1;
        }
        widget.InvalidateRect(widget.m_rcWindow);
    }
    return DMATTR_OK;
}

DMCode DUIScrollBase::OnSbWidth(DUIScrollBase& widget, const DMStringT& value, bool loading) {
    int old = widget.m_nSbWidth;
    ParseInt(value, widget.m_nSbWidth);
    if (!loading && old != widget.m_nSbWidth) {
        widget.InvalidateRect(widget.m_rcWindow);
    }
    return DMATTR_OK;
}

DMCode DUIScrollBase::OnSbEnable(DUIScrollBase& widget, const DMStringT& value, bool loading) {
    int old = widget.m_wBarEnable;
    ParseInt(value, widget.m_wBarEnable);
    if (!loading && old != widget.m_wBarEnable) {
        widget.InvalidateRect(widget.m_rcWindow);
    }
    return DMATTR_OK;
}

// During loading the client size is not known yet, so the range is stored as is. Afterwards
// SetRangeSize recomputes the bars.
DMCode DUIScrollBase::OnRange(DUIScrollBase& widget, const DMStringT& value, bool loading) {
    SIZE size = widget.m_szRange;
    ParseSize(value, size);
    if (loading) {
        widget.m_szRange = size;
    } else {
        widget.SetRangeSize(size);
    }
    return DMATTR_OK;
}

DMCode DUIScrollBase::OnCurPos(DUIScrollBase& widget, const DMStringT& value, bool loading) {
    POINT position = widget.m_ptCurPos;
    ParsePoint(value, position);
    if (loading) {
        widget.m_ptCurPos = position;
    } else {
        widget.SetRangeCurPos(position);
    }
    return DMATTR_OK;
}

// Fills only values left at -1. For example, a state-0 image 144 wide gives a bar width of 144 / 9
// = 16, and the arrow length then copies that width. If GetStateSize fails, both values stay -1.
void DUIScrollBase::TakeSizesFromSkin() {
    SIZE state{};
    if (m_nSbWidth == -1 && m_pSbSkin->GetStateSize(state, 0) == DM_ECODE_OK) {
        m_nSbWidth = state.cx / 9;
    }
    if (m_nArrowLen == -1) {
        m_nArrowLen = m_nSbWidth;
    }
}

DMCode DUIScrollBase::IsSkinAffected(int kind) {
    if (m_pSbSkin && DMApp::GetObjPtr()->IsSkinUpdated(m_pSbSkin.get(), 1)) {
        return DM_ECODE_OK;
    }
    return DUIWindow::IsSkinAffected(kind);
}

// The full client rect from DUIWindow, before the bar strips are cut off. All bar geometry is
// measured from it.
RECT DUIScrollBase::BaseClientRect() {
    RECT rect{};
    DUIWindow::GetClientRect(rect);
    return rect;
}

// m_rcClient is the area left over after OnSbNcCalcSize removes the bars. The rect is filled even
// when the call reports failure before layout.
DMCode DUIScrollBase::GetClientRect(RECT& rect) {
    rect = m_rcClient;
    return IsLaidOut() ? DM_ECODE_OK : DM_ECODE_FAIL;
}

// While the thumb is dragged every point belongs to the bars.
DMCode DUIScrollBase::OnNcHitTest(const POINT& point) {
    if (m_bDragging) {
        return DM_ECODE_OK;
    }
    // DM_ECODE_OK marks the point as non-client. Anything outside the reduced client rect counts,
    // including the corner square.
    return PointInRect(m_rcClient, point) ? DM_ECODE_FAIL : DM_ECODE_OK;
}

bool DUIScrollBase::IsBarShown(bool vertical) const {
    // Both the visibility bit and a skin are needed. Without a skin, OnSbNcCalcSize reserves no
    // space and nothing is painted.
    return (m_wBarVisible & BarBit(vertical)) && m_pSbSkin;
}

bool DUIScrollBase::IsBarEnabled(bool vertical) const {
    return (m_wBarEnable & BarBit(vertical)) != 0;
}

// When both bars show, each stops m_nSbWidth short of the other's edge, leaving the corner square.
// For example, with client 0,0,300,200 and width 16, the vertical bar is 284,0,300,184 and the
// horizontal bar is 0,184,284,200.
RECT DUIScrollBase::GetSbRect(bool vertical) {
    if (!IsBarShown(vertical)) {
        return {0, 0, 0, 0};
    }
    RECT bar = BaseClientRect();
    if (vertical) {
        bar.left = bar.right - m_nSbWidth;
        if (IsBarShown(false)) {
            bar.bottom -= m_nSbWidth;
        }
    } else {
        bar.top = bar.bottom - m_nSbWidth;
        if (IsBarShown(true)) {
            bar.right -= m_nSbWidth;
        }
    }
    return bar;
}

// The bar minus an arrow at each end; DragThumb measures pixel movement against this length.
RECT DUIScrollBase::GetSbRailRect(bool vertical) {
    RECT rail = GetSbRect(vertical);
    if (IsEmptyRect(rail)) {
        return rail;
    }
    (vertical ? rail.top : rail.left) += m_nArrowLen;
    (vertical ? rail.bottom : rail.right) -= m_nArrowLen;
    return rail;
}

// Offsets along the bar are computed first and then mapped onto the bar's cross extent. During a
// drag, nTrackPos takes the place of nPos, so the thumb follows the mouse before the position is
// committed.
RECT DUIScrollBase::GetSbPartRect(bool vertical, int part, bool splitPages) {
    RECT bar = GetSbRect(vertical);
    if (IsEmptyRect(bar)) {
        return bar;
    }
    const DMScrollInfo& info = Info(vertical);
    int length = Along(bar, vertical);
    int arrow = m_nArrowLen;
    // While a drag is in progress, GetSbPartRect draws the thumb at the drag position rather than
    // the committed one.
    int position = info.nTrackPos != -1 ? info.nTrackPos : info.nPos;
    int lastOfFirstPage = info.nMin + info.nPage - 1;
    int top = std::max(info.nMax, lastOfFirstPage);
    // Example: a length of 200 with arrows of 16 gives a rail of 168.
    int rail = std::max(0, length - 2 * arrow);
    // The thumb takes the page's share of the rail. With the range 0 to 999 and nPage 200, 200 *
    // 168 / 1000 gives 33.
    int thumb = static_cast<int>(static_cast<unsigned>(info.nPage * rail) /
                                 static_cast<unsigned>(top - info.nMin + 1));
    if (thumb == 0) {
        thumb = m_nMiniThumbLen;
    }
    // If the whole range fits in one page, there is no thumb at all.
    if (lastOfFirstPage >= top) {
        thumb = 0;
    }
    if (thumb > 0 && thumb < m_nMiniThumbLen) {
        thumb = m_nMiniThumbLen;
    }
    // If the rail is shorter than the minimum thumb, the thumb is dropped rather than made to
    // overflow the rail.
    if (rail < m_nMiniThumbLen) {
        thumb = 0;
    }
    // When the bar is too short for two full arrows, each arrow gets half the bar.
    if (rail == 0) {
        arrow = length / 2;
    }
    // Pixels from the rail start to the thumb. The divisor is positive whenever the thumb is
    // non-zero. With position 400 from the example above, (168 - 33) * 400 / 800 = 67, so the
    // thumb spans 83 to 116. Without a thumb, the page parts meet at the middle of the rail.
    int before =
        thumb ? (rail - thumb) * position / (info.nMax + 1 - info.nPage - info.nMin) : rail / 2;
    int start = 0;
    int end = 0;
    switch (part) {
        case SB_LINEUP_PART:
            end = arrow;
            break;
        case SB_LINEDOWN_PART:
            start = length - arrow;
            end = length;
            break;
        case SB_PAGEUP_PART:
            start = arrow;
            // Without a page split, the page-up and page-down parts each cover the whole rail
            // between the arrows.
            end = splitPages ? arrow + before : length - arrow;
            break;
        case SB_PAGEDOWN_PART:
            start = splitPages ? arrow + before + thumb : arrow;
            end = length - arrow;
            break;
        case SB_THUMB_PART:
            start = arrow + before;
            end = start + thumb;
            break;
        default:
            // Unknown part codes give an empty rect, which callers skip.
            return {0, 0, 0, 0};
    }
    if (vertical) {
        return {bar.left, bar.top + start, bar.right, bar.top + end};
    }
    return {bar.left + start, bar.top, bar.left + end, bar.bottom};
}

// The page parts are told apart here whatever "bpagesplit" says.
DMScrollHit DUIScrollBase::HitTest(POINT point) {
    DMScrollHit hit;
    // The corner square lies in neither bar rect, so a point there hits nothing.
    for (bool vertical : {true, false}) {
        if (!PointInRect(GetSbRect(vertical), point)) {
            continue;
        }
        hit.bVert = vertical;
        // The thumb is tested before the page parts, so it takes priority where they touch.
        for (int part :
             {SB_LINEUP_PART, SB_LINEDOWN_PART, SB_THUMB_PART, SB_PAGEUP_PART, SB_PAGEDOWN_PART}) {
            if (PointInRect(GetSbPartRect(vertical, part, true), point)) {
                hit.iPart = part;
                break;
            }
        }
        // A point inside the bar but in no part keeps iPart unchanged; callers read -1 as no part.
        return hit;
    }
    return hit;
}

// Thumb length as DragThumb uses it: the page's share of the rail, never below m_nMiniThumbLen. It
// is 0 when the rail itself is shorter than that minimum.
int DUIScrollBase::DragThumbLength(bool vertical) {
    const DMScrollInfo& info = Info(vertical);
    int rail = Along(GetSbRect(vertical), vertical) - 2 * m_nArrowLen;
    if (rail < m_nMiniThumbLen) {
        return 0;
    }
    int thumb = rail * info.nPage / std::max(1, info.nMax - info.nMin + 1);
    return std::max(thumb, m_nMiniThumbLen);
}

// Returns the skin state: 3 when the window or this bar is disabled, 2 while the left button is
// down on the hovered part or the thumb is being dragged, 1 when the part is hovered, and 0
// otherwise.
int DUIScrollBase::GetPartState(bool vertical, int part) {
    if (IsDisabled(true) || !IsBarEnabled(vertical)) {
        return 3;
    }
    if (vertical == m_bHoverVert && m_iHoverPart != -1) {
        bool page = part == SB_PAGEUP_PART || part == SB_PAGEDOWN_PART;
        bool hoverPage = m_iHoverPart == SB_PAGEUP_PART || m_iHoverPart == SB_PAGEDOWN_PART;
        // Without a page split, hovering either page part lights both, since each then covers the
        // whole rail.
        if (part == m_iHoverPart || (!m_bPageSplit && page && hoverPage)) {
            // A negative key state means the left button is down.
            return plat::GetAsyncKeyState(plat::VK_LBUTTON) < 0 ? 2 : 1;
        }
    }
    if (part == SB_THUMB_PART && m_bDragging && vertical == m_bHoverVert) {
        return 2;
    }
    return 0;
}

// Part code in the low 16 bits, state in bits 16 to 23, 1 in the top byte for a vertical bar.
void DUIScrollBase::DrawPart(IDMCanvas* canvas, bool vertical, int part, int state) {
    // The corner has no part rect of its own; it is the bar-width square at the bottom right of
    // the base client rect.
    RECT rect = part == SB_CORNER_PART ? RECT{} : GetSbPartRect(vertical, part, m_bPageSplit);
    if (part != SB_CORNER_PART && IsEmptyRect(rect)) {
        return;
    }
    if (part == SB_CORNER_PART) {
        RECT base = BaseClientRect();
        rect = {base.right - m_nSbWidth, base.bottom - m_nSbWidth, base.right, base.bottom};
    }
    int packed = part | (state << 16) | ((vertical ? 1 : 0) << 24);
    m_pSbSkin->Draw(canvas, rect, packed, 0xFF);
}

// Repaints the given parts at once through a canvas limited to their combined rect. Hover, press
// and drag feedback use this instead of waiting for an invalidated paint.
void DUIScrollBase::DrawPartsNow(bool vertical, std::initializer_list<int> parts) {
    if (!m_pSbSkin || !IsBarShown(vertical)) {
        return;
    }
    RECT area{0, 0, 0, 0};
    for (int part : parts) {
        area = BoundingRect(area, GetSbPartRect(vertical, part, m_bPageSplit));
    }
    if (IsEmptyRect(area)) {
        return;
    }
    IDMCanvas* canvas = GetCanvas(&area, DMCANVAS_DRAWAROUND);
    if (!canvas) {
        return;
    }
    for (int part : parts) {
        DrawPart(canvas, vertical, part, GetPartState(vertical, part));
    }
    ReleaseCanvas(canvas);
}

// WM_NCCALCSIZE recomputes m_rcClient, so the client area grows or shrinks before the whole window
// is repainted.
void DUIScrollBase::ShowScrollBar(int bars, bool show) {
    m_wBarVisible = show ? (m_wBarVisible | bars) : (m_wBarVisible & ~bars);
    SendMessage(plat::WM_NCCALCSIZE);
    InvalidateRect(m_rcWindow);
}

// Only bars that are both named in the mask and shown get repainted.
void DUIScrollBase::EnableScrollBar(int bars, bool enable) {
    m_wBarEnable = enable ? (m_wBarEnable | bars) : (m_wBarEnable & ~bars);
    for (bool vertical : {true, false}) {
        if ((bars & BarBit(vertical)) && IsBarShown(vertical)) {
            InvalidateRect(GetSbRect(vertical));
        }
    }
}

// The current position is re-clamped against the new range and the old page size. No scroll event
// is fired.
bool DUIScrollBase::SetScrollRange(bool vertical, int minimum, int maximum, bool redraw) {
    DMScrollInfo& info = Info(vertical);
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPos = ClampPosition(info, info.nPos);
    if (redraw) {
        InvalidateRect(GetSbRect(vertical));
    }
    return true;
}

// nPos is already clamped before OnScroll runs, so OnScroll sees no move and skips the part
// redraw. It still repaints the window and fires the SETPOS event.
bool DUIScrollBase::SetScrollPos(bool vertical, int position, bool redraw) {
    DMScrollInfo& info = Info(vertical);
    info.nPos = ClampPosition(info, position);
    if (redraw) {
        InvalidateRect(GetSbRect(vertical));
    }
    OnScroll(vertical, SB_CODE_SETPOS, info.nPos);
    return true;
}

// UpdateScrollBar runs before the hook, so OnRangeSizeChanged already sees the new scroll info.
void DUIScrollBase::SetRangeSize(SIZE size) {
    if (size.cx == m_szRange.cx && size.cy == m_szRange.cy) {
        return;
    }
    SIZE old = m_szRange;
    m_szRange = size;
    UpdateScrollBar();
    OnRangeSizeChanged(old, size);
}

void DUIScrollBase::SetRangeCurPos(POINT position) {
    if (position.x == m_ptCurPos.x && position.y == m_ptCurPos.y) {
        return;
    }
    POINT old = m_ptCurPos;
    m_ptCurPos = position;
    OnRangeCurPosChanged(old, position);
    Invalidate();
}

// Limits container updates to one per m_dwUpdateInterval. The unsigned subtraction still works
// when the tick count wraps.
void DUIScrollBase::ScrollUpdateWindow() {
    DWORD now = plat::GetTickCount();
    if (now - m_dwLastUpdateTime < m_dwUpdateInterval || !GetContainer()) {
        return;
    }
    GetContainer()->OnUpdateWindow();
    m_dwLastUpdateTime = now;
}

// An empty client rect hides both bars and leaves the scroll info untouched.
DMCode DUIScrollBase::UpdateScrollBar() {
    RECT client = BaseClientRect();
    if (IsEmptyRect(client)) {
        m_wBarVisible = 0;
        return DM_ECODE_OK;
    }
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    int rangeWidth = m_szRange.cx;
    int rangeHeight = m_szRange.cy;
    int bar = m_nSbWidth;
    POINT old = m_ptCurPos;
    // A vertical bar is needed when the content is taller than the client. It is also needed when
    // the content is wider and the horizontal bar's strip would then make it too tall. For
    // example, a client of 300x200, a bar width of 16 and a range of 400x190 give 200 < 206, so
    // the vertical bar shows. Then 300 < 416, so both bars show, with pages of 184 and 284.
    if (height < rangeHeight || (width < rangeWidth && height < rangeHeight + bar)) {
        m_siVer.nMin = 0;
        m_siVer.nMax = rangeHeight - 1;
        m_siVer.nPage = height;
        m_wBarVisible = DMSB_VERT;
        if (width < bar + rangeWidth) {
            m_wBarVisible = DMSB_BOTH;
            m_siVer.nPage = std::max(0, height - bar);
            m_siHoz = {0, rangeWidth - 1, std::max(0, width - bar), m_siHoz.nPos,
                       m_siHoz.nTrackPos};
        } else {
            // With only the vertical bar, the horizontal info spans just the client width and x
            // scrolling is reset to 0.
            m_siHoz = {0, width - 1, width, 0, m_siHoz.nTrackPos};
            m_ptCurPos.x = 0;
        }
    } else {
        // With no vertical bar, the vertical info covers exactly one page, so y scrolling is reset
        // to 0.
        m_siVer = {0, height - 1, height, 0, m_siVer.nTrackPos};
        m_ptCurPos.y = 0;
        m_siHoz.nMin = 0;
        m_siHoz.nPage = width;
        if (width < rangeWidth) {
            m_wBarVisible = DMSB_HORZ;
            m_siHoz.nMax = rangeWidth - 1;
        } else {
            m_siHoz.nMax = width - 1;
            m_siHoz.nPos = 0;
            m_ptCurPos.x = 0;
            m_wBarVisible = 0;
        }
    }
    // A larger page, for example after a resize, can leave the old position past the new maximum.
    m_siVer.nPos = ClampPosition(m_siVer, m_siVer.nPos);
    m_siHoz.nPos = ClampPosition(m_siHoz, m_siHoz.nPos);
    // Taken before OnScroll, which may change m_ptCurPos itself through SetRangeCurPos when
    // m_iAutoBars is 1. The check below therefore reports only the resets made in this method.
    POINT reset = m_ptCurPos;
    InvalidateRect(GetSbRect(true));
    OnScroll(true, SB_CODE_SETPOS, m_siVer.nPos);
    OnScroll(false, SB_CODE_SETPOS, m_siHoz.nPos);
    // The client rect is recomputed only after m_wBarVisible is final.
    SendMessage(plat::WM_NCCALCSIZE);
    if (reset.x != old.x || reset.y != old.y) {
        OnRangeCurPosChanged(old, m_ptCurPos);
    }
    InvalidateRect(m_rcWindow);
    return DM_ECODE_OK;
}

// Part codes double as scroll codes, so a hit part can be passed in directly. For line and page
// codes the position argument is ignored.
bool DUIScrollBase::OnScroll(bool vertical, int code, int position) {
    DMScrollInfo& info = Info(vertical);
    int moved = info.nPos;
    switch (code) {
        case SB_LINEUP_PART:
            moved -= GetScrollLineSize(vertical);
            break;
        case SB_LINEDOWN_PART:
            moved += GetScrollLineSize(vertical);
            break;
        case SB_PAGEUP_PART:
            moved -= info.nPage;
            break;
        case SB_PAGEDOWN_PART:
            moved += info.nPage;
            break;
        case SB_CODE_SETPOS:
        case SB_CODE_TRACK:
            moved = position;
            break;
        default:
            break;
    }
    moved = std::max(moved, info.nMin);
    // The lower bound is applied first and then the upper one. A page size of 0 pins the position
    // to 0.
    moved = info.nPage == 0 ? 0 : std::min(moved, info.nMax - info.nPage + 1);
    if (moved != info.nPos) {
        info.nPos = moved;
        // Track moves keep nTrackPos, which GetSbPartRect prefers while dragging. Any other move
        // ends tracking and repaints the rail parts at the new position.
        if (code != SB_CODE_TRACK) {
            info.nTrackPos = -1;
            DrawPartsNow(vertical, {SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART});
        }
    }
    InvalidateRect(m_rcWindow);
    // In auto-bars mode, m_ptCurPos mirrors the two scroll positions.
    if (m_iAutoBars == 1) {
        SetRangeCurPos({m_siHoz.nPos, m_siVer.nPos});
    }
    DMEventOnScrollArgs event(this);
    event.m_iSbCode = code;
    // The event carries the requested position, not the clamped nPos. For line and page codes that
    // is whatever the caller passed.
    event.m_nPos = position;
    event.m_bVert = vertical;
    FireEvent(event);
    return true;
}

bool DUIScrollBase::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result) {
    using Handler = LRESULT (DUIScrollBase::*)(WPARAM, LPARAM);
    Handler handler = nullptr;
    switch (message) {
        case plat::WM_CREATE:
            handler = &DUIScrollBase::OnSbCreate;
            break;
        case plat::WM_SIZE:
            handler = &DUIScrollBase::OnSbSize;
            break;
        case plat::WM_SHOWWINDOW:
            handler = &DUIScrollBase::OnSbShowWindow;
            break;
        case plat::WM_NCCALCSIZE:
            handler = &DUIScrollBase::OnSbNcCalcSize;
            break;
        case plat::WM_NCPAINT:
            handler = &DUIScrollBase::OnSbNcPaint;
            break;
        case plat::WM_NCMOUSEMOVE:
            handler = &DUIScrollBase::OnNcMouseMove;
            break;
        case plat::WM_NCLBUTTONDOWN:
            handler = &DUIScrollBase::OnNcLButtonDown;
            break;
        case plat::WM_NCLBUTTONUP:
            handler = &DUIScrollBase::OnNcLButtonUp;
            break;
        case plat::WM_TIMER:
            handler = &DUIScrollBase::OnSbTimer;
            break;
        case plat::WM_MOUSEWHEEL:
            handler = &DUIScrollBase::OnSbMouseWheel;
            break;
        case plat::WM_NCMOUSELEAVE:
            handler = &DUIScrollBase::OnNcMouseLeave;
            break;
        default:
            return DUIWindow::ProcessWindowMessage(message, wParam, lParam, result);
    }
    // Marked handled before the call so that a handler can clear the flag and let DUIWindow
    // process the message too.
    SetMsgHandled(true);
    result = (this->*handler)(wParam, lParam);
    if (IsMsgHandled()) {
        return true;
    }
    return DUIWindow::ProcessWindowMessage(message, wParam, lParam, result);
}

// Sizes are settled once the skin is known. A range still at -1 takes the client size at creation.
LRESULT DUIScrollBase::OnSbCreate(WPARAM, LPARAM) {
    if (m_pSbSkin) {
        TakeSizesFromSkin();
    } else if (m_nArrowLen == -1) {
        m_nArrowLen = m_nSbWidth;
    }
    RECT client = BaseClientRect();
    if (m_szRange.cx == -1) {
        m_szRange.cx = client.right - client.left;
    }
    if (m_szRange.cy == -1) {
        m_szRange.cy = client.bottom - client.top;
    }
    return 0;
}

LRESULT DUIScrollBase::OnSbSize(WPARAM wParam, LPARAM lParam) {
    // Only auto-bars mode recomputes the bars on resize.
    if (m_iAutoBars == 1) {
        UpdateScrollBar();
    }
    return OnSize(wParam, lParam);
}

LRESULT DUIScrollBase::OnSbShowWindow(WPARAM show, LPARAM) {
    // Hiding during a drag ends the drag as a button release would, committing the track position
    // and releasing capture.
    if (!show && m_bDragging) {
        OnNcLButtonUp(0, 0);
    }
    SetMsgHandled(false);
    return 0;
}

// Each shown bar removes m_nSbWidth from the right or bottom edge of the base client rect.
LRESULT DUIScrollBase::OnSbNcCalcSize(WPARAM, LPARAM) {
    m_rcClient = BaseClientRect();
    if (!IsEmptyRect(m_rcClient)) {
        if (IsBarShown(true)) {
            m_rcClient.right -= m_nSbWidth;
        }
        if (IsBarShown(false)) {
            m_rcClient.bottom -= m_nSbWidth;
        }
    }
    return 0;
}

// The base non-client paint runs first. Bars are drawn on the canvas passed in wParam, or on a
// window-sized canvas that is released here only if it was created here.
LRESULT DUIScrollBase::OnSbNcPaint(WPARAM canvasParam, LPARAM) {
    OnNcPaint(canvasParam, 0);
    if (!m_pSbSkin || !(IsBarShown(true) || IsBarShown(false))) {
        return 0;
    }
    auto* canvas = reinterpret_cast<IDMCanvas*>(canvasParam);
    bool own = !canvas;
    if (own && !(canvas = GetCanvas(&m_rcWindow, DMCANVAS_DRAWAROUND))) {
        return 0;
    }
    for (bool vertical : {false, true}) {
        if (!IsBarShown(vertical)) {
            continue;
        }
        // Page parts are drawn before the thumb so that the thumb stays on top, even when both
        // page parts span the whole rail.
        for (int part :
             {SB_LINEUP_PART, SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART, SB_LINEDOWN_PART}) {
            DrawPart(canvas, vertical, part, GetPartState(vertical, part));
        }
    }
    if (IsBarShown(true) && IsBarShown(false)) {
        // The corner uses the horizontal bar's enable state.
        DrawPart(canvas, false, SB_CORNER_PART, IsDisabled(true) || !IsBarEnabled(false) ? 3 : 0);
    }
    if (own) {
        ReleaseCanvas(canvas);
    }
    return 0;
}

LRESULT DUIScrollBase::OnNcLButtonDown(WPARAM, LPARAM lParam) {
    // The hover state is recorded even for a disabled bar or a miss, so the later button up sees
    // the right part.
    DMScrollHit hit = HitTest(PointFromLParam(lParam));
    m_iHoverPart = hit.iPart;
    m_bHoverVert = hit.bVert;
    if (hit.iPart == -1 || !IsBarEnabled(hit.bVert)) {
        return 0;
    }
    // Capture keeps moves and the button up arriving when the mouse leaves the bar.
    if (IDMContainer* container = GetContainer()) {
        container->OnSetCapture(GetDUIWnd());
    }
    if (hit.iPart == SB_LINEUP_PART || hit.iPart == SB_LINEDOWN_PART) {
        DrawPartsNow(hit.bVert, {hit.iPart});
    }
    if (hit.iPart == SB_THUMB_PART) {
        m_bDragging = true;
        m_ptDragStart = PointFromLParam(lParam);
        m_nDragPos = Info(hit.bVert).nPos;
        // Backdates the last update so that the first ScrollUpdateWindow call during the drag is
        // not throttled.
        m_dwLastUpdateTime = plat::GetTickCount() - m_dwUpdateInterval;
        DrawPartsNow(hit.bVert, {SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART});
        return 0;
    }
    // Arrow and page parts scroll once at once and then repeat through the timers until button up.
    m_iRepeatPart = hit.iPart;
    m_bRepeatVert = hit.bVert;
    OnScroll(hit.bVert, hit.iPart, Info(hit.bVert).nPos);
    SetTimer(kFirstDelayTimer, kFirstDelay);
    return 0;
}

// The repetition goes on while the button is held, wherever the mouse is.
LRESULT DUIScrollBase::OnSbTimer(WPARAM id, LPARAM) {
    // The first timer fires only once; its tick both starts the repeat timer and scrolls.
    if (id == kFirstDelayTimer) {
        KillTimer(kFirstDelayTimer);
        SetTimer(kRepeatTimer, kRepeatPeriod);
    } else if (id != kRepeatTimer) {
        SetMsgHandled(false);
        return 0;
    }
    if (m_iRepeatPart >= SB_LINEUP_PART && m_iRepeatPart <= SB_PAGEDOWN_PART) {
        OnScroll(m_bRepeatVert, m_iRepeatPart, 0);
    }
    return 0;
}

// Converts pixel movement into a position: the movement is scaled by the scrollable span over the
// free rail. For example, a rail of 168, a thumb of 33 and a range of 0 to 999 with page 200 give
// 800 / 135, so a 27-pixel drag adds 160 to the start position.
void DUIScrollBase::DragThumb(POINT point) {
    DMScrollInfo& info = Info(m_bHoverVert);
    int moved = m_bHoverVert ? point.y - m_ptDragStart.y : point.x - m_ptDragStart.x;
    int rail = Along(GetSbRailRect(m_bHoverVert), m_bHoverVert);
    int thumb = DragThumbLength(m_bHoverVert);
    int offset =
        rail == thumb ? 0 : moved * (info.nMax - info.nPage - info.nMin + 1) / (rail - thumb);
    int position = m_nDragPos + offset;
    position = std::max(info.nMin, std::min(position, info.nMax - info.nPage - info.nMin + 1));
    DrawPartsNow(m_bHoverVert, {SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART});
    // A track event fires only when the drag position actually changes.
    if (position != info.nTrackPos) {
        info.nTrackPos = position;
        OnScroll(m_bHoverVert, SB_CODE_TRACK, position);
    }
}

// Over a disabled bar, the hover state is left unchanged. Off the bars, the leave handling clears
// it. Moving to a part of the other bar also repaints the previous bar so that its highlight goes
// away.
void DUIScrollBase::HoverOver(POINT point) {
    DMScrollHit hit = HitTest(point);
    if (hit.iPart != -1 && !IsBarEnabled(hit.bVert)) {
        return;
    }
    if (hit.iPart == -1) {
        OnNcMouseLeave(0, 0);
        return;
    }
    if (hit.iPart == m_iHoverPart && hit.bVert == m_bHoverVert) {
        return;
    }
    bool otherBar = m_iHoverPart != -1 && m_bHoverVert != hit.bVert;
    bool previousBar = m_bHoverVert;
    m_iHoverPart = hit.iPart;
    m_bHoverVert = hit.bVert;
    DrawPartsNow(hit.bVert, {SB_LINEUP_PART, SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART,
                             SB_LINEDOWN_PART});
    if (otherBar) {
        DrawPartsNow(previousBar, {SB_LINEUP_PART, SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART,
                                   SB_LINEDOWN_PART});
    }
}

LRESULT DUIScrollBase::OnNcMouseMove(WPARAM, LPARAM lParam) {
    // While dragging, every move drives the thumb, even outside the bars.
    if (m_bDragging) {
        DragThumb(PointFromLParam(lParam));
    } else {
        HoverOver(PointFromLParam(lParam));
    }
    return 0;
}

LRESULT DUIScrollBase::OnNcLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (GetContainer() && GetContainer()->OnGetCapture() == GetDUIWnd()) {
        GetContainer()->OnReleaseCapture();
    }
    if (m_bDragging) {
        m_bDragging = false;
        DMScrollInfo& info = Info(m_bHoverVert);
        // If the final track position equals nPos, OnScroll leaves nTrackPos set, so it is cleared
        // explicitly afterwards.
        if (info.nTrackPos != -1) {
            OnScroll(m_bHoverVert, SB_CODE_SETPOS, info.nTrackPos);
        }
        info.nTrackPos = -1;
        DrawPartsNow(m_bHoverVert, {SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART});
    } else if (m_iHoverPart == SB_LINEUP_PART || m_iHoverPart == SB_LINEDOWN_PART) {
        DrawPartsNow(m_bHoverVert, {m_iHoverPart});
    }
    // Both timers are stopped whichever part was pressed.
    KillTimer(kFirstDelayTimer);
    KillTimer(kRepeatTimer);
    m_iRepeatPart = -1;
    m_iHoverPart = -1;
    // Replaying the release point as a move restores hover highlighting at the release point, now
    // that m_iHoverPart is -1.
    return OnNcMouseMove(wParam, lParam);
}

LRESULT DUIScrollBase::OnNcMouseLeave(WPARAM, LPARAM) {
    // During a drag, leaving the bars keeps the pressed thumb state.
    if (!m_pSbSkin || m_bDragging || m_iHoverPart == -1) {
        return 0;
    }
    m_iHoverPart = -1;
    DrawPartsNow(m_bHoverVert, {SB_LINEUP_PART, SB_PAGEUP_PART, SB_PAGEDOWN_PART, SB_THUMB_PART,
                                SB_LINEDOWN_PART});
    return 0;
}

// One line step per notch (120); the host then hears a mouse move and a cursor query so that
// hover and cursor follow the content that moved under the pointer.
LRESULT DUIScrollBase::OnSbMouseWheel(WPARAM wParam, LPARAM lParam) {
    if (m_bNoWheelScroll) {
        return 0;
    }
    // Positive deltas scroll up and negative ones down. Partial notches are dropped: a delta of 60
    // does nothing, and -240 scrolls two lines down. Only the vertical bar is moved.
    int notches = plat::GET_WHEEL_DELTA_WPARAM(wParam) / plat::WHEEL_DELTA;
    for (int i = 0; i < notches; ++i) {
        OnScroll(true, SB_LINEUP_PART, 0);
    }
    for (int i = 0; i < -notches; ++i) {
        OnScroll(true, SB_LINEDOWN_PART, 0);
    }
    if (HWND host = GetContainer() ? GetContainer()->OnGetHWnd() : nullptr) {
        // The low word of the wheel wParam holds the key flags, and it is forwarded as the
        // mouse-move flags.
        plat::SendMessageW(host, plat::WM_MOUSEMOVE, plat::LOWORD(wParam), lParam);
        plat::SendMessageW(host, plat::WM_SETCURSOR, reinterpret_cast<WPARAM>(host),
                           kSetCursorFromWheel);
    }
    return 0;
}

}  // namespace DM
