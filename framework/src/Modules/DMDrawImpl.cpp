/*
 * Collects the damaged areas of one off-screen canvas and repaints a widget tree into it.
 * InvalidateRect merges each rectangle into a region and also tracks whether the damage is still a
 * single rectangle. Render then clears and repaints that damage, either in one pass or fragment by
 * fragment through scratch canvases, and empties the region. Draw, DrawBackground and
 * DrawForeground all walk the tree through DrawTree, which shares one Progress value across the
 * recursion so painting starts at one widget and stops at another. The canvas rectangle set by
 * ResizeCanvas bounds every invalidation, so it should be sized before damage is recorded.
 */
#include "DMDrawImpl.h"

#include <algorithm>

#include "DMApp.h"
#include "DMRectHelpers.h"
#include "DUIWindow.h"
#include "plat/messages.h"

namespace DM {
namespace {

// Slack, in canvas units, by which a damage box may fall short of the canvas on each axis and
// still count as whole. With an 800x600 canvas, a 720x550 box qualifies, since 720 + 100 >= 800
// and 550 + 100 >= 600.
constexpr int kNearWholeSlack = 100;
// Damage made of 2 to this many rectangles is rendered piece by piece; more pieces are painted as
// their bounding box instead.
constexpr int kMostFragments = 9;

// An empty rectangle never meets the region, even when its corner lies inside it.
bool Meets(IDMRegion* region, const RECT& rect) {
    return !IsEmptyRect(rect) && region->RectInRegion(rect);
}

// Asks for the count first so the vector is sized before the region fills it.
std::vector<RECT> RectsOf(IDMRegion* region) {
    int count = 0;
    region->GetRectCount(count);
    std::vector<RECT> rects(static_cast<std::size_t>(count));
    region->GetRects(rects.data(), count);
    return rects;
}

}  // namespace

// Without a registered render, both render and canvas stay null, and ResizeCanvas, GetCanvas and
// Render report failure. The canvas starts at 0x0 until ResizeCanvas sizes it.
DMDrawImpl::DMDrawImpl() {
    IDMRender* render = nullptr;
    if (DMApp::GetObjPtr()->GetDefRegObj(&render, DMREG_Render) == DM_ECODE_OK) {
        m_pRender.Attach(render);
        IDMCanvas* canvas = nullptr;
        m_pRender->CreateCanvas(0, 0, &canvas);
        m_pCanvas.Attach(canvas);
    }
}

// Returns an empty region, or one holding exactly rect when a rect is given.
DMSmartPtrT<IDMRegion> DMDrawImpl::NewRegion(const RECT* rect) {
    IDMRegion* region = nullptr;
    m_pRender->CreateRegion(&region);
    auto owned = DMSmartPtrT<IDMRegion>::Adopt(region);
    if (owned && rect) {
        owned->CombineRect(*rect, RGN_COPY);
    }
    return owned;
}

// The recorded bounds clip every later invalidation and feed the near-whole test in
// GetInvalidateRects and Render.
DMCode DMDrawImpl::ResizeCanvas(int width, int height) {
    if (!m_pCanvas) {
        return DM_ECODE_FAIL;
    }
    m_rcCanvas = {0, 0, width, height};
    return m_pCanvas->Resize(width, height);
}

// Adds a reference before handing the canvas out, so the caller must release it.
DMCode DMDrawImpl::GetCanvas(IDMCanvas** canvas) {
    if (!canvas || !m_pCanvas) {
        return DM_ECODE_FAIL;
    }
    m_pCanvas->AddRef();
    *canvas = m_pCanvas.get();
    return DM_ECODE_OK;
}

// A single rectangle stays single while one rectangle holds the other.
DMCode DMDrawImpl::InvalidateRect(const RECT* rect, int mode) {
    if (!m_pInvalidRegion) {
        m_pInvalidRegion = NewRegion(nullptr);
    }
    RECT area = rect ? IntersectRects(*rect, m_rcCanvas) : m_rcCanvas;
    // A rectangle wholly outside the canvas is refused and leaves both the region and the tracking
    // untouched.
    if (rect && IsEmptyRect(area)) {
        return DM_ECODE_FAIL;
    }
    // Copy, AND, a null rect or no pending render restart tracking at area; a null rect stands for
    // the whole canvas and replaces the region. Otherwise a larger area that holds the current
    // rectangle replaces it, and an area that neither holds it nor lies inside it marks the damage
    // as many rectangles.
    if (!rect || mode == RGN_COPY || mode == RGN_AND || !m_bNeedRender) {
        m_bOnlyOneRect = true;
        m_rcOnlyOne = area;
    } else if (m_bOnlyOneRect && ContainsRect(area, m_rcOnlyOne)) {
        m_rcOnlyOne = area;
    } else if (!(m_bOnlyOneRect && ContainsRect(m_rcOnlyOne, area))) {
        m_bOnlyOneRect = false;
    }
    m_pInvalidRegion->CombineRect(area, rect ? mode : RGN_COPY);
    m_bNeedRender = true;
    return DM_ECODE_OK;
}

// Reports the same pieces Render will paint: the single rectangle, or 2 to kMostFragments
// fragments, or else the bounding box. It reports nothing when no render is pending.
int DMDrawImpl::GetInvalidateRects(std::vector<RECT>& rects) {
    rects.clear();
    if (!m_bNeedRender) {
        return 0;
    }
    if (m_bOnlyOneRect) {
        if (!IsEmptyRect(m_rcOnlyOne)) {
            rects.push_back(m_rcOnlyOne);
        }
        return static_cast<int>(rects.size());
    }
    RECT box{};
    m_pInvalidRegion->GetRgnBox(box);
    std::vector<RECT> fragments = RectsOf(m_pInvalidRegion.get());
    if (!NearWholeCanvas(box) && fragments.size() >= 2 && fragments.size() <= kMostFragments) {
        rects = fragments;
    } else {
        rects.push_back(box);
    }
    return static_cast<int>(rects.size());
}

bool DMDrawImpl::NearWholeCanvas(const RECT& box) const {
    return box.right - box.left + kNearWholeSlack >= m_rcCanvas.right - m_rcCanvas.left &&
           box.bottom - box.top + kNearWholeSlack >= m_rcCanvas.bottom - m_rcCanvas.top;
}

// A widget with a cache canvas is painted from that cache, which is refreshed only when the widget
// is dirty. Otherwise the widget erases and paints straight onto the canvas.
void DMDrawImpl::PaintWidget(IDMCanvas* canvas, DUIWindow* widget) {
    IDMCanvas* cache = widget->XmlInfo().m_bCache ? widget->GetCacheCanvas() : nullptr;
    if (!cache) {
        widget->SendMessage(plat::WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas));
        widget->SendMessage(plat::WM_PAINT, reinterpret_cast<WPARAM>(canvas));
        return;
    }
    const RECT& rect = widget->m_rcWindow;
    if (widget->IsDirty()) {
        RefreshCache(canvas, cache, widget);
    }
    canvas->BitBlt(cache, rect.left, rect.top, rect, SRCCOPY);
}

