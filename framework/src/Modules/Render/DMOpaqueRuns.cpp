/*
 * Scans a finished ARGB32 surface once into per-row runs of fully opaque pixels. It then answers
 * which rectangle of a given area is entirely opaque, growing that rectangle row by row.
 * OpaqueRunsOf keeps one scan per content id for each thread, so a picture is scanned again only
 * after its pixels get a new id or the store is emptied.
 */
#include "DMOpaqueRuns.h"

#include <algorithm>
#include <unordered_map>

#include "DMRectHelpers.h"

namespace DM {
namespace {

// Only the alpha byte is tested, and a pixel counts only when that byte is 255.
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Beyond this the store starts again empty.
constexpr std::size_t kMaxBytes = 8 << 20;

long long AreaOf(const RECT& rect) {
    return static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
}

struct Store {
    std::unordered_map<std::uint64_t, DMOpaqueRuns> runs;
    std::size_t bytes = 0;
};

}  // namespace

DMOpaqueRuns::DMOpaqueRuns(cairo_surface_t* surface) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    m_rows.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        m_rows.push_back(m_runs.size());
        auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        int x = 0;
        while (x < width) {
            // Skip ahead to the next opaque pixel, then take every opaque pixel after it as one
            // run [begin, x).
            while (x < width && (row[x] & kOpaque) != kOpaque) {
                ++x;
            }
            int begin = x;
            while (x < width && (row[x] & kOpaque) == kOpaque) {
                ++x;
            }
            if (x > begin) {
                m_runs.push_back({begin, x});
            }
        }
    }
    // This closing entry lets row y's runs be read from m_rows[y] up to m_rows[y + 1], the last
    // row included.
    m_rows.push_back(m_runs.size());
}

std::size_t DMOpaqueRuns::Bytes() const {
    return m_runs.size() * sizeof(Run) + m_rows.size() * sizeof(std::size_t);
}

RECT DMOpaqueRuns::Core(const RECT& area) {
    for (const Answer& answer : m_answers) {
        if (EqualRects(answer.area, area)) {
            return answer.core;
        }
    }
    RECT core = FindCore(area);
    // Answers are overwritten round-robin across the four slots, oldest first.
    m_answers[m_nextAnswer] = {area, core};
    m_nextAnswer = (m_nextAnswer + 1) % m_answers.size();
    return core;
}

DMOpaqueRuns::Run DMOpaqueRuns::Longest(int y, int begin, int end) const {
    Run longest;
    auto row = static_cast<std::size_t>(y);
    for (std::size_t at = m_rows[row]; at < m_rows[row + 1]; ++at) {
        // Runs are cut to [begin, end). A run lying outside that span gets end ≤ begin, a length
        // of zero or less, so it never beats the empty start, and an empty result means no opaque
        // pixels there. y must be a row of the picture.
        Run run{std::max(m_runs[at].begin, begin), std::min(m_runs[at].end, end)};
        if (run.end - run.begin > longest.end - longest.begin) {
            longest = run;
        }
    }
    return longest;
}

// A row joins the rectangle above it while its opaque run has columns in common with it.
RECT DMOpaqueRuns::FindCore(const RECT& area) const {
    RECT best{};
    RECT open{};
    bool joinable = false;
    for (LONG y = area.top; y < area.bottom; ++y) {
        Run run = Longest(y, area.left, area.right);
        if (run.begin >= run.end) {
            joinable = false;
            continue;
        }
        LONG left = std::max<LONG>(run.begin, open.left);
        LONG right = std::min<LONG>(run.end, open.right);
        if (joinable && left < right) {
            // Example: runs [2,8) on row 0, [4,10) on row 1 and [0,3) on row 2. The open rectangle
            // narrows to {4,0,8,2} (area 8); row 2 then shares no column with it and starts
            // {0,2,3,3} (area 3), so {4,0,8,2} is returned.
            open = {left, open.top, right, y + 1};
        } else {
            open = {run.begin, y, run.end, y + 1};
            joinable = true;
        }
        if (AreaOf(open) > AreaOf(best)) {
            best = open;
        }
    }
    return best;
}

DMOpaqueRuns& OpaqueRunsOf(cairo_surface_t* surface, std::uint64_t contentId) {
    thread_local Store store;
    auto found = store.runs.find(contentId);
    if (found != store.runs.end()) {
        return found->second;
    }
    DMOpaqueRuns made(surface);
    // Everything is dropped at once rather than evicted one by one, and the new scan always goes
    // in, even when it alone exceeds kMaxBytes.
    if (store.bytes + made.Bytes() > kMaxBytes) {
        store.runs.clear();
        store.bytes = 0;
    }
    store.bytes += made.Bytes();
    return store.runs.emplace(contentId, std::move(made)).first->second;
}

}  // namespace DM
