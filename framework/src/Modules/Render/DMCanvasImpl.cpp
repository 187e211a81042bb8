/*
 * Implements a cairo-backed canvas over a selected bitmap, with a current pen, brush and font, a
 * viewport origin and an optional clip kept in device coordinates. Callers pass logical
 * coordinates, and ToDevice adds m_ptOrg to reach device space. Each Drawing opens a cairo context
 * on the bitmap, clipped to m_clip and translated by the origin. Clip changes are first bounded by
 * the bitmap, and SaveCanvas and RestoreCanvas keep a stack of clip and origin that PushClip and
 * PopClip build on. Direct pixel writes flush the DIB first and mark it dirty after, so cairo and
 * the raw pixels agree.
 */
#include "DMCanvasImpl.h"

#include <algorithm>
#include <cstring>

#include "DMBitmapImpl.h"
#include "DMBrushImpl.h"
#include "DMFontImpl.h"
#include "DMPenImpl.h"
#include "DMPixelOps.h"
#include "DMRegionImpl.h"

namespace DM {
namespace {

// A positive height here means cell height in LOGFONT terms, unlike the pool's default of -14.
plat::LOGFONTW DefaultCanvasFont() {
    plat::LOGFONTW font{};
    font.lfHeight = 20;
    font.lfWeight = plat::FW_NORMAL;
    font.lfCharSet = plat::DEFAULT_CHARSET;
    std::wcscpy(font.lfFaceName, L"宋体");
    return font;
}

// The previous object comes with a reference for the caller, since the canvas lets go of it.
template <class T>
void Replace(DMSmartPtrT<T>& current, IDMMetaFile* object, IDMMetaFile** previous) {
    // The caller's previous object gets its own reference, because the assignment below makes the
    // canvas drop its one.
    if (previous) {
        *previous = current.get();
        if (*previous) {
            (*previous)->AddRef();
        }
    }
    // The cast relies on SelectObject's switch having matched the object's type to T.
    current = DMSmartPtrT<T>(static_cast<T*>(object));
}

}  // namespace

// The clip rectangles are added before the translate, so they stay in device coordinates while
// later drawing uses logical ones.
DMCanvasImpl::Drawing::Drawing(const DMCanvasImpl& canvas)
    : m_cr(cairo_create(static_cast<cairo_surface_t*>(canvas.m_bitmap->GetBitmap()))) {
    if (canvas.m_clip) {
        for (const RECT& rect : canvas.m_clip->Rects()) {
            cairo_rectangle(m_cr, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top);
        }
        cairo_clip(m_cr);
    }
    cairo_translate(m_cr, canvas.m_ptOrg.x, canvas.m_ptOrg.y);
}

DMCanvasImpl::Drawing::~Drawing() {
    cairo_destroy(m_cr);
}

// The bitmap starts with no size until Resize gives it one.
DMCanvasImpl::DMCanvasImpl()
    : m_bitmap(DMSmartPtrT<IDMBitmap>::Adopt(new DMBitmapImpl)),
      m_pen(DMSmartPtrT<IDMPen>::Adopt(new DMPenImpl(DMColor(), PS_SOLID, 1))),
      m_brush(DMSmartPtrT<IDMBrush>::Adopt(new DMBrushImpl(DMColor()))),
      m_font(DMSmartPtrT<IDMFont>::Adopt(new DMFontImpl(DefaultCanvasFont()))) {}

DMBitmapImpl* DMCanvasImpl::Bitmap() const {
    return static_cast<DMBitmapImpl*>(m_bitmap.get());
}

// With origin (10,5), {0,0,20,20} becomes {10,5,30,25}.
RECT DMCanvasImpl::ToDevice(const RECT& rect) const {
    return {rect.left + m_ptOrg.x, rect.top + m_ptOrg.y, rect.right + m_ptOrg.x,
            rect.bottom + m_ptOrg.y};
}

RECT DMCanvasImpl::DeviceBounds() const {
    return {0, 0, m_bitmap->GetWidth(), m_bitmap->GetHeight()};
}

// A clip set by code may reach beyond the bitmap; what is drawn never does.
DMRectSet DMCanvasImpl::CurrentClip() const {
    if (!m_clip) {
        return DMRectSet(DeviceBounds());
    }
    // A copy, so intersecting with the bounds leaves m_clip as the code set it.
    DMRectSet clip = *m_clip;
    clip.Combine(DMRectSet(DeviceBounds()), RGN_AND);
    return clip;
}

// True only when the rectangle covers the whole bitmap and either no clip exists or a single clip
// rectangle covers it all.
bool DMCanvasImpl::ShowsWholeBitmap(const RECT& device) const {
    RECT bounds = DeviceBounds();
    if (!ContainsRect(device, bounds)) {
        return false;
    }
    return !m_clip ||
           std::any_of(m_clip->Rects().begin(), m_clip->Rects().end(),
                       [&bounds](const RECT& rect) { return ContainsRect(rect, bounds); });
}

RECT DMCanvasImpl::VisiblePart(const RECT& rect) const {
    RECT box{};
    // GetClipBox is non-const; the box it returns is in logical coordinates.
    const_cast<DMCanvasImpl*>(this)->GetClipBox(box);
    return IntersectRects(rect, box);
}

DMCode DMCanvasImpl::SelectObject(IDMMetaFile* object, IDMMetaFile** previous) {
    if (!object) {
        return DM_ECODE_FAIL;
    }
    switch (object->GetObjectType()) {
        case DMF_PEN:
            Replace(m_pen, object, previous);
            return DM_ECODE_OK;
        case DMF_BRUSH:
            Replace(m_brush, object, previous);
            return DM_ECODE_OK;
        case DMF_BITMAP:
            Replace(m_bitmap, object, previous);
            return DM_ECODE_OK;
        case DMF_FONT:
            Replace(m_font, object, previous);
            return DM_ECODE_OK;
        default:
            return DM_ECODE_FAIL;
    }
}

// Unlike SelectObject, no reference is added, so the caller borrows the object.
DMCode DMCanvasImpl::GetObject(IDMMetaFile** object, int type) {
    if (!object) {
        return DM_ECODE_FAIL;
    }
    IDMMetaFile* found = nullptr;
    switch (type) {
        case DMF_PEN:
            found = m_pen.get();
            break;
        case DMF_BRUSH:
            found = m_brush.get();
            break;
        case DMF_BITMAP:
            found = m_bitmap.get();
            break;
        case DMF_FONT:
            found = m_font.get();
            break;
        default:
            return DM_ECODE_FAIL;
    }
    *object = found;
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::Resize(int width, int height) {
    if (width < 0 || height < 0 || !m_bitmap) {
        return DM_ECODE_FAIL;
    }
    // A null pointer asks for fresh pixels; a size of zero passes the check.
    return m_bitmap->Init(width, height, nullptr);
}

DMCode DMCanvasImpl::GetSize(SIZE& size) {
    size = {m_bitmap->GetWidth(), m_bitmap->GetHeight()};
    return DM_ECODE_OK;
}

void* DMCanvasImpl::GetDC() {
    return m_bitmap->GetBitmap();
}

DMCode DMCanvasImpl::SaveCanvas(int* id) {
    // The id is the stack depth after the push, so the first save returns 1.
    m_saved.push_back({m_clip, m_ptOrg});
    if (id) {
        *id = static_cast<int>(m_saved.size());
    }
    return DM_ECODE_OK;
}

// -1 restores the last saved state; a positive id the state saved under it, dropping the
// later ones.
DMCode DMCanvasImpl::RestoreCanvas(int id) {
    // With three saves, RestoreCanvas(2) restores the second and leaves one; -1 restores the
    // third. Zero always fails, and any negative id acts as -1.
    std::size_t target = id < 0 ? m_saved.size() : static_cast<std::size_t>(id);
    if (m_saved.empty() || target == 0 || target > m_saved.size()) {
        return DM_ECODE_FAIL;
    }
    m_clip = m_saved[target - 1].clip;
    m_ptOrg = m_saved[target - 1].origin;
    m_saved.resize(target - 1);
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::AdjustHSL(int hue, int saturation, int lightness, const RECT* rect) {
    // No rectangle means the whole bitmap.
    RECT device = rect ? ToDevice(*rect) : DeviceBounds();
    return m_bitmap->AdjustHSL(hue, saturation, lightness, &device);
}

DMCode DMCanvasImpl::RestoreCopy() {
    return m_bitmap->RestoreCopy();
}

std::uint32_t* DMCanvasImpl::GetPixelBits(int* byteCount) {
    if (byteCount) {
        *byteCount = static_cast<int>(m_bitmap->GetByteCount());
    }
    return m_bitmap->GetPixelBits();
}

DMCode DMCanvasImpl::BitBlt(IDMCanvas* source, int sourceX, int sourceY, const RECT& destination,
                            DWORD) {
    auto* from = static_cast<DMCanvasImpl*>(source);
    if (!from || IsEmptyRect(destination)) {
        return DM_ECODE_FAIL;
    }
    Drawing drawing(*this);
    cairo_t* cr = drawing.cr();
    // The raster code is ignored; SOURCE replaces the pixels, alpha included, instead of blending.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The source surface is in device space, so its origin is subtracted to place its logical
    // point (sourceX, sourceY) at the destination's corner.
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(from->m_bitmap->GetBitmap()),
                             destination.left - sourceX - from->m_ptOrg.x,
                             destination.top - sourceY - from->m_ptOrg.y);
    cairo_rectangle(cr, destination.left, destination.top, destination.right - destination.left,
                    destination.bottom - destination.top);
    cairo_fill(cr);
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::AlphaBlend(IDMCanvas* source, const RECT& sourceRect, const RECT& destination,
                                BYTE alpha) {
    auto* from = static_cast<DMCanvasImpl*>(source);
    if (!from) {
        return DM_ECODE_FAIL;
    }
    // DrawBitmap reads the surface directly, so the rectangle moves into the source's device
    // space; mode 0 stretches.
    RECT shifted = {sourceRect.left + from->m_ptOrg.x, sourceRect.top + from->m_ptOrg.y,
                    sourceRect.right + from->m_ptOrg.x, sourceRect.bottom + from->m_ptOrg.y};
    return DrawBitmap(from->m_bitmap.get(), shifted, destination, alpha, 0);
}

DMCode DMCanvasImpl::ClearRect(const RECT& rect, DMColor color) {
    RECT device = ToDevice(rect);
    // Cleared whole through cairo, the picture is known to be empty, and pictures drawn over it
    // next are copied instead of blended (which gives the same pixels over transparent black).
    if (color.ToValue() == 0 && ShowsWholeBitmap(device)) {
        // A bare context with no clip or origin is enough, since the whole bitmap is shown.
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(m_bitmap->GetBitmap()));
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        return DM_ECODE_OK;
    }
    DMDIBHelper& dib = Bitmap()->Dib();
    // Pending cairo drawing must land before the pixels are written directly.
    dib.Flush();
    ForEachVisiblePart(device, [&dib, value = color.ToValue()](const RECT& part) {
        auto count = static_cast<std::size_t>(part.right - part.left);
        for (LONG y = part.top; y < part.bottom; ++y) {
            std::uint32_t* row =
                dib.Pixels() + static_cast<std::size_t>(y) * dib.Width() + part.left;
            if (value == 0) {
                // Four bytes per pixel.
                std::memset(row, 0, count * 4);
            } else {
                std::fill_n(row, count, value);
            }
        }
    });
    // Tells cairo its surface changed behind its back.
    dib.MarkDirty();
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::OffsetViewportOrg(int dx, int dy, POINT* previous) {
    // Offsets accumulate on the current origin, and previous receives the origin before the
    // change.
    return SetViewportOrg(m_ptOrg.x + dx, m_ptOrg.y + dy, previous);
}

DMCode DMCanvasImpl::SetViewportOrg(int x, int y, POINT* previous) {
    if (previous) {
        *previous = m_ptOrg;
    }
    m_ptOrg = {x, y};
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::GetViewportOrg(POINT& origin) {
    origin = m_ptOrg;
    return DM_ECODE_OK;
}

void DMCanvasImpl::CombineClip(const DMRectSet& area, int mode) {
    DMRectSet bounds(DeviceBounds());
    if (m_clip) {
        // Bounding by the bitmap first keeps RGN_DIFF and RGN_OR results inside it; with no clip,
        // excluding a rectangle leaves the bitmap minus that rectangle.
        m_clip->Combine(bounds, RGN_AND);
    } else {
        m_clip = bounds;
    }
    m_clip->Combine(area, mode);
}

DMCode DMCanvasImpl::PushClip(const RECT& rect, int mode) {
    // Saving first lets PopClip bring back the clip from before the push. ExcludeClipRect and
    // IntersectClipRect do not save, so only an outer restore undoes them.
    SaveCanvas(nullptr);
    CombineClip(DMRectSet(ToDevice(rect)), mode);
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::PushClipRegion(IDMRegion* region, int mode) {
    if (!region) {
        return DM_ECODE_FAIL;
    }
    SaveCanvas(nullptr);
    DMRectSet area = static_cast<DMRegionImpl*>(region)->Set();
    // Regions are given in logical coordinates.
    area.Offset(m_ptOrg.x, m_ptOrg.y);
    CombineClip(area, mode);
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::PopClip() {
    return RestoreCanvas(-1);
}

DMCode DMCanvasImpl::GetClipBox(RECT& box) {
    RECT device{};
    // Builds the bounding box of the visible parts, then moves it back to logical coordinates;
    // with nothing visible it stays empty.
    ForEachVisiblePart(DeviceBounds(), [&device](const RECT& part) {
        device =
            IsEmptyRect(device)
                ? part
                : RECT{std::min(device.left, part.left), std::min(device.top, part.top),
                       std::max(device.right, part.right), std::max(device.bottom, part.bottom)};
    });
    box = {device.left - m_ptOrg.x, device.top - m_ptOrg.y, device.right - m_ptOrg.x,
           device.bottom - m_ptOrg.y};
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::GetClipRegion(IDMRegion** region) {
    if (!region) {
        return DM_ECODE_FAIL;
    }
    auto* clip = new DMRegionImpl;
    DMRectSet set = CurrentClip();
    // The region handed out is in logical coordinates, matching what PushClipRegion takes.
    set.Offset(-m_ptOrg.x, -m_ptOrg.y);
    clip->Assign(set);
    *region = clip;
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::ExcludeClipRect(const RECT& rect) {
    CombineClip(DMRectSet(ToDevice(rect)), RGN_DIFF);
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::IntersectClipRect(const RECT& rect) {
    CombineClip(DMRectSet(ToDevice(rect)), RGN_AND);
    return DM_ECODE_OK;
}

DMCode DMCanvasImpl::SaveBmpFile(const wchar_t* path) {
    return m_bitmap->SaveBmpFile(path);
}

DMCode DMCanvasImpl::AdjustAlpha(BYTE alpha, const RECT* rect) {
    RECT device = rect ? ToDevice(*rect) : DeviceBounds();
    return m_bitmap->AdjustAlpha(alpha, &device);
}

DMCode DMCanvasImpl::AlphaBackup(const RECT& rect) {
    // The rectangle is moved into device coordinates before the bitmap backs it up.
    return m_bitmap->AlphaBackup(ToDevice(rect));
}

DMCode DMCanvasImpl::AlphaRestore() {
    return m_bitmap->AlphaRestore();
}

}  // namespace DM
