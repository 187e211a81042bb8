/*
 * Gives Windows programs a temporary folder and temporary file names, built on the host folder
 * that UserTempFolder yields. GetTempPathW turns that folder into a Windows path ending in a
 * backslash. GetTempFileNameW only formats a name when given a number; otherwise it tries numbers
 * from a tick-based start and makes the first file that does not exist yet.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>

#include "kernel/user_temp_folder.h"
#include "plat/drive_map.h"
#include "plat/files.h"
#include "plat/shell.h"
#include "plat/temp_files.h"
#include "plat/tick.h"

namespace plat {
namespace {

// The name is the folder, a backslash unless the folder is empty or already ends in one, at most
// three prefix characters, the number in upper-case hex and .TMP; folder C:\T, prefix "abcd" and
// 0x1A give C:\T\abc1A.TMP.
std::wstring NameFor(const std::wstring& folder, const std::wstring& prefix, UINT unique) {
    std::wstring name = folder;
    if (!name.empty() && name.back() != L'\\') {
        name += L'\\';
    }
    wchar_t number[16];
    std::swprintf(number, 16, L"%X", unique);
    return name + prefix.substr(0, 3) + number + L".TMP";
}

// Creates the file only when it does not exist yet.
bool CreateNew(const std::wstring& name) {
    // O_EXCL makes the open fail when the name already exists, so a name counts as taken only once
    // this call has made its file.
    int descriptor = ::open(HostPathFromWindowsW(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

bool Store(const std::wstring& name, wchar_t* buffer) {
    if (name.size() >= static_cast<size_t>(MAX_PATH)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::wcscpy(buffer, name.c_str());
    return true;
}

}  // namespace

DWORD GetTempPathW(DWORD length, wchar_t* buffer) {
    std::optional<std::filesystem::path> host = kernel::UserTempFolder();
    if (!host) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    std::wstring folder = WindowsPathFromHostW(*host);
    if (folder.empty() || folder.back() != L'\\') {
        folder += L'\\';
    }
    // With no buffer, or no room for the terminating zero, the size needed including that zero is
    // returned; on success the count leaves the zero out.
    if (!buffer || length <= folder.size()) {
        return static_cast<DWORD>(folder.size() + 1);
    }
    std::wcscpy(buffer, folder.c_str());
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameW(const wchar_t* folder, const wchar_t* prefix, UINT unique, wchar_t* name) {
    if (!folder || !name) {
        return 0;
    }
    std::wstring prefixText = prefix ? prefix : L"";
    // A number given by the caller is only formatted: no file is made or checked.
    if (unique != 0) {
        return Store(NameFor(folder, prefixText, unique), name) ? unique : 0;
    }
    // The start is odd, so never zero, and the formula below visits each of 1..0xFFFF once; start
    // 0xFFFF at step 1 wraps to 1, and 0 is never tried.
    UINT start = (GetTickCount() & 0xFFFF) | 1;
    for (UINT step = 0; step < 0xFFFF; ++step) {
        UINT candidate = ((start + step - 1) % 0xFFFF) + 1;
        std::wstring formed = NameFor(folder, prefixText, candidate);
        if (CreateNew(formed)) {
            return Store(formed, name) ? candidate : 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

}  // namespace plat