// The cache gets what lies under the widget, the canvas's font and text colour, and the
// widget's own painting.
void DMDrawImpl::RefreshCache(IDMCanvas* canvas, IDMCanvas* cache, DUIWindow* widget) {
    const RECT& rect = widget->m_rcWindow;
    // Shifting the viewport makes the widget's window coordinates land at the cache's origin.
    cache->SetViewportOrg(-rect.left, -rect.top, nullptr);
    cache->BitBlt(canvas, rect.left, rect.top, rect, SRCCOPY);
    IDMMetaFile* previousFont = nullptr;
    DMColor previousColor;
    bool environ = widget->IsDrawEnvironNeeded();
    if (environ) {
        IDMMetaFile* font = nullptr;
        if (canvas->GetObject(&font, DMF_FONT) == DM_ECODE_OK && font) {
            cache->SelectObject(font, &previousFont);
        }
        cache->SetTextColor(canvas->GetTextColor(), &previousColor);
    }
    widget->SendMessage(plat::WM_ERASEBKGND, reinterpret_cast<WPARAM>(cache));
    widget->SendMessage(plat::WM_PAINT, reinterpret_cast<WPARAM>(cache));
    // After painting, the previous colour and font are put back, and the font that SelectObject
    // handed back is released.
    if (environ) {
        cache->SetTextColor(previousColor, nullptr);
        if (previousFont) {
            cache->SelectObject(previousFont, nullptr);
            previousFont->Release();
        }
    }
    widget->ClearDirty();
}

