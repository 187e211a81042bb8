// Wine, which runs the Windows programs: finding it, running its commands within a time limit,
// and making the drive map's prefix a Wine prefix.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat::wine {

// The wine program: $WINE when set (a path, or a name looked up on PATH), as winetricks takes
// it, else `wine` on PATH; nothing when it is not there.
std::optional<std::string> Program();

// The environment Windows programs run in: ours with WINEPREFIX naming the drive map's prefix,
// then `changes` applied (see EnvironmentWith).
std::vector<std::string> Environment(const std::vector<std::string>& changes = {});

// True once the prefix holds Wine's registry.
bool IsWinePrefix(const std::filesystem::path& prefix);

// Waits until the drive map's prefix is a Wine prefix, starting to make it one when nobody has;
// false when Wine is not there, or when the prefix is not ready after `limit`.
bool WaitForPrefix(std::chrono::milliseconds limit);

// Runs `wine <arguments>` in the prefix, its output discarded: the exit status, or nothing when
// Wine is not there, could not start or did not end within `limit`.
std::optional<int> Run(const std::vector<std::string>& arguments, std::chrono::milliseconds limit);

}  // namespace plat::wine
