// The user's own temporary folder, as %TEMP% is on Windows: $TMPDIR when it is set, else the
// folder "vael-downloader/temp" below the user's cache folder, made with mode 0700 and used only
// while it is a real folder of the user's own that no one else may enter.
#pragma once

#include <filesystem>
#include <optional>

namespace plat::kernel {

// Nothing when the folder is not the user's own: a link, a file, or another user's folder.
std::optional<std::filesystem::path> UserTempFolder();

}  // namespace plat::kernel