// Progress moves from Before to Drawing at start, and to Finished at end or on an empty region;
// the result is 1 once finished. A hidden, not laid out or out-of-region widget is skipped
// together with its whole subtree. The end widget itself is never painted.
int DMDrawImpl::DrawTree(IDMCanvas* canvas, IDMRegion* region, DUIWindow* widget, DUIWindow* start,
                         DUIWindow* end, Progress& progress) {
    if (!region || region->IsEmpty() || progress == Finished ||
        (progress == Drawing && widget == end)) {
        progress = Finished;
        return 1;
    }
    RECT layout{};
    widget->GetLayoutRect(layout);
    if (!widget->IsVisible(true) || !widget->IsLaidOut() || !Meets(region, layout)) {
        return 0;
    }
    if (progress == Before && widget == start) {
        progress = Drawing;
    }
    RECT client{};
    widget->GetClientRect(client);
    // Only a Drawing widget whose client rect meets the region is painted, but its descendants are
    // still visited.
    bool drawn = progress == Drawing && Meets(region, client);
    bool clipped = drawn && widget->XmlInfo().m_bOnlyDrawClient;
    if (clipped) {
        canvas->PushClip(client, RGN_AND);
    }
    if (drawn) {
        PaintWidget(canvas, widget);
    }
    // The children inherit the widget's font and text colour.
    DUIDrawEnviron saved;
    bool environ = widget->IsDrawEnvironNeeded();
    if (environ) {
        widget->PushDrawEnviron(canvas, saved);
    }
    for (DUIWindow* child = widget->GetWindow(GDW_FIRSTCHILD); child && progress != Finished;
         child = child->GetWindow(GDW_NEXTSIBLING)) {
        DrawTree(canvas, region, child, start, end, progress);
    }
    if (environ) {
        widget->PopDrawEnviron(canvas, saved);
    }
    if (clipped) {
        canvas->PopClip();
    }
    // Non-client painting comes after the children. It is skipped for every ancestor still open
    // when the walk finishes, such as the ancestors of the end widget in DrawBackground.
    if (progress == Drawing) {
        widget->SendMessage(plat::WM_NCPAINT, reinterpret_cast<WPARAM>(canvas));
    }
    return progress == Finished ? 1 : 0;
}

// With no region, the widget's layout rect is used. Since end is null, only the widget and its
// descendants are painted.
DMCode DMDrawImpl::Draw(IDMCanvas* canvas, IDMRegion* region, DUIWindow* widget) {
    if (!canvas || !widget) {
        return DM_ECODE_FAIL;
    }
    DMSmartPtrT<IDMRegion> own;
    if (!region) {
        RECT layout{};
        widget->GetLayoutRect(layout);
        own = NewRegion(&layout);
        region = own.get();
    }
    Progress progress = Before;
    DrawTree(canvas, region, widget, widget, nullptr, progress);
    return DM_ECODE_OK;
}

// Paints everything before the widget in tree order, starting from the top window and clipped to
// region. This includes the client painting of its ancestors; the widget itself is not painted.
DMCode DMDrawImpl::DrawBackground(IDMCanvas* canvas, IDMRegion* region, DUIWindow* widget) {
    if (!canvas || !region || !widget) {
        return DM_ECODE_FAIL;
    }
    canvas->PushClipRegion(region, RGN_AND);
    Progress progress = Before;
    DUIWindow* top = widget->GetTopWindow();
    DrawTree(canvas, region, top, top, widget, progress);
    canvas->PopClip();
    return DM_ECODE_OK;
}

// Everything above the widget: what follows it in tree order.
DMCode DMDrawImpl::DrawForeground(IDMCanvas* canvas, IDMRegion* region, DUIWindow* widget) {
    if (!canvas || !region || !widget) {
        return DM_ECODE_FAIL;
    }
    // The region is copied rectangle by rectangle, so intersecting with the widget's window rect
    // leaves the caller's region unchanged.
    auto narrowed = NewRegion(nullptr);
    for (const RECT& rect : RectsOf(region)) {
        narrowed->CombineRect(rect, RGN_OR);
    }
    narrowed->CombineRect(widget->m_rcWindow, RGN_AND);
    RECT box{};
    narrowed->GetRgnBox(box);
    DUIWindow* start = nullptr;
    // Searches the widget's later siblings, then each ancestor's later siblings, for the first
    // visible one whose layout meets the narrowed box. If there is none, nothing lies above the
    // widget and the call fails.
    for (DUIWindow* at = widget; at && !start; at = at->GetWindow(GDW_PARENT)) {
        for (DUIWindow* next = at->GetWindow(GDW_NEXTSIBLING); next && !start;
             next = next->GetWindow(GDW_NEXTSIBLING)) {
            RECT layout{};
            next->GetLayoutRect(layout);
            RECT meet{std::max(layout.left, box.left), std::max(layout.top, box.top),
                      std::min(layout.right, box.right), std::min(layout.bottom, box.bottom)};
            if (next->IsVisible(true) && !IsEmptyRect(meet)) {
                start = next;
            }
        }
    }
    if (!start) {
        return DM_ECODE_FAIL;
    }
    canvas->PushClipRegion(narrowed.get(), RGN_AND);
    Progress progress = Before;
    DrawTree(canvas, narrowed.get(), widget->GetTopWindow(), start, nullptr, progress);
    canvas->PopClip();
    return DM_ECODE_OK;
}

