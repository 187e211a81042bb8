#include "ArchiveWalk.h"

#include <Poco/Zip/ZipCommon.h>
#include <Poco/Zip/ZipException.h>
#include <Poco/Zip/ZipLocalFileHeader.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace LauncherLib {
namespace {

using Poco::Zip::ZipCommon;

constexpr std::size_t kSignatureSize = ZipCommon::HEADER_SIZE;

// The local header after its signature: version needed (version, host system), flags, method,
// time, date, CRC, compressed size, uncompressed size, name length, extra field length.
constexpr std::size_t kLocalFixedSize = 26;
constexpr std::size_t kLocalVersion = 0;
constexpr std::size_t kLocalHostSystem = 1;
constexpr std::size_t kLocalMethod = 4;
constexpr std::size_t kLocalCompressedSize = 14;
constexpr std::size_t kLocalUncompressedSize = 18;
constexpr std::size_t kLocalNameLength = 22;
constexpr std::size_t kLocalExtraLength = 24;
// POCO parses ZIP versions up to 4.x.
constexpr unsigned kHighestMajorVersion = 4;

std::uint16_t Get16(const char* at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) |
                                      static_cast<unsigned char>(at[1]) << 8);
}

std::uint32_t Get32(const char* at) {
    return Get16(at) | static_cast<std::uint32_t>(Get16(at + 2)) << 16;
}

// POCO reads a ZIP64 record's 8-byte values (the uncompressed, then the compressed size, each
// only where the header holds 0xFFFFFFFF for it and the record declares room for it), then goes
// on after the values it read or after the whole record, depending on its version. Every
// record reachable either way must keep those reads inside the field.
bool Zip64ValuesFit(const std::string& extra, std::size_t valuesInField) {
    std::vector<bool> visited(extra.size());
    std::vector<std::size_t> pending{0};
    while (!pending.empty()) {
        std::size_t at = pending.back();
        pending.pop_back();
        if (at + 4 > extra.size() || visited[at]) {
            continue;
        }
        visited[at] = true;
        std::size_t id = Get16(extra.data() + at);
        std::size_t size = Get16(extra.data() + at + 2);
        std::size_t data = at + 4;
        if (id == ZipCommon::ZIP64_EXTRA_ID) {
            std::size_t read = 8 * std::min(valuesInField, size / 8);
            if (data + read > extra.size()) {
                return false;
            }
            pending.push_back(data + read);
        }
        pending.push_back(data + size);
    }
    return true;
}

Poco::Zip::ZipException DamagedHeader(const std::string& what, std::streamoff at) {
    return Poco::Zip::ZipException(what + " in the local header at byte " + std::to_string(at));
}

// Gives the bytes just read back to the stream: from its buffer while they are still there
// (no new read of the file for every entry), else by seeking back to `start`.
void Unread(std::istream& archive, const std::string& bytes, std::streampos start) {
    std::streambuf* buffer = archive.rdbuf();
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        if (buffer->sputbackc(*byte) == std::char_traits<char>::eof()) {
            archive.seekg(start);
            return;
        }
    }
}

