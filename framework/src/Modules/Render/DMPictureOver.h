// A picture drawn over a canvas's pixels at a whole-pixel offset, with the operator OVER and
// full alpha: its opaque part is copied and only the rest blended through pixman, the pixel
// library cairo composites with, so the pixels are those cairo's own painting gives.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <cstddef>

#include "DMDef.h"
#include "DMOpaqueRuns.h"

namespace DM {

class DMPictureOver {
public:
    // Target pixel (x, y) takes `picture`'s pixel (x - offset.x, y - offset.y). Both surfaces
    // are ARGB32 image surfaces with their drawing finished; `runs` are the picture's.
    DMPictureOver(cairo_surface_t* target, cairo_surface_t* picture, DMOpaqueRuns& runs,
                  POINT offset);
    ~DMPictureOver();
    DMPictureOver(const DMPictureOver&) = delete;
    DMPictureOver& operator=(const DMPictureOver&) = delete;

    bool Ready() const { return m_target && m_picture; }
    // `area` (target coordinates) lies inside the target and, moved back, inside the picture.
    void Draw(const RECT& area) const;

private:
    // Where, within `area`, the picture is opaque (target coordinates).
    RECT OpaqueCore(const RECT& area) const;
    void Copy(const RECT& area) const;
    void Blend(const RECT& area) const;

    struct Pixels {
        unsigned char* data;
        int stride;
        unsigned char* At(LONG x, LONG y) const {
            return data + static_cast<std::ptrdiff_t>(y) * stride + x * 4;
        }
    };

    Pixels m_targetPixels;
    Pixels m_picturePixels;
    pixman_image_t* m_target;
    pixman_image_t* m_picture;
    DMOpaqueRuns& m_runs;
    POINT m_offset;
};

}  // namespace DM