// Each fragment gets its own canvas sized to it, with the viewport shifted so tree coordinates
// fall inside. After drawing, the viewport is reset and the piece is copied into place on the main
// canvas. For example, fragment (100,50)-(300,150) gets a 200x100 canvas with its origin at
// (-100,-50).
void DMDrawImpl::RenderFragments(DUIWindow* widget, const std::vector<RECT>& fragments) {
    for (const RECT& fragment : fragments) {
        IDMCanvas* created = nullptr;
        m_pRender->CreateCanvas(fragment.right - fragment.left, fragment.bottom - fragment.top,
                                &created);
        auto part = DMSmartPtrT<IDMCanvas>::Adopt(created);
        auto only = NewRegion(&fragment);
        if (!part) {  // drawn in place instead, clipped to the fragment
            Draw(m_pCanvas.get(), only.get(), widget);
            continue;
        }
        part->SetViewportOrg(-fragment.left, -fragment.top, nullptr);
        part->SelectObject(DMApp::GetObjPtr()->GetFont(L""), nullptr);
        Draw(part.get(), only.get(), widget);
        part->SetViewportOrg(0, 0, nullptr);
        m_pCanvas->BitBlt(part.get(), 0, 0, fragment, SRCCOPY);
    }
}

DMCode DMDrawImpl::Render(DUIWindow* widget) {
    if (!m_bNeedRender || !m_pCanvas) {
        return DM_ECODE_FAIL;
    }
    // The pending flag is cleared first, so the next InvalidateRect restarts single-rectangle
    // tracking whatever its mode.
    m_bNeedRender = false;
    IDMMetaFile* previousFont = nullptr;
    if (m_bOnlyOneRect) {
        if (!IsEmptyRect(m_rcOnlyOne)) {
            // Clipping is skipped when the single rectangle covers the whole canvas.
            bool whole = ContainsRect(m_rcOnlyOne, m_rcCanvas);
            if (!whole) {
                m_pCanvas->PushClip(m_rcOnlyOne, RGN_COPY);
            }
            m_pCanvas->ClearRect(m_rcOnlyOne, DMColor::FromValue(0));
            m_pCanvas->SelectObject(DMApp::GetObjPtr()->GetFont(L""), &previousFont);
            Draw(m_pCanvas.get(), m_pInvalidRegion.get(), widget);
            if (!whole) {
                m_pCanvas->PopClip();
            }
        }
        m_rcOnlyOne = {0, 0, 0, 0};
    } else {
        m_pCanvas->PushClipRegion(m_pInvalidRegion.get(), RGN_COPY);
        RECT box{};
        m_pInvalidRegion->GetRgnBox(box);
        m_pCanvas->ClearRect(box, DMColor::FromValue(0));
        m_pCanvas->SelectObject(DMApp::GetObjPtr()->GetFont(L""), &previousFont);
        std::vector<RECT> fragments = RectsOf(m_pInvalidRegion.get());
        // Uses the same rule as GetInvalidateRects, so the rectangles reported there match what is
        // painted here.
        if (!NearWholeCanvas(box) && fragments.size() >= 2 && fragments.size() <= kMostFragments) {
            RenderFragments(widget, fragments);
        } else {
            Draw(m_pCanvas.get(), m_pInvalidRegion.get(), widget);
        }
        m_pCanvas->PopClip();
    }
    // The default font selected for this pass is swapped back out, and the previous font is
    // released.
    if (previousFont) {
        m_pCanvas->SelectObject(previousFont, nullptr);
        previousFont->Release();
    }
    m_pInvalidRegion->Clear();
    return DM_ECODE_OK;
}

}  // namespace DM
