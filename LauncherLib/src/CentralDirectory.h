// The central directory of an install archive: where every entry's local header is, and the
// CRC and sizes the directory records for it. The directory is what unzip and bsdtar go by: it
// gives the sizes of entries whose local header leaves them to a data descriptor (with or
// without the descriptor's optional signature), and it finds every local header wherever it
// is, after padding between entries or after a stub before the archive.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace LauncherLib {

struct DirectoryEntry {
    std::uint64_t localHeaderAt = 0;  // in the file, bytes before the archive counted
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
};

// One entry per header of the central directory, in directory order. Throws
// Poco::Zip::ZipException when the file has no end record or the directory it names is not
// there whole.
std::vector<DirectoryEntry> ReadCentralDirectory(std::istream& archive);

}  // namespace LauncherLib
