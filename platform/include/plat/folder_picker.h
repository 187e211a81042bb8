// The shell's folder picker. The user-interface driver in use decides how the picker is shown:
// it installs a presenter (gtk: a folder chooser dialog; headless: the answer a test gave).
// Without one the picker is cancelled at once.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "plat/types.h"

namespace plat {

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

// Messages of the picker's callback: BFFM_INITIALIZED to the callback when the picker starts;
// BFFM_SETSELECTIONW from the callback to the picker's window, wParam TRUE and lParam a wide
// Windows path, selects that folder when it exists.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SETSELECTIONW = 0x0400 + 103;

using BFFCALLBACK = int (*)(HWND picker, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner;
    const void* pidlRoot;
    wchar_t* pszDisplayName;
    const wchar_t* lpszTitle;  // the instruction shown above the folders, not the window title
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;  // the callback's `data`
};

// The item a picker answers: here always a folder of the host's file system.
struct ITEMIDLIST {
    std::filesystem::path folder;
};
using PIDLIST_ABSOLUTE = ITEMIDLIST*;

// What a picker is shown with: its owner, the instruction above the folders and the host
// folder it opens at (nothing: the presenter's own choice).
struct FolderPickerRequest {
    HWND owner;
    std::wstring instruction;
    std::optional<std::filesystem::path> start;
};

// The host folder the user chose, or nothing when the picker was cancelled.
using FolderPickerPresenter =
    std::function<std::optional<std::filesystem::path>(const FolderPickerRequest& request)>;

// Replaces the presenter; an empty one restores the default.
void SetFolderPickerPresenter(FolderPickerPresenter presenter);

// Shows the picker modally; the chosen item (free it with CoTaskMemFree), or null when the user
// cancelled. A callback hears BFFM_INITIALIZED before the picker shows and may select the
// folder it opens at.
PIDLIST_ABSOLUTE SHBrowseForFolderW(const BROWSEINFOW* info);

// Writes the item's folder as a wide Windows path into `path` (MAX_PATH characters); FALSE with
// an empty text when there is no item or the path does not fit.
BOOL SHGetPathFromIDListW(PIDLIST_ABSOLUTE item, wchar_t* path);

void CoTaskMemFree(void* memory);

}  // namespace plat
