/*
 * Keeps every window's record in one table keyed by handle, together with the z-order lists.
 * Top-level windows are ordered in the table's own list, and each child sits in its parent's
 * children list; both lists are front first. Topmost windows stay ahead of the others through
 * BringToFront and PlaceInZOrder. Records are added, removed and reordered here, and the geometry
 * helpers walk parent links through FindWindowRecord. None of these functions locks;
 * WindowSystemLock is the mutex that callers hold around them.
 */
#include "user/window_records.h"

#include <algorithm>

namespace plat::user {
namespace {

// windows owns each record. topLevelOrder lists, front first, the non-child windows that are not
// message-only. nextHandle is the next handle to give out.
struct WindowTable {
    std::map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;
    std::vector<HWND> topLevelOrder;
    // Starts at a fixed even value and grows by 2, so handles are never reused and all stay even.
    std::uintptr_t nextHandle = 0x10010;
};

// Never destroyed, so that threads still running at exit find it intact.
WindowTable& Table() {
    // Allocated on the heap and never deleted, so no exit-time destructor runs; WindowSystemLock
    // does the same.
    static WindowTable* table = new WindowTable;
    return *table;
}

std::uintptr_t Key(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

// A child's siblings are its parent's children, and the parent's record is assumed to exist. Every
// other window uses the top-level order.
std::vector<HWND>& SiblingsOf(WindowRecord& record) {
    if (record.IsChild()) {
        return FindWindowRecord(record.parent)->children;
    }
    return TopLevelOrder();
}

bool IsTopmost(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    // An unknown handle counts as not topmost.
    return record && (record->exStyle & WS_EX_TOPMOST);
}

// Removes every copy of the handle; if it is absent the list is unchanged.
void Erase(std::vector<HWND>& list, HWND window) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

}  // namespace

std::mutex& WindowSystemLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

WindowRecord* FindWindowRecord(HWND window) {
    auto found = Table().windows.find(Key(window));
    return found == Table().windows.end() ? nullptr : found->second.get();
}

// The reference is taken before the move; moving a unique_ptr moves the pointer, not the record,
// so it stays valid. A child goes to the front of its parent's children with no topmost check. A
// top-level window is appended and then moved by BringToFront. Message-only windows get no z-order
// place.
WindowRecord& AddWindowRecord(std::unique_ptr<WindowRecord> record) {
    WindowRecord& added = *record;
    std::uintptr_t key = Key(record->handle);
    Table().windows[key] = std::move(record);
    if (added.IsChild()) {
        FindWindowRecord(added.parent)
            ->children.insert(FindWindowRecord(added.parent)->children.begin(), added.handle);
    } else if (!added.messageOnly) {
        TopLevelOrder().push_back(added.handle);
        BringToFront(added);
    }
    return added;
}

// An unknown handle is ignored. The handle is taken out of its sibling list before the record is
// destroyed; for a message-only top-level window the Erase finds nothing.
void RemoveWindowRecord(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record) {
        return;
    }
    if (record->IsChild()) {
        if (WindowRecord* parent = FindWindowRecord(record->parent)) {
            Erase(parent->children, window);
        }
    } else {
        Erase(TopLevelOrder(), window);
    }
    Table().windows.erase(Key(window));
}

HWND NewWindowHandle() {
    std::uintptr_t handle = Table().nextHandle;
    Table().nextHandle += 2;
    return reinterpret_cast<HWND>(handle);
}

std::vector<HWND>& TopLevelOrder() {
    return Table().topLevelOrder;
}

// Pointers come in ascending handle order, the map's order, and stay valid only until their record
// is removed.
std::vector<WindowRecord*> AllWindows() {
    std::vector<WindowRecord*> all;
    all.reserve(Table().windows.size());
    for (auto& [key, record] : Table().windows) {
        all.push_back(record.get());
    }
    return all;
}

// Climbs parent links until it reaches a non-child. It returns nullptr if the window or any
// ancestor has no record.
HWND TopLevelOf(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    while (record && record->IsChild()) {
        record = FindWindowRecord(record->parent);
    }
    return record ? record->handle : nullptr;
}

// Only the parent chain counts: a window shows only if it and every ancestor up to the first
// non-child have WS_VISIBLE. Owners are not consulted.
bool IsShowing(const WindowRecord& record) {
    for (const WindowRecord* current = &record; current;
         current = current->IsChild() ? FindWindowRecord(current->parent) : nullptr) {
        if (!(current->style & WS_VISIBLE)) {
            return false;
        }
    }
    return true;
}

// A child's rect is relative to its parent, so origins add up. A child at left 10 inside a
// top-level window whose rect starts at 100 has a screen x of 110.
POINT ScreenOrigin(const WindowRecord& record) {
    POINT origin{record.rect.left, record.rect.top};
    if (record.IsChild()) {
        POINT parentOrigin = ScreenOrigin(*FindWindowRecord(record.parent));
        origin.x += parentOrigin.x;
        origin.y += parentOrigin.y;
    }
    return origin;
}

// Visibility is tested first, so a hidden minimised window is Hidden; minimised wins over
// maximised.
SurfaceShow SurfaceShowOf(const WindowRecord& record) {
    if (!(record.style & WS_VISIBLE)) {
        return SurfaceShow::Hidden;
    }
    if (record.style & WS_MINIMIZE) {
        return SurfaceShow::Minimized;
    }
    return (record.style & WS_MAXIMIZE) ? SurfaceShow::Maximized : SurfaceShow::Normal;
}

// A topmost window goes to index 0. Any other window goes before the first non-topmost sibling,
// that is, just behind the topmost block: [T1,T2,A,B] with B brought forward gives [T1,T2,B,A].
void BringToFront(WindowRecord& record) {
    std::vector<HWND>& siblings = SiblingsOf(record);
    Erase(siblings, record.handle);
    bool topmost = record.exStyle & WS_EX_TOPMOST;
    auto position = siblings.begin();
    if (!topmost) {
        position = std::find_if(siblings.begin(), siblings.end(),
                                [](HWND sibling) { return !IsTopmost(sibling); });
    }
    siblings.insert(position, record.handle);
}

// HWND_BOTTOM sends the window to the back even if it is topmost. Any insertAfter not in the list,
// including the window itself, falls back to BringToFront. Otherwise the iterator is searched
// again after Erase because erasing invalidates it: in [A,B,C], placing C after A gives [A,C,B].
void PlaceInZOrder(WindowRecord& record, HWND insertAfter) {
    if (insertAfter == HWND_TOPMOST) {
        record.exStyle |= WS_EX_TOPMOST;
    } else if (insertAfter == HWND_NOTOPMOST) {
        record.exStyle &= ~WS_EX_TOPMOST;
    }
    std::vector<HWND>& siblings = SiblingsOf(record);
    if (insertAfter == HWND_BOTTOM) {
        Erase(siblings, record.handle);
        siblings.push_back(record.handle);
        return;
    }
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    if (after == siblings.end() || insertAfter == record.handle) {
        BringToFront(record);
        return;
    }
    Erase(siblings, record.handle);
    after = std::find(siblings.begin(), siblings.end(), insertAfter);
    siblings.insert(after + 1, record.handle);
}

}  // namespace plat::user