// Reads the local header that follows the signature just read, leaves the stream where it was,
// and throws for what POCO's parse would read outside of or stop on with an assertion.
void CheckLocalHeader(std::istream& archive) {
    std::streampos start = archive.tellg();
    std::streamoff headerAt = static_cast<std::streamoff>(start) - kSignatureSize;
    std::string header(kLocalFixedSize, '\0');
    archive.read(header.data(), kLocalFixedSize);
    if (archive) {
        std::size_t variable =
            Get16(header.data() + kLocalNameLength) + Get16(header.data() + kLocalExtraLength);
        header.resize(kLocalFixedSize + variable);
        archive.read(header.data() + kLocalFixedSize, static_cast<std::streamsize>(variable));
    }
    if (!archive) {
        throw DamagedHeader("The archive ends", headerAt);
    }
    Unread(archive, header, start);

    const char* fixed = header.data();
    std::string extra = header.substr(kLocalFixedSize + Get16(fixed + kLocalNameLength));
    auto version = static_cast<unsigned char>(fixed[kLocalVersion]);
    auto hostSystem = static_cast<unsigned char>(fixed[kLocalHostSystem]);
    if (version / 10 > kHighestMajorVersion || hostSystem >= ZipCommon::HS_UNUSED) {
        throw DamagedHeader("Unsupported ZIP version " + std::to_string(version / 10) + "." +
                                std::to_string(version % 10) + " of host system " +
                                std::to_string(hostSystem),
                            headerAt);
    }
    std::uint16_t method = Get16(fixed + kLocalMethod);
    if (method >= ZipCommon::CM_UNUSED) {
        throw DamagedHeader("Unsupported compression method (" + std::to_string(method) + ")",
                            headerAt);
    }
    std::size_t zip64Values =
        (Get32(fixed + kLocalUncompressedSize) == ZipCommon::ZIP64_MAGIC ? 1 : 0) +
        (Get32(fixed + kLocalCompressedSize) == ZipCommon::ZIP64_MAGIC ? 1 : 0);
    if (!Zip64ValuesFit(extra, zip64Values)) {
        throw DamagedHeader("A ZIP64 extra field shorter than its values", headerAt);
    }
}

// Hands an entry on with the directory's CRC and sizes where its local header leaves them to a
// data descriptor. The walk goes to the next local header by itself, so POCO is told that the
// entry was handled whatever came of it (POCO then reads a data descriptor, or what stands in
// its place, from wherever the stream is).
class SizedByDirectory : public Poco::Zip::ParseCallback {
public:
    SizedByDirectory(Poco::Zip::ParseCallback& entries, const DirectoryEntry& listed)
        : entries(entries), listed(listed) {}

    bool handleZipEntry(std::istream& zipStream,
                        const Poco::Zip::ZipLocalFileHeader& header) override {
        if (!header.searchCRCAndSizesAfterData()) {
            entries.handleZipEntry(zipStream, header);
            return true;
        }
        Poco::Zip::ZipLocalFileHeader sized(header);
        sized.setSearchCRCAndSizesAfterData(false);
        sized.setCRC(listed.crc);
        sized.setCompressedSize(listed.compressedSize);
        sized.setUncompressedSize(listed.uncompressedSize);
        entries.handleZipEntry(zipStream, sized);
        return true;
    }

private:
    Poco::Zip::ParseCallback& entries;
    const DirectoryEntry& listed;
};

std::vector<const DirectoryEntry*> InFileOrder(const std::vector<DirectoryEntry>& directory) {
    std::vector<const DirectoryEntry*> ordered;
    ordered.reserve(directory.size());
    for (const DirectoryEntry& entry : directory) {
        ordered.push_back(&entry);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->localHeaderAt < b->localHeaderAt;
    });
    return ordered;
}

}  // namespace

void WalkArchive(std::istream& archive, const std::vector<DirectoryEntry>& directory,
                 Poco::Zip::ParseCallback& entries) {
    const DirectoryEntry* previous = nullptr;
    for (const DirectoryEntry* listed : InFileOrder(directory)) {
        // A local header that the directory lists twice is one entry.
        if (previous && previous->localHeaderAt == listed->localHeaderAt) {
            continue;
        }
        previous = listed;
        archive.clear();
        archive.seekg(static_cast<std::streamoff>(listed->localHeaderAt));
        char signature[kSignatureSize] = {};
        archive.read(signature, kSignatureSize);
        if (!archive ||
            std::memcmp(signature, Poco::Zip::ZipLocalFileHeader::HEADER, kSignatureSize) != 0) {
            throw Poco::Zip::ZipException("No local header at byte " +
                                          std::to_string(listed->localHeaderAt));
        }
        CheckLocalHeader(archive);
        SizedByDirectory sized(entries, *listed);
        Poco::Zip::ZipLocalFileHeader entry(archive, true, sized);
    }
}

}  // namespace LauncherLib
