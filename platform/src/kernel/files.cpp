/*
 * Windows-style file calls over the host file system. Each path goes through the drive map to a
 * host path before the host call. A failure's errno becomes a Windows error code, kept per thread
 * and read back by GetLastError. ReadOwnFile and WriteFileWhole add ownership checks and
 * whole-file replacement.
 */
#include "plat/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "plat/drive_map.h"

namespace plat {
namespace {

// Successful calls leave this unchanged; only failures and SetLastError write it.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// An errno value not listed here is passed through as its own number.
DWORD ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EBUSY:
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        default:
            return static_cast<DWORD>(error);
    }
}

// Reads errno, so it must run right after the failing host call. It answers FALSE so callers can
// return it directly.
BOOL Fail() {
    t_lastError = ErrorFromErrno(errno);
    return FALSE;
}

// A null path is mapped as the empty path.
std::string Host(const char* path) {
    return HostPathFromWindows(path ? path : "").string();
}

std::string HostW(const wchar_t* path) {
    return HostPathFromWindowsW(path ? path : L"").string();
}

// Only the owner's write bit counts: mode 0444 gives ARCHIVE | READONLY, and a folder gives
// DIRECTORY.
DWORD HostFileAttributes(const std::string& host) {
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) {
        Fail();
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(info.st_mode & S_IWUSR)) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

// Only FILE_ATTRIBUTE_READONLY is honoured, by clearing or setting the owner's write bit: 0644
// becomes 0444, and 0444 becomes 0644 without it.
BOOL SetHostFileAttributes(const std::string& host, DWORD attributes) {
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) {
        return Fail();
    }
    mode_t mode = info.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    return ::chmod(host.c_str(), mode) == 0 ? TRUE : Fail();
}

// Reads until `limit` bytes or the end of the file.
bool ReadUpTo(int descriptor, std::string& bytes, std::size_t limit) {
    // The buffer is sized to `limit` and then shrunk to what was read. An interrupted read is
    // retried, and on error errno is left for the caller's Fail.
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        ssize_t count = ::read(descriptor, bytes.data() + done, limit - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    bytes.resize(done);
    return true;
}

// Loops over short writes; a zero-byte write counts as failure so the loop cannot spin.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// "C:\\" "\0" "Z:\\" "\0" for the drives of the map.
std::string DriveRoots() {
    // With drives C and Z this gives eight characters; CopyDriveRoots' final zero makes the list
    // end in two zeros.
    std::string roots;
    for (char letter : DriveLetters()) {
        roots += letter;
        roots += ":\\";
        roots += '\0';
    }
    return roots;
}

// Copies the roots and the final zero; the length written without that zero, or the size
// needed when the buffer is too small.
template <typename Char>
DWORD CopyDriveRoots(const std::basic_string<Char>& roots, DWORD bufferLength, Char* buffer) {
    // Eight characters of roots need 9, and 8 is answered once written. A null buffer answers just
    // the size needed.
    DWORD needed = static_cast<DWORD>(roots.size() + 1);
    if (!buffer || bufferLength < needed) {
        return needed;
    }
    std::copy(roots.begin(), roots.end(), buffer);
    buffer[roots.size()] = Char{};
    return static_cast<DWORD>(roots.size());
}

}  // namespace

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}

FILE* OpenFile(const char* path, const char* mode) {
    FILE* file = std::fopen(Host(path).c_str(), mode);
    if (!file) {
        Fail();
        return nullptr;
    }
    // A folder is not a file on Windows: opening one fails there.
    struct stat info {};
    // fopen on the host can open a folder for reading, so the descriptor's type is checked
    // afterwards.
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        t_lastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    return file;
}

