// Where a picture is opaque: for each row, its runs of pixels with alpha 255. Drawn over other
// pixels, an opaque pixel simply replaces them, so those runs can be copied instead of blended
// with the same result.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <vector>

#include "DMDef.h"

namespace DM {

class DMOpaqueRuns {
public:
    // `surface`: an ARGB32 image surface with its drawing finished.
    explicit DMOpaqueRuns(cairo_surface_t* surface);

    // The largest rectangle of `area`, found row by row, over which the picture is opaque;
    // empty when there is none. The last few answers are remembered, since the same parts of a
    // picture are drawn again and again.
    RECT Core(const RECT& area);
    std::size_t Bytes() const;

private:
    struct Run {
        int begin = 0;
        int end = 0;
    };
    struct Answer {
        RECT area;
        RECT core;
    };

    Run Longest(int y, int begin, int end) const;
    RECT FindCore(const RECT& area) const;

    std::vector<Run> m_runs;          // row by row, left to right
    std::vector<std::size_t> m_rows;  // where each row's runs start in m_runs, then the end
    std::array<Answer, 4> m_answers{};
    std::size_t m_nextAnswer = 0;
};

// The opaque runs of an ARGB32 image `surface` whose pixels have the content id `contentId`,
// kept for the calling thread under that id. The store starts again empty when it grows past a
// fixed size, so the answer serves until the next call.
DMOpaqueRuns& OpaqueRunsOf(cairo_surface_t* surface, std::uint64_t contentId);

}  // namespace DM
