/*
 * Answers SHBrowseForFolderW by passing the request to a presenter set through
 * SetFolderPickerPresenter. The presenter is copied out under the mutex and called outside it, so
 * a long pick holds no lock. Before asking, the caller's callback runs once with BFFM_INITIALIZED
 * against a hidden message-only window, and any BFFM_SETSELECTIONW it sends sets the start folder.
 * The chosen folder comes back as a heap ITEMIDLIST, which SHGetPathFromIDListW turns into a
 * Windows path and CoTaskMemFree deletes.
 */
#include "plat/folder_picker.h"

#include <cwchar>
#include <mutex>
#include <string>
#include <system_error>

#include "plat/drive_map.h"
#include "plat/shell.h"
#include "plat/window.h"

namespace plat {
namespace {

constexpr const wchar_t* kPickerWindowClass = L"VaelFolderPicker";

std::mutex presenterLock;
FolderPickerPresenter presenter;

// The picker's window as its callback sees it: it takes BFFM_SETSELECTIONW into the start
// folder it points at through GWLP_USERDATA.
LRESULT PickerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != BFFM_SETSELECTIONW) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* start = reinterpret_cast<std::optional<std::filesystem::path>*>(
        GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* path = reinterpret_cast<const wchar_t*>(lParam);
    // A zero wParam means lParam is an item list rather than a path text, and that form is
    // refused.
    if (!start || !wParam || !path) {
        return FALSE;
    }
    std::filesystem::path folder = HostPathFromWindowsW(path);
    std::error_code ec;
    // A path that is missing or not a folder is ignored, leaving any earlier selection in place.
    if (!std::filesystem::is_directory(folder, ec)) {
        return FALSE;
    }
    *start = folder;
    return TRUE;
}

void RegisterPickerWindowClass() {
    // The static is initialized once, thread-safely, so the class is registered at most once per
    // process; a failed registration is not retried.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = PickerWindowProcedure;
        windowClass.lpszClassName = kPickerWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// The folder the callback selects as the picker starts; nothing without a callback or a
// selection.
std::optional<std::filesystem::path> StartFolder(const BROWSEINFOW& info) {
    std::optional<std::filesystem::path> start;
    if (!info.lpfn) {
        return start;
    }
    RegisterPickerWindowClass();
    // HWND_MESSAGE makes a window that only receives messages and is never shown.
    HWND picker = CreateWindowExW(0, kPickerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    if (!picker) {
        return start;
    }
    // The procedure writes through this pointer to a local, so the window is destroyed before
    // `start` goes out of scope.
    SetWindowLongPtrW(picker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&start));
    // Calls the caller's callback directly, so any selection it sends lands in `start` before this
    // returns.
    info.lpfn(picker, BFFM_INITIALIZED, 0, info.lParam);
    DestroyWindow(picker);
    return start;
}

}  // namespace

void SetFolderPickerPresenter(FolderPickerPresenter newPresenter) {
    std::lock_guard<std::mutex> guard(presenterLock);
    presenter = std::move(newPresenter);
}

PIDLIST_ABSOLUTE SHBrowseForFolderW(const BROWSEINFOW* info) {
    FolderPickerPresenter current;
    {
        std::lock_guard<std::mutex> guard(presenterLock);
        current = presenter;
    }
    if (!current || !info) {
        return nullptr;
    }
    FolderPickerRequest request{info->hwndOwner, info->lpszTitle ? info->lpszTitle : L"",
                                StartFolder(*info)};
    std::optional<std::filesystem::path> chosen = current(request);
    // The caller owns the result and frees it with CoTaskMemFree.
    return chosen ? new ITEMIDLIST{*chosen} : nullptr;
}

BOOL SHGetPathFromIDListW(PIDLIST_ABSOLUTE item, wchar_t* path) {
    if (!path) {
        return FALSE;
    }
    // Emptied first, so the caller sees an empty path on every failure once `path` is non-null.
    path[0] = L'\0';
    if (!item) {
        return FALSE;
    }
    std::wstring windowsPath = WindowsPathFromHostW(item->folder);
    // The buffer holds MAX_PATH characters including the terminator, so a path of exactly MAX_PATH
    // characters is refused.
    if (windowsPath.size() >= static_cast<size_t>(MAX_PATH)) {
        return FALSE;
    }
    std::wcscpy(path, windowsPath.c_str());
    return TRUE;
}

void CoTaskMemFree(void* memory) {
    // Takes only lists made by SHBrowseForFolderW; a null pointer does nothing.
    delete static_cast<ITEMIDLIST*>(memory);
}

}  // namespace plat
