// The walk over an install archive's entries in the order of their local headers, as
// Poco::Zip::ZipArchive walks them, without its faults: ZipArchive keeps the entries in maps
// keyed by name and stops on an assertion when a name occurs twice, POCO's header parse reads
// the values of a ZIP64 extra field without looking where the field ends, and its walk
// follows the local records one after the other, so it loses its way at padding between
// entries and at a data descriptor without its optional signature. Here the central directory
// says where each local header is and gives the sizes a data descriptor would, and every
// local header is checked before POCO parses it.
#pragma once

#include <Poco/Zip/ParseCallback.h>

#include <istream>
#include <vector>

#include "CentralDirectory.h"

namespace LauncherLib {

// Hands every local header that `directory` (read from `archive`) names to `entries`, once,
// in file order, with the stream at the entry's data. An entry whose local header leaves its
// CRC and sizes to a data descriptor is handed over with those of the directory, as if its
// header held them. Throws Poco::Zip::ZipException where the directory names no local header
// and at a local header that POCO could not parse safely.
void WalkArchive(std::istream& archive, const std::vector<DirectoryEntry>& directory,
                 Poco::Zip::ParseCallback& entries);

}  // namespace LauncherLib
