/*
 * Keeps stretched pictures per drawing thread in a map keyed by the picture's content id together
 * with the source and destination rectangles. ScaledPicture answers a hit with a new reference and
 * the id stored for that entry. On a miss, DrawScaled renders a surface reaching from the device
 * origin to the destination's far corner, and the whole store is emptied first if its byte count
 * would pass kMaxBytes. The entry then keeps one reference while the caller gets the other.
 * KeepsScaledPicture is the separate test of whether a destination suits this.
 */
#include "DMScaledPictures.h"

#include <map>
#include <tuple>

#include "DMDIBHelper.h"

namespace DM {
namespace {

// Beyond this the store starts again empty.
constexpr std::size_t kMaxBytes = 32 << 20;

struct Key {
    std::uint64_t content;
    RECT source;
    RECT destination;

    // Compares all nine fields in order, so entries that differ in content or in any edge of
    // either rectangle stay apart.
    bool operator<(const Key& other) const {
        auto tie = [](const Key& key) {
            return std::tie(key.content, key.source.left, key.source.top, key.source.right,
                            key.source.bottom, key.destination.left, key.destination.top,
                            key.destination.right, key.destination.bottom);
        };
        return tie(*this) < tie(other);
    }
};

// surface is the store's own reference, dropped in Clear; contentId is the id handed out for these
// pixels, so every hit on one entry reports the same id.
struct Kept {
    cairo_surface_t* surface;
    std::uint64_t contentId;
};

struct Store {
    Store() = default;
    ~Store() { Clear(); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void Clear() {
        for (auto& [key, kept] : pictures) {
            cairo_surface_destroy(kept.surface);
        }
        pictures.clear();
        bytes = 0;
    }

    std::map<Key, Kept> pictures;
    std::size_t bytes = 0;
};

Store& ThreadStore() {
    // thread_local gives each drawing thread its own store with no locking, and the destructor
    // frees that thread's surfaces when the thread ends.
    thread_local Store store;
    return store;
}

// The surface spans from the device origin to the destination's far corner at four bytes a pixel:
// destination (100,50)-(300,150) costs 300*150*4 = 180000 bytes, not its own 80000.
std::size_t FootprintBytes(const RECT& destination) {
    return static_cast<std::size_t>(destination.right) * destination.bottom * 4;
}

// The same pattern a direct draw sets up, with SOURCE onto transparent pixels so that the
// surface holds the stretched picture's own pixels.
cairo_surface_t* DrawScaled(const DMDIBHelper& picture, const RECT& source,
                            const RECT& destination) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, destination.right, destination.bottom);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    LONG width = destination.right - destination.left;
    LONG height = destination.bottom - destination.top;
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, destination.left, destination.top, width, height);
    cairo_clip(cr);
    cairo_translate(cr, destination.left, destination.top);
    cairo_scale(cr, static_cast<double>(width) / (source.right - source.left),
                static_cast<double>(height) / (source.bottom - source.top));
    cairo_set_source_surface(cr, picture.Surface(), -source.left, -source.top);
    // PAD repeats the picture's edge pixels past its bounds, so samples near the source's edges do
    // not blend with transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

}  // namespace

bool KeepsScaledPicture(const RECT& destination, SIZE canvasSize) {
    if (destination.left < 0 || destination.top < 0 || destination.right > canvasSize.cx ||
        destination.bottom > canvasSize.cy) {
        return false;
    }
    auto area = static_cast<std::size_t>(destination.right - destination.left) *
                static_cast<std::size_t>(destination.bottom - destination.top) * 4;
    std::size_t footprint = FootprintBytes(destination);
    // With the example above, 180000 is more than twice 80000, so that destination is refused;
    // (0,0)-(200,100) has a footprint equal to its area and passes.
    return footprint <= 2 * area && footprint <= kMaxBytes / 2;
}

cairo_surface_t* ScaledPicture(const DMDIBHelper& picture, const RECT& source,
                               const RECT& destination, std::uint64_t& contentId) {
    Store& store = ThreadStore();
    Key key{picture.ContentId(), source, destination};
    auto found = store.pictures.find(key);
    if (found != store.pictures.end()) {
        contentId = found->second.contentId;
        return cairo_surface_reference(found->second.surface);
    }
    cairo_surface_t* surface = DrawScaled(picture, source, destination);
    if (!surface) {
        return nullptr;
    }
    std::size_t bytes = FootprintBytes(destination);
    // The store is dropped whole rather than entry by entry, and the new picture is then counted
    // alone.
    if (store.bytes + bytes > kMaxBytes) {
        store.Clear();
    }
    contentId = DMDIBHelper::NewContentId();
    store.pictures.emplace(key, Kept{cairo_surface_reference(surface), contentId});
    store.bytes += bytes;
    return surface;
}

}  // namespace DM
