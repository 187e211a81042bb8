/*
 * Keeps the last install folder in one fixed file of the temporary folder. The reader and the
 * writer both resolve the path first and do nothing on an empty one.
 */
#include "FolderMemo.h"

#include "plat/files.h"
#include "plat/shell.h"
#include "plat/temp_files.h"
#include "plat/text.h"

namespace {

// A nonzero unique number makes GetTempFileNameW only build the name, the same one each run,
// without creating a file.
constexpr unsigned kUniqueNumber = 0xFFFF;

}  // namespace

std::wstring FolderMemoPath() {
    wchar_t folder[plat::MAX_PATH] = {};
    wchar_t name[plat::MAX_PATH] = {};
    plat::DWORD length = plat::GetTempPathW(plat::MAX_PATH, folder);
    // A length of MAX_PATH or more means the temporary path did not fit the buffer.
    if (length == 0 || length >= plat::MAX_PATH ||
        plat::GetTempFileNameW(folder, L"dro", kUniqueNumber, name) == 0) {
        return {};
    }
    return name;
}

std::string ReadFolderMemo() {
    std::wstring path = FolderMemoPath();
    std::optional<std::string> memo =
        path.empty() ? std::nullopt
                     : plat::ReadOwnFile(plat::WideToAnsi(path).c_str(), plat::MAX_PATH - 1);
    // Going through c_str() cuts the memo at its first zero byte.
    return memo ? memo->c_str() : std::string();
}

void WriteFolderMemo(const std::string& folder) {
    std::wstring path = FolderMemoPath();
    if (!path.empty()) {
        plat::WriteFileWhole(plat::WideToAnsi(path).c_str(), folder);
    }
}
