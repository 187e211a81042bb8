// Whose fault a failed entry was. The order is that of precedence: one failure outside the
// archive makes the whole unpacking's failure one outside the archive.
#pragma once

#include <cerrno>

namespace LauncherLib {

enum class UnpackFailure { ArchiveDamaged, Destination, DiskFull };

// The failure of a file system call that failed with `error` (an errno value).
inline UnpackFailure FailureOfError(int error) {
    return error == ENOSPC || error == EDQUOT ? UnpackFailure::DiskFull
                                              : UnpackFailure::Destination;
}

}  // namespace LauncherLib
