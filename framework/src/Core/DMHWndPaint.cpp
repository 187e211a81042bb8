/*
 * Presents the widgets' drawing on the host window. Widgets invalidate rectangles into the draw
 * object (m_pDraw), which renders them into its canvas. The changed rectangles are then copied
 * from that canvas to the window's device context or, for a translucent host, pushed with a
 * layered-window update. PictureToShow puts an HSL-adjusted copy of the canvas in between when the
 * host asks for colour adjustment. OnGetCanvas and OnReleaseCanvas lend a widget a canvas for one
 * rectangle, filled from the host canvas and copied back on release.
 */
#include <vector>

#include "DMApp.h"
#include "DMDummyWnd.h"
#include "DMHWnd.h"
#include "DMRectHelpers.h"
#include "plat/layered.h"
#include "plat/messages.h"

namespace DM {
namespace {

// The canvas's pixels as the platform reads them.
plat::PixelBuffer PixelsOf(IDMCanvas* canvas) {
    SIZE size{};
    canvas->GetSize(size);
    int bytes = 0;
    auto* bits = reinterpret_cast<const BYTE*>(canvas->GetPixelBits(&bytes));
    // Rows are size.cx * 4 bytes, four bytes a pixel: a canvas 200 pixels wide gives rows of 800
    // bytes.
    return {bits, size.cx, size.cy, size.cx * 4};
}

}  // namespace

// Returns a borrowed pointer: callers must not release it, and it stays valid only while m_pDraw
// holds the canvas. It is null when there is no draw object or it gives no canvas.
IDMCanvas* DMHWnd::DrawCanvas() {
    IDMCanvas* canvas = nullptr;
    if (!m_pDraw || m_pDraw->GetCanvas(&canvas) != DM_ECODE_OK) {
        return nullptr;
    }
    canvas->Release();  // the draw object keeps its own reference
    return canvas;
}

HWND DMHWnd::RepaintTarget() const {
    // Only a translucent host that has a dummy window repaints through that dummy window; every
    // other host repaints itself.
    return m_pHostXmlInfo->m_bTranslucent && m_pDummyWnd ? m_pDummyWnd->m_hWnd : m_hWnd;
}

// The dummy window is 10 × 10: its whole area stands for any part of the host.
void DMHWnd::RequestRepaint(const RECT* rect) {
    HWND target = RepaintTarget();
    // A rectangle in host coordinates means nothing to the dummy window, so the dummy window is
    // invalidated whole. FALSE asks for no background erase.
    plat::InvalidateRect(target, target == m_hWnd ? rect : nullptr, plat::FALSE);
}

void DMHWnd::RepaintAll() {
    if (m_pDraw) {
        // A null rectangle with RGN_COPY replaces the dirty region with the whole canvas.
        m_pDraw->InvalidateRect(nullptr, RGN_COPY);
    }
    // The platform repaint is only requested once the host window exists.
    if (IsWindow()) {
        RequestRepaint(nullptr);
    }
}

DMCode DMHWnd::OnInvalidateRect(const RECT& rect, DUIWND) {
    if (!m_pDraw) {
        return DM_ECODE_FAIL;
    }
    // RGN_OR adds the rectangle to what is already dirty, so invalidations add up until the next
    // render.
    m_pDraw->InvalidateRect(&rect, RGN_OR);
    RequestRepaint(&rect);
    return DM_ECODE_OK;
}

DMCode DMHWnd::OnUpdateWindow() {
    return plat::UpdateWindow(RepaintTarget()) ? DM_ECODE_OK : DM_ECODE_FAIL;
}

DMCode DMHWnd::OnRedraw() {
    // Renders and presents at once through a screen context, without waiting for a paint message.
    plat::HDC context = plat::GetDC(m_hWnd);
    RenderInvalid(context);
    plat::ReleaseDC(m_hWnd, context);
    return DM_ECODE_OK;
}

// Renders what widgets invalidated and puts each rectangle on the screen.
void DMHWnd::RenderInvalid(plat::HDC context) {
    if (!m_pDraw) {
        return;
    }
    std::vector<RECT> rects;
    // The dirty rectangles are collected before Render runs, so each rectangle that gets rendered
    // is also presented. With a null context, UpdateToScreen can only present a translucent host.
    m_pDraw->GetInvalidateRects(rects);
    m_pDraw->Render(this);
    for (const RECT& rect : rects) {
        UpdateToScreen(context, rect, true);
    }
}

LRESULT DMHWnd::OnHostPaint(UINT, WPARAM, LPARAM) {
    plat::PAINTSTRUCT paint{};
    plat::HDC context = plat::BeginPaint(m_hWnd, &paint);
    // BeginPaint and EndPaint bracket every branch, so the paint region is validated even when
    // nothing is copied.
    if (m_pHostXmlInfo->m_bTranslucent) {
        // The layered picture is presented through the dummy window's repaint.
        RequestRepaint(nullptr);
    } else if (!m_pDraw || m_pDraw->IsNeedRender()) {
        RenderInvalid(context);
    } else {
        // Nothing is left to render, for example when the window was only uncovered, so only the
        // area the platform asks for is copied from the canvas.
        UpdateToScreen(context, paint.rcPaint, true);
    }
    plat::EndPaint(m_hWnd, &paint);
    return 0;
}

void DMHWnd::PaintTranslucent() {
    if (m_pDraw && m_pDraw->IsNeedRender()) {
        // Needs no device context: a translucent host is presented by the layered update inside
        // UpdateToScreen.
        RenderInvalid(nullptr);
    }
}

// The whole picture goes into the given context, a translucent host's too: printing does not
// present anything.
LRESULT DMHWnd::OnHostPrint(UINT, WPARAM wParam, LPARAM) {
    auto context = reinterpret_cast<plat::HDC>(wParam);
    if (!m_pDraw || !context) {
        return 0;
    }
    // Everything is invalidated and rendered, so the printed picture is complete whatever was
    // dirty before.
    m_pDraw->InvalidateRect(nullptr, RGN_COPY);
    m_pDraw->Render(this);
    RECT client{};
    DMCWndBase::GetClientRect(&client);
    if (IDMCanvas* picture = PictureToShow(client); picture && !IsEmptyRect(client)) {
        plat::CopyPixelsToWindow(context, {client.left, client.top}, PixelsOf(picture), client);
    }
    return 0;
}

LRESULT DMHWnd::OnHostSize(UINT, WPARAM wParam, LPARAM lParam) {
    // For example, lParam 0x012C00C8 gives width 200 (0xC8) and height 300 (0x12C).
    int width = plat::LOWORD(static_cast<std::uintptr_t>(lParam));
    int height = plat::HIWORD(static_cast<std::uintptr_t>(lParam));
    // A minimized host or a zero size leaves the canvas as it is. Both paths call
    // SetMsgHandled(false), so default processing still runs.
    if (wParam == plat::SIZE_MINIMIZED || width == 0 || height == 0) {
        SetMsgHandled(false);
        return 0;
    }
    if (m_pDraw) {
        m_pDraw->ResizeCanvas(width, height);
    }
    SetWndRect({0, 0, width, height});
    RepaintAll();
    SetMsgHandled(false);
    return 0;
}

// With colour adjustment on, a copy of the canvas is adjusted and shown instead.
IDMCanvas* DMHWnd::PictureToShow(const RECT& rect) {
    IDMCanvas* canvas = DrawCanvas();
    const DMHWnd_XmlInfo& info = *m_pHostXmlInfo;
    // H 0, S 100 and L 100 mean no adjustment, and the draw canvas itself is shown.
    if (!canvas || (info.m_nH == 0 && info.m_nS == 100 && info.m_nL == 100)) {
        return canvas;
    }
    SIZE size{};
    canvas->GetSize(size);
    SIZE adjustSize{};
    bool sameSize = m_pAdjustCanvas && m_pAdjustCanvas->GetSize(adjustSize) == DM_ECODE_OK &&
                    adjustSize.cx == size.cx && adjustSize.cy == size.cy;
    if (!m_pAdjustCanvas) {
        m_pAdjustCanvas = NewCanvas(size.cx, size.cy);
    } else if (!sameSize) {
        m_pAdjustCanvas->Resize(size.cx, size.cy);
    }
    if (!m_pAdjustCanvas) {
        return canvas;
    }
    // The adjust canvas is reused. When it already has the canvas's size, only `rect` is copied
    // and adjusted. After it is created or resized, the whole canvas is copied, for example all
    // 400×300 instead of a 40×40 rectangle. The returned pointer is owned by m_pAdjustCanvas.
    RECT copied = sameSize ? rect : RECT{0, 0, size.cx, size.cy};
    m_pAdjustCanvas->BitBlt(canvas, copied.left, copied.top, copied, SRCCOPY);
    m_pAdjustCanvas->AdjustHSL(info.m_nH, info.m_nS, info.m_nL, &copied);
    return m_pAdjustCanvas.get();
}

void DMHWnd::UpdateToScreen(plat::HDC context, const RECT& rect, bool useRect) {
    RECT client{};
    DMCWndBase::GetClientRect(&client);
    // The rectangle is clipped to the client area before anything is adjusted or copied.
    RECT area = IntersectRects(rect, client);
    IDMCanvas* picture = PictureToShow(area);
    if (!picture) {
        return;
    }
    if (m_pHostXmlInfo->m_bTranslucent) {
        PresentLayered(area, picture, m_pHostXmlInfo->m_byAlpha);
        return;
    }
    // With `useRect` false, the whole client area is copied, not just the clipped rectangle.
    RECT copied = useRect ? area : client;
    if (context && !IsEmptyRect(copied)) {
        plat::CopyPixelsToWindow(context, {copied.left, copied.top}, PixelsOf(picture), copied);
    }
}

// The platform has no indirect layered update; the plain one takes the dirty rectangle too.
// The window keeps its place and size, so neither is given: nothing is moved.
void DMHWnd::PresentLayered(const RECT& rect, IDMCanvas* picture, BYTE alpha) {
    POINT origin{0, 0};
    plat::BLENDFUNCTION blend{plat::AC_SRC_OVER, 0, alpha, plat::AC_SRC_ALPHA};
    // An empty rectangle gives no dirty rectangle, so the whole picture is updated. AC_SRC_ALPHA
    // blends each pixel's own alpha together with the constant `alpha`.
    const RECT* dirty = IsEmptyRect(rect) ? nullptr : &rect;
    plat::UpdateLayeredWindow(m_hWnd, nullptr, nullptr, PixelsOf(picture), &origin, &blend,
                              plat::ULW_ALPHA, dirty);
}

DMCode DMHWnd::OnGetCanvas(const RECT& rect, DWORD flags, IDMCanvas** canvas) {
    if (!canvas || IsEmptyRect(rect)) {
        return DM_ECODE_FAIL;
    }
    // The caller receives the one reference that Detach hands over.
    IDMCanvas* created = NewCanvas(rect.right - rect.left, rect.bottom - rect.top).Detach();
    if (!created) {
        return DM_ECODE_FAIL;
    }
    // Moving the origin to -left, -top lets a widget draw in host coordinates: for rect {100, 50,
    // 160, 80} the canvas is 60×30, and a point drawn at (100, 50) lands on its pixel (0, 0).
    created->SetViewportOrg(-rect.left, -rect.top, nullptr);
    created->SelectObject(DMApp::GetObjPtr()->GetFont(L""), nullptr);
    created->SetTextColor(DMColor(0, 0, 0, 0xFF), nullptr);
    // Unless DMCANVAS_NOCOPY is given, the host's current pixels are copied in so the widget draws
    // over them.
    if (!(flags & DMCANVAS_NOCOPY)) {
        if (IDMCanvas* source = DrawCanvas()) {
            created->BitBlt(source, rect.left, rect.top, rect, SRCCOPY);
        }
    }
    *canvas = created;
    return DM_ECODE_OK;
}

DMCode DMHWnd::OnReleaseCanvas(const RECT& rect, DWORD flags, IDMCanvas* canvas) {
    if (!canvas) {
        return DM_ECODE_FAIL;
    }
    // The lent canvas is copied back into the same rectangle of the host canvas, and that
    // rectangle is shown at once. With DMCANVAS_NOCOPY nothing is copied back.
    if (!(flags & DMCANVAS_NOCOPY)) {
        if (IDMCanvas* target = DrawCanvas()) {
            target->BitBlt(canvas, rect.left, rect.top, rect, SRCCOPY);
            plat::HDC context = plat::GetDC(m_hWnd);
            UpdateToScreen(context, rect, true);
            plat::ReleaseDC(m_hWnd, context);
        }
    }
    // The canvas is released in every case after a non-null argument, including when nothing was
    // copied back.
    canvas->Release();
    return DM_ECODE_OK;
}

}  // namespace DM
