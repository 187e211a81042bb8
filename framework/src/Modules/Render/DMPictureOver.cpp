/*
 * Composites a picture onto a target surface at a whole-pixel offset by wrapping both surfaces'
 * pixel memory as pixman images. For each area, the largest opaque rectangle found by DMOpaqueRuns
 * is copied row by row with memcpy, and pixman blends the strips around it with OVER.
 */
#include "DMPictureOver.h"

#include <cstring>

#include "DMRectHelpers.h"

namespace DM {
namespace {

// PIXMAN_a8r8g8b8 has the same layout as cairo's ARGB32, and the image uses the surface's memory
// in place, so composites write straight into the surface.
pixman_image_t* PixmanImageOf(cairo_surface_t* surface) {
    return pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
        cairo_image_surface_get_stride(surface));
}

}  // namespace

DMPictureOver::DMPictureOver(cairo_surface_t* target, cairo_surface_t* picture, DMOpaqueRuns& runs,
                             POINT offset)
    : m_targetPixels{cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target)},
      m_picturePixels{cairo_image_surface_get_data(picture),
                      cairo_image_surface_get_stride(picture)},
      m_target(PixmanImageOf(target)),
      m_picture(PixmanImageOf(picture)),
      m_runs(runs),
      m_offset(offset) {}

DMPictureOver::~DMPictureOver() {
    if (m_target) {
        pixman_image_unref(m_target);
    }
    if (m_picture) {
        pixman_image_unref(m_picture);
    }
}

void DMPictureOver::Draw(const RECT& area) const {
    if (IsEmptyRect(area)) {
        return;
    }
    RECT core = OpaqueCore(area);
    if (IsEmptyRect(core)) {
        Blend(area);
        return;
    }
    // Four strips around the core cover the rest of the area without overlap. Example: area
    // {0,0,10,10} with core {2,3,8,7} blends {0,0,10,3}, {0,3,2,7}, {8,3,10,7} and {0,7,10,10}.
    Copy(core);
    Blend({area.left, area.top, area.right, core.top});
    Blend({area.left, core.top, core.left, core.bottom});
    Blend({core.right, core.top, area.right, core.bottom});
    Blend({area.left, core.bottom, area.right, area.bottom});
}

RECT DMPictureOver::OpaqueCore(const RECT& area) const {
    // The runs are in picture coordinates, so the area is moved back by the offset and the core
    // found there is moved forward again.
    RECT core = m_runs.Core({area.left - m_offset.x, area.top - m_offset.y, area.right - m_offset.x,
                             area.bottom - m_offset.y});
    return {core.left + m_offset.x, core.top + m_offset.y, core.right + m_offset.x,
            core.bottom + m_offset.y};
}

void DMPictureOver::Copy(const RECT& area) const {
    auto bytes = static_cast<std::size_t>(area.right - area.left) * 4;
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::memcpy(m_targetPixels.At(area.left, y),
                    m_picturePixels.At(area.left - m_offset.x, y - m_offset.y), bytes);
    }
}

void DMPictureOver::Blend(const RECT& area) const {
    if (IsEmptyRect(area)) {
        return;
    }
    // No mask is used, and the source position is the target position less the offset.
    pixman_image_composite32(PIXMAN_OP_OVER, m_picture, nullptr, m_target, area.left - m_offset.x,
                             area.top - m_offset.y, 0, 0, area.left, area.top,
                             area.right - area.left, area.bottom - area.top);
}

}  // namespace DM
