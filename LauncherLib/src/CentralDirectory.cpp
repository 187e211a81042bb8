#include "CentralDirectory.h"

#include <Poco/Zip/ZipException.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace LauncherLib {
namespace {

constexpr char kEndSignature[] = "PK\x05\x06";
constexpr char kLocatorSignature[] = "PK\x06\x07";
constexpr char kZip64EndSignature[] = "PK\x06\x06";
constexpr char kHeaderSignature[] = "PK\x01\x02";
constexpr std::size_t kSignatureSize = 4;

// The end record: signature, two disk numbers, two entry counts, the directory's size and
// offset, and the length of the comment after it.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEndDirectorySize = 12;
constexpr std::size_t kEndDirectoryOffset = 16;
constexpr std::size_t kEndSearch = kEndSize + 0xFFFF;  // the record and the longest comment

// The ZIP64 locator right before the end record names where the ZIP64 end record is; that
// record is read up to its extensible data, which holds nothing the walk needs.
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kLocatorZip64End = 8;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64EndDirectorySize = 40;
constexpr std::size_t kZip64EndDirectoryOffset = 48;

// A directory header up to its name, extra field and comment.
constexpr std::size_t kHeaderSize = 46;
constexpr std::size_t kHeaderCrc = 16;
constexpr std::size_t kHeaderCompressedSize = 20;
constexpr std::size_t kHeaderUncompressedSize = 24;
constexpr std::size_t kHeaderNameLength = 28;
constexpr std::size_t kHeaderExtraLength = 30;
constexpr std::size_t kHeaderCommentLength = 32;
constexpr std::size_t kHeaderLocalOffset = 42;

// A 32-bit value of this marks a value kept in the ZIP64 extra field.
constexpr std::uint32_t kInZip64Field = 0xFFFFFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

std::uint64_t GetLittleEndian(const char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(at[i]);
    }
    return value;
}

std::uint16_t Get16(const char* at) {
    return static_cast<std::uint16_t>(GetLittleEndian(at, 2));
}

std::uint32_t Get32(const char* at) {
    return static_cast<std::uint32_t>(GetLittleEndian(at, 4));
}

std::uint64_t Get64(const char* at) {
    return GetLittleEndian(at, 8);
}

bool StartsWith(const std::string& bytes, const char* signature) {
    return bytes.size() >= kSignatureSize &&
           std::memcmp(bytes.data(), signature, kSignatureSize) == 0;
}

Poco::Zip::ZipException Damaged(const std::string& what) {
    return Poco::Zip::ZipException("The archive is damaged or no ZIP archive: " + what);
}

// Up to `size` bytes from `at` on; fewer where the file ends.
std::string ReadAt(std::istream& archive, std::uint64_t at, std::size_t size) {
    archive.clear();
    archive.seekg(static_cast<std::streamoff>(at));
    std::string bytes(size, '\0');
    archive.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, archive.gcount())));
    return bytes;
}

// Where the directory is, as the end records give it.
struct DirectoryPlace {
    std::uint64_t recordedOffset = 0;
    std::uint64_t size = 0;
    std::uint64_t followingRecordAt = 0;  // the record right after the directory
};

// The ZIP64 end record is where the locator says, or right before the locator when bytes
// before the archive moved it.
std::uint64_t FindZip64End(std::istream& archive, std::uint64_t recorded, std::uint64_t locatorAt) {
    for (std::uint64_t at :
         {recorded, locatorAt - std::min<std::uint64_t>(locatorAt, kZip64EndSize)}) {
        if (at + kZip64EndSize <= locatorAt &&
            StartsWith(ReadAt(archive, at, kSignatureSize), kZip64EndSignature)) {
            return at;
        }
    }
    throw Damaged("the ZIP64 end record is missing");
}

DirectoryPlace LocateDirectory(std::istream& archive) {
    archive.clear();
    archive.seekg(0, std::ios::end);
    auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(0, archive.tellg()));
    if (fileSize < kEndSize) {
        throw Damaged("the file is too short");
    }
    std::uint64_t tailAt = fileSize - std::min<std::uint64_t>(fileSize, kEndSearch);
    std::string tail = ReadAt(archive, tailAt, static_cast<std::size_t>(fileSize - tailAt));
    std::size_t endInTail = tail.size() < kEndSize
                                ? std::string::npos
                                : tail.rfind(kEndSignature, tail.size() - kEndSize);
    if (endInTail == std::string::npos) {
        throw Damaged("no end of central directory record");
    }
    const char* end = tail.data() + endInTail;
    std::uint64_t endAt = tailAt + endInTail;
    DirectoryPlace place{Get32(end + kEndDirectoryOffset), Get32(end + kEndDirectorySize), endAt};
    if (endAt < kLocatorSize) {
        return place;
    }
    std::uint64_t locatorAt = endAt - kLocatorSize;
    std::string locator = ReadAt(archive, locatorAt, kLocatorSize);
    if (locator.size() < kLocatorSize || !StartsWith(locator, kLocatorSignature)) {
        return place;
    }
    std::uint64_t zip64EndAt =
        FindZip64End(archive, Get64(locator.data() + kLocatorZip64End), locatorAt);
    std::string zip64End = ReadAt(archive, zip64EndAt, kZip64EndSize);
    return {Get64(zip64End.data() + kZip64EndDirectoryOffset),
            Get64(zip64End.data() + kZip64EndDirectorySize), zip64EndAt};
}

