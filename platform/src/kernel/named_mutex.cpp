#include "plat/named_mutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kernel/kernel_objects.h"
#include "kernel/user_temp_folder.h"
#include "plat/files.h"

namespace plat {
namespace {

// The open lock file; closing its last handle gives up a lock taken through it.
class MutexLockFile : public kernel::KernelObject {
public:
    explicit MutexLockFile(int descriptor) : m_descriptor(descriptor) {}
    ~MutexLockFile() override { ::close(m_descriptor); }

private:
    int m_descriptor;
};

std::optional<std::filesystem::path> LockFileOf(const char* name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::filesystem::path> folder =
        runtime && *runtime ? std::filesystem::path(runtime) : kernel::UserTempFolder();
    if (!folder) {
        return std::nullopt;
    }
    std::string file = name ? name : "";
    for (char& c : file) {
        if (c == '/') {
            c = '_';
        }
    }
    return *folder / (file + ".lock");
}

// The lock file, opened (and made when `create`); -1 when it cannot be.
int OpenLockFile(const char* name, bool create) {
    std::optional<std::filesystem::path> file = LockFileOf(name);
    if (!file) {
        return -1;
    }
    if (create) {
        std::error_code ignored;
        std::filesystem::create_directories(file->parent_path(), ignored);
    }
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    return ::open(file->c_str(), flags, 0600);
}

// The whole file, write-locked. The lock belongs to the open file description, as flock's does,
// so it goes with the process that holds it; unlike flock's, it can be looked at without being
// taken.
struct flock WholeFileLock() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

HANDLE OpenMutexA(DWORD, BOOL, const char* name) {
    int descriptor = OpenLockFile(name, false);
    struct flock lock = WholeFileLock();
    if (descriptor >= 0 && ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) {
        return kernel::OpenHandle(std::make_shared<MutexLockFile>(descriptor));
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HANDLE CreateMutexA(void*, BOOL, const char* name) {
    int descriptor = OpenLockFile(name, true);
    if (descriptor < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct flock lock = WholeFileLock();
    bool held = ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
    HANDLE handle = kernel::OpenHandle(std::make_shared<MutexLockFile>(descriptor));
    SetLastError(held ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}

}  // namespace plat