std::optional<std::uint64_t> GetFileSize(const char* path) {
    struct stat info {};
    if (::stat(Host(path).c_str(), &info) != 0) {
        Fail();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::string> ReadOwnFile(const char* path, std::size_t limit) {
    // O_NOFOLLOW refuses a link at the final name. O_NONBLOCK keeps the open from blocking on a
    // FIFO before the regular-file check rejects it.
    int descriptor = ::open(Host(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        Fail();
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes;
    bool read = false;
    if (::fstat(descriptor, &info) != 0) {
        Fail();
    } else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        t_lastError = ERROR_ACCESS_DENIED;
    } else if (!(read = ReadUpTo(descriptor, bytes, limit))) {
        Fail();
    }
    ::close(descriptor);
    return read ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

BOOL WriteFileWhole(const char* path, std::string_view bytes) {
    std::string target = Host(path);
    // mkostemp replaces the six X's, giving a sibling in the same folder, so the rename below
    // stays on one file system. Readers see either the old or the new content whole.
    std::string written = target + ".XXXXXX";
    int descriptor = ::mkostemp(written.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return Fail();
    }
    bool complete = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // The descriptor is closed even when writing failed, which is why close comes before
    // `complete`.
    complete = ::close(descriptor) == 0 && complete;
    if (!complete || ::rename(written.c_str(), target.c_str()) != 0) {
        // errno is saved across unlink so Fail reports the original error.
        int error = errno;
        ::unlink(written.c_str());
        errno = error;
        return Fail();
    }
    return TRUE;
}

BOOL MoveFileExA(const char* existing, const char* target, DWORD flags) {
    std::string from = Host(existing);
    std::string to = Host(target);
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        return ::rename(from.c_str(), to.c_str()) == 0 ? TRUE : Fail();
    }
    // Without replacement the target must not exist: link it first, then drop the old name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return TRUE;
    }
    if (errno == EEXIST) {
        t_lastError = ERROR_ALREADY_EXISTS;
        return FALSE;
    }
    // When link fails for another reason (for example a folder), lstat checks the target, seeing a
    // dangling link too, before falling back to rename.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        t_lastError = ERROR_ALREADY_EXISTS;
        return FALSE;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? TRUE : Fail();
}

BOOL DeleteFileA(const char* path) {
    return ::unlink(Host(path).c_str()) == 0 ? TRUE : Fail();
}

// The security attributes are ignored; the host's umask trims mode 0777.
BOOL CreateDirectoryA(const char* path, void*) {
    return ::mkdir(Host(path).c_str(), 0777) == 0 ? TRUE : Fail();
}

int _access(const char* path, int mode) {
    // Mode 0 tests existence only, 2 write, 4 read and 6 both.
    int hostMode = F_OK;
    if (mode & 2) {
        hostMode |= W_OK;
    }
    if (mode & 4) {
        hostMode |= R_OK;
    }
    if (::access(Host(path).c_str(), hostMode) != 0) {
        Fail();
        return -1;
    }
    return 0;
}

int _mkdir(const char* path) {
    if (::mkdir(Host(path).c_str(), 0777) != 0) {
        Fail();
        return -1;
    }
    return 0;
}

DWORD GetFileAttributesA(const char* path) {
    return HostFileAttributes(Host(path));
}

BOOL SetFileAttributesA(const char* path, DWORD attributes) {
    return SetHostFileAttributes(Host(path), attributes);
}

DWORD GetFileAttributesW(const wchar_t* path) {
    return HostFileAttributes(HostW(path));
}

BOOL SetFileAttributesW(const wchar_t* path, DWORD attributes) {
    return SetHostFileAttributes(HostW(path), attributes);
}

DWORD GetLogicalDriveStringsA(DWORD bufferLength, char* buffer) {
    return CopyDriveRoots(DriveRoots(), bufferLength, buffer);
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, wchar_t* buffer) {
    std::string roots = DriveRoots();
    // Drive roots are plain letters, so widening each char keeps them unchanged.
    return CopyDriveRoots(std::wstring(roots.begin(), roots.end()), bufferLength, buffer);
}

std::string HostPath(const char* path) {
    return Host(path);
}

}  // namespace plat