// The directory starts where the end record says, unless bytes before the archive (a stub
// added without mending the offsets) moved it: then it ends right before the record after it.
std::uint64_t DirectoryStart(std::istream& archive, const DirectoryPlace& place) {
    if (place.size > place.followingRecordAt) {
        throw Damaged("the central directory is larger than the file");
    }
    std::uint64_t beforeFollowing = place.followingRecordAt - place.size;
    bool recordedHoldsIt =
        place.recordedOffset <= beforeFollowing &&
        StartsWith(ReadAt(archive, place.recordedOffset, kSignatureSize), kHeaderSignature);
    return recordedHoldsIt || place.size == 0 ? place.recordedOffset : beforeFollowing;
}

// Takes the values that the header marks as kept in its ZIP64 extra field from that field.
void ReadZip64Values(const std::string& extra, DirectoryEntry& entry) {
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        std::size_t id = Get16(extra.data() + at);
        std::size_t dataEnd = std::min(extra.size(), at + 4 + Get16(extra.data() + at + 2));
        if (id != kZip64ExtraId) {
            at = dataEnd;
            continue;
        }
        std::size_t value = at + 4;
        for (std::uint64_t* field :
             {&entry.uncompressedSize, &entry.compressedSize, &entry.localHeaderAt}) {
            if (*field == kInZip64Field && value + 8 <= dataEnd) {
                *field = Get64(extra.data() + value);
                value += 8;
            }
        }
        return;
    }
}

// Reads the header at the stream's position; `shift` is what bytes before the archive add to
// its recorded offsets.
DirectoryEntry ReadHeader(std::istream& archive, std::uint64_t headerAt, std::int64_t shift,
                          std::uint64_t* headerSize) {
    char fixed[kHeaderSize];
    archive.read(fixed, kHeaderSize);
    if (!archive || std::memcmp(fixed, kHeaderSignature, kSignatureSize) != 0) {
        throw Damaged("no central directory header at byte " + std::to_string(headerAt));
    }
    std::size_t nameLength = Get16(fixed + kHeaderNameLength);
    std::string extra(Get16(fixed + kHeaderExtraLength), '\0');
    std::size_t commentLength = Get16(fixed + kHeaderCommentLength);
    archive.ignore(static_cast<std::streamsize>(nameLength));
    archive.read(extra.data(), static_cast<std::streamsize>(extra.size()));
    archive.ignore(static_cast<std::streamsize>(commentLength));
    if (!archive) {
        throw Damaged("the central directory header at byte " + std::to_string(headerAt) +
                      " is cut off");
    }
    *headerSize = kHeaderSize + nameLength + extra.size() + commentLength;

    DirectoryEntry entry;
    entry.crc = Get32(fixed + kHeaderCrc);
    entry.compressedSize = Get32(fixed + kHeaderCompressedSize);
    entry.uncompressedSize = Get32(fixed + kHeaderUncompressedSize);
    entry.localHeaderAt = Get32(fixed + kHeaderLocalOffset);
    ReadZip64Values(extra, entry);
    entry.localHeaderAt += static_cast<std::uint64_t>(shift);
    return entry;
}

}  // namespace

std::vector<DirectoryEntry> ReadCentralDirectory(std::istream& archive) {
    DirectoryPlace place = LocateDirectory(archive);
    std::uint64_t start = DirectoryStart(archive, place);
    auto shift = static_cast<std::int64_t>(start - place.recordedOffset);
    std::vector<DirectoryEntry> entries;
    archive.clear();
    archive.seekg(static_cast<std::streamoff>(start));
    for (std::uint64_t read = 0; read < place.size;) {
        std::uint64_t headerSize = 0;
        entries.push_back(ReadHeader(archive, start + read, shift, &headerSize));
        read += headerSize;
    }
    return entries;
}

}  // namespace LauncherLib
