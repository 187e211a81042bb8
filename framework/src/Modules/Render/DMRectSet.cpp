/*
 * Keeps an area as a list of rectangles and combines two areas with one of five modes:
 * intersection, union, exclusive or, difference or replacement. CombineSimply settles the common
 * cases directly. Otherwise every edge of both sets cuts the plane into a grid, Keeps decides each
 * cell, kept cells join left to right into bands, and AppendBand merges a band into the one above
 * when their columns match. Rectangles built from the grid never overlap.
 */
#include "DMRectSet.h"

#include <algorithm>

namespace DM {
namespace {

// Half-open test: a point on a right or bottom edge counts as outside.
bool Covers(const std::vector<RECT>& rects, int x, int y) {
    for (const RECT& rect : rects) {
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
            return true;
        }
    }
    return false;
}

// Mode 1 intersects, 2 unites and 3 keeps what lies in exactly one set. Mode 4 subtracts the
// second set, and any other mode takes the second set as it is.
bool Keeps(bool inFirst, bool inSecond, int mode) {
    switch (mode) {
        case 1:
            return inFirst && inSecond;
        case 2:
            return inFirst || inSecond;
        case 3:
            return inFirst != inSecond;
        case 4:
            return inFirst && !inSecond;
        default:
            return inSecond;
    }
}

std::vector<LONG> Edges(const std::vector<RECT>& a, const std::vector<RECT>& b, bool vertical) {
    std::vector<LONG> edges;
    for (const auto* rects : {&a, &b}) {
        for (const RECT& rect : *rects) {
            edges.push_back(vertical ? rect.top : rect.left);
            edges.push_back(vertical ? rect.bottom : rect.right);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// Joins a band with the one above it when both cover the same columns.
void AppendBand(std::vector<RECT>& rects, std::size_t& previousBand, std::vector<RECT>& band) {
    // previousBand indexes the first rectangle of the band appended last, so the rectangles from
    // there to the end make up that band.
    std::size_t previousCount = rects.size() - previousBand;
    bool same = previousCount == band.size() && !band.empty();
    for (std::size_t i = 0; same && i < band.size(); ++i) {
        const RECT& above = rects[previousBand + i];
        // The bottom check stops a band from joining one that lies above an empty gap of rows.
        same = above.left == band[i].left && above.right == band[i].right &&
               above.bottom == band[i].top;
    }
    if (same) {
        for (std::size_t i = 0; i < band.size(); ++i) {
            rects[previousBand + i].bottom = band[i].bottom;
        }
        return;
    }
    previousBand = rects.size();
    rects.insert(rects.end(), band.begin(), band.end());
}

}  // namespace

DMRectSet::DMRectSet(const RECT& rect) {
    if (!IsEmptyRect(rect)) {
        m_rects.push_back(rect);
    }
}

// The common cases, where one set is empty or one rectangle holds the other set, need no grid.
bool DMRectSet::CombineSimply(const DMRectSet& other, int mode) {
    bool thisOne = m_rects.size() == 1;
    bool otherOne = other.m_rects.size() == 1;
    bool thisHoldsOther = thisOne && ContainsRect(m_rects.front(), other.Box());
    bool otherHoldsThis = otherOne && ContainsRect(other.m_rects.front(), Box());
    switch (mode) {
        case 1:
            if (IsEmpty() || other.IsEmpty()) {
                m_rects.clear();
            } else if (thisHoldsOther) {
                m_rects = other.m_rects;
            } else if (thisOne && otherOne) {
                *this = DMRectSet(IntersectRects(m_rects.front(), other.m_rects.front()));
            } else {
                // When other's single rectangle holds this set, the intersection is this set
                // unchanged; returning false sends every remaining case to the grid.
                return otherHoldsThis;
            }
            return true;
        case 2:
            if (IsEmpty() || otherHoldsThis) {
                m_rects = other.m_rects;
                return true;
            }
            // If other is empty or lies inside this set's one rectangle, the union is this set
            // unchanged.
            return other.IsEmpty() || thisHoldsOther;
        case 4:
            if (otherHoldsThis) {
                m_rects.clear();
                return true;
            }
            // There is nothing to subtract when this set is empty or misses other's bounding box
            // entirely.
            return IsEmpty() || !Intersects(other.Box());
        case 5:
            m_rects = other.m_rects;
            return true;
        // Mode 3 is never settled here and always goes through the grid.
        default:
            return false;
    }
}

void DMRectSet::Combine(const DMRectSet& other, int mode) {
    if (CombineSimply(other, mode)) {
        return;
    }
    std::vector<LONG> xs = Edges(m_rects, other.m_rects, false);
    std::vector<LONG> ys = Edges(m_rects, other.m_rects, true);
    std::vector<RECT> result;
    std::size_t previousBand = 0;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        std::vector<RECT> band;
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            // Each cell is tested at its top-left corner: no edge crosses a cell's interior, so
            // that one point decides the whole cell. Example, mode 3 on {0,0,10,10} and
            // {5,5,15,15}: the edges 0, 5, 10 and 15 each way give the bands {0,0,10,5}, then
            // {0,5,5,10} and {10,5,15,10}, then {5,10,15,15}.
            bool keep = Keeps(Covers(m_rects, xs[column], ys[row]),
                              Covers(other.m_rects, xs[column], ys[row]), mode);
            if (!keep) {
                continue;
            }
            // Neighbouring kept cells in a row join into one rectangle.
            if (!band.empty() && band.back().right == xs[column]) {
                band.back().right = xs[column + 1];
            } else {
                band.push_back({xs[column], ys[row], xs[column + 1], ys[row + 1]});
            }
        }
        if (!band.empty()) {
            AppendBand(result, previousBand, band);
        }
    }
    m_rects = std::move(result);
}

bool DMRectSet::Contains(int x, int y) const {
    return Covers(m_rects, x, y);
}

bool DMRectSet::Intersects(const RECT& rect) const {
    for (const RECT& present : m_rects) {
        if (!IsEmptyRect(IntersectRects(present, rect))) {
            return true;
        }
    }
    return false;
}

RECT DMRectSet::Box() const {
    if (m_rects.empty()) {
        // An empty set's box is the zero rectangle.
        return {0, 0, 0, 0};
    }
    RECT box = m_rects.front();
    for (const RECT& rect : m_rects) {
        box = {std::min(box.left, rect.left), std::min(box.top, rect.top),
               std::max(box.right, rect.right), std::max(box.bottom, rect.bottom)};
    }
    return box;
}

void DMRectSet::Offset(int dx, int dy) {
    for (RECT& rect : m_rects) {
        rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
}

}  // namespace DM
