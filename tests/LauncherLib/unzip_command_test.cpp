/*
 * Tests CUnZipCommand end to end, on archives written by the ZipWriter helpers and by real
 * archivers. Each archive is unpacked through Unpack into a temporary folder, and the test checks
 * success and the "Error", "unzipTotalCount", "unzipCount" and kUnzipFailureKey entries of the
 * result map. It also checks the files and folders left on disk. The table in ArchiveCases covers
 * layouts, name encodings, damaged entries and names that leave the destination. The single tests
 * cover read-only targets, telling destination faults from archive damage, broken or prefixed
 * archives, headers the ZIP library cannot parse, counts read during the run, cancellation, and
 * archives from external tools.
 */
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "LauncherLib/CommandParams.h"
#include "LauncherLib/UnZipCommand.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "plat/drive_map.h"

using namespace LauncherLib;
using vael::test::ReadFile;
using vael::test::TempDir;
using vael::test::WriteFile;
using vael::test::WriteZip;
using vael::test::ZipEntry;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool success = false;
    // Each Outcome starts with its own new map, so every unpack writes into a fresh result.
    ResultMapPtr result = std::make_shared<ResultMap>();
};

// Runs the command on the archive at `archive` with the destination `dest` (host paths,
// handed to the command as the Windows paths the launcher would use).
Outcome Unpack(const fs::path& archive, const fs::path& dest) {
    // destdir gets a trailing backslash, as the launcher passes it; two tests below pass it
    // without one.
    std::string params = MapToJson({{"zipfile", plat::WindowsPathFromHost(archive)},
                                    {"destdir", plat::WindowsPathFromHost(dest) + "\\"}});
    CUnZipCommand command("UnzipCommand-1", params);
    Outcome outcome;
    command.Execute(outcome.result);
    outcome.success = command.IsSuccess();
    return outcome;
}

// Fills the string from a linear congruential sequence with a fixed seed, so the data is the same
// on every run and deflate barely shrinks it.
std::string Incompressible(std::size_t size) {
    std::string data(size, '\0');
    unsigned state = 12345;
    for (char& c : data) {
        state = state * 1103515245 + 12345;
        // Shifting by 16 drops the low bits, which repeat with short periods in this kind of
        // sequence.
        c = static_cast<char>(state >> 16);
    }
    return data;
}

struct ArchiveCase {
    const char* label;
    std::vector<ZipEntry> entries;
    bool success;
    std::map<std::string, std::string> files;  // relative UTF-8 path -> content
    std::vector<std::string> folders;
    std::vector<std::string> absent;  // relative paths that must not exist
    const char* errorMentions = "";   // a part of "Error" when the command fails
};

// Failure messages print only the case label.
void PrintTo(const ArchiveCase& c, std::ostream* os) {
    *os << c.label;
}

// Shared by several cases; its 200000 bytes stay about as large after deflate.
const std::string kBlob = Incompressible(200000);

// An Info-ZIP Unicode Path extra field (0x7075) naming the entry `utf8`; it belongs to the raw
// name `raw` when its CRC-32 is that name's.
std::string UnicodePathField(const std::string& raw, const std::string& utf8, bool matching) {
    // The CRC-32 of the raw name ties the field to that name; flipping the lowest bit makes a
    // field that no longer matches.
    auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size())));
    if (!matching) {
        crc ^= 1;
    }
    // Layout: id 0x7075 stored low byte first, a 2-byte size, version 1, the 4-byte CRC low byte
    // first, then the UTF-8 name.
    std::string field = {'\x75', '\x70'};
    // The size counts the version byte, the CRC and the name: for "File 2 - ö.txt" (15 bytes in
    // UTF-8) it is 20.
    auto size = static_cast<std::uint16_t>(5 + utf8.size());
    field += static_cast<char>(size & 0xFF);
    field += static_cast<char>(size >> 8);
    field += '\x01';
    for (int shift = 0; shift < 32; shift += 8) {
        field += static_cast<char>((crc >> shift) & 0xFF);
    }
    return field + utf8;
}

// Each case lists the entries to write, the expected success, file contents by relative UTF-8
// path, folders that must exist, paths that must not exist, and a piece of the expected "Error".
// Both counts always equal the number of entries, failed and folder entries included.
std::vector<ArchiveCase> ArchiveCases() {
    // In the failing cases one bad entry fails the command but the entries after it are still
    // unpacked. A repeated name keeps the later data, and a Unicode Path field is used only when
    // its CRC matches the raw name. The escaping case requires that no "inner" folder is made and
    // that "C:evil7.txt" is not written as a plain file.
    return {
        {"folders, files, stored and deflated",
         {{.name = "data/"},
          {.name = "data/empty/"},
          {.name = "data/a.txt", .data = "alpha"},
          {.name = "data/sub/b.bin", .data = kBlob, .deflate = true},
          {.name = "top.txt", .data = std::string(100000, 'x'), .deflate = true}},
         true,
         {{"data/a.txt", "alpha"},
          {"data/sub/b.bin", kBlob},
          {"top.txt", std::string(100000, 'x')}},
         {"data/empty"}},
        {"deflated folder entry, then a file",
         {{.name = "dir/", .deflate = true}, {.name = "dir/after.txt", .data = "found"}},
         true,
         {{"dir/after.txt", "found"}},
         {"dir"}},
        {"entries with data descriptors",
         {{.name = "d1.txt", .data = "first", .deflate = true, .dataDescriptor = true},
          {.name = "d2.bin", .data = kBlob, .deflate = true, .dataDescriptor = true}},
         true,
         {{"d1.txt", "first"}, {"d2.bin", kBlob}}},
        {"data descriptors without their optional signature",
         {{.name = "stored.txt",
           .data = "kept as is",
           .dataDescriptor = true,
           .unsignedDescriptor = true},
          {.name = "deflated.bin",
           .data = kBlob,
           .deflate = true,
           .dataDescriptor = true,
           .unsignedDescriptor = true},
          {.name = "signed.txt", .data = "next", .deflate = true, .dataDescriptor = true},
          {.name = "plain.txt", .data = "last"}},
         true,
         {{"stored.txt", "kept as is"},
          {"deflated.bin", kBlob},
          {"signed.txt", "next"},
          {"plain.txt", "last"}}},
        {"padding before and between entries",
         {{.name = "first.txt", .data = "one", .paddingBefore = 3},
          {.name = "dir/", .paddingBefore = 1},
          {.name = "dir/second.bin", .data = kBlob, .deflate = true, .paddingBefore = 2},
          {.name = "third.txt",
           .data = "three",
           .deflate = true,
           .dataDescriptor = true,
           .unsignedDescriptor = true,
           .paddingBefore = 4},
          {.name = "fourth.txt", .data = "four", .paddingBefore = 4093}},
         true,
         {{"first.txt", "one"},
          {"dir/second.bin", kBlob},
          {"third.txt", "three"},
          {"fourth.txt", "four"}},
         {"dir"}},
        {"GBK names",
         {{.name = "\xD6\xD0\xCE\xC4/", .deflate = false},
          {.name = "\xD6\xD0\xCE\xC4/\xD3\xCE\xCF\xB7.txt", .data = "game"}},
         true,
         {{"中文/游戏.txt", "game"}}},
        {"names flagged as UTF-8 and Unicode Path fields",
         {{.name = "表だよ/", .flags = 0x800},
          {.name = "表だよ/一覧表.txt", .data = "list", .flags = 0x800},
          {.name = "File 2 - \x94.txt",
           .data = "umlaut",
           .extra = UnicodePathField("File 2 - \x94.txt", "File 2 - ö.txt", true)},
          {.name = "\xD6\xD0.txt",
           .data = "stale",
           .extra = UnicodePathField("\xD6\xD0.txt", "other.txt", false)},
          {.name = "\xD3\xCE.txt", .data = "not UTF-8 after all", .flags = 0x800}},
         true,
         {{"表だよ/一覧表.txt", "list"},
          {"File 2 - ö.txt", "umlaut"},
          {"中.txt", "stale"},
          {"游.txt", "not UTF-8 after all"}},
         {"表だよ"},
         {"other.txt"}},
        {"a name that occurs twice unpacks in archive order",
         {{.name = "twice.txt", .data = "older"},
          {.name = "twice.txt", .data = "newer", .deflate = true},
          {.name = "after.txt", .data = "found"}},
         true,
         {{"twice.txt", "newer"}, {"after.txt", "found"}}},
        {"CRC mismatch deletes the file and fails; later entries still unpack",
         {{.name = "bad.txt", .data = "corrupted", .deflate = true, .corruptCrc = true},
          {.name = "good.txt", .data = "fine"}},
         false,
         {{"good.txt", "fine"}},
         {},
         {"bad.txt"},
         "bad.txt"},
        {"CRC mismatch recorded in a data descriptor",
         {{.name = "bad.bin",
           .data = kBlob,
           .deflate = true,
           .dataDescriptor = true,
           .corruptCrc = true},
          {.name = "good.txt", .data = "fine"}},
         false,
         {{"good.txt", "fine"}},
         {},
         {"bad.bin"},
         "bad.bin: CRC mismatch"},
        {"damaged compressed data",
         {{.name = "bad.bin", .data = kBlob, .deflate = true, .damagedData = true},
          {.name = "good.txt", .data = "fine"}},
         false,
         {{"good.txt", "fine"}},
         {},
         {"bad.bin"},
         "bad.bin: ZIP Exception: The entry's compressed data is damaged"},
        {"a small damaged entry does not hide the entries after it",
         {{.name = "bad.txt", .data = "a few bytes", .deflate = true, .damagedData = true},
          {.name = "one.txt", .data = "first good", .deflate = true},
          {.name = "two.txt", .data = "second good"}},
         false,
         {{"one.txt", "first good"}, {"two.txt", "second good"}},
         {},
         {"bad.txt"},
         "bad.txt: ZIP Exception: The entry's compressed data is damaged"},
        {"a small damaged entry with a data descriptor, then good ones",
         {{.name = "bad.txt",
           .data = "a few bytes",
           .deflate = true,
           .dataDescriptor = true,
           .damagedData = true},
          {.name = "one.txt", .data = "first good", .deflate = true},
          {.name = "two.txt", .data = "second good"}},
         false,
         {{"one.txt", "first good"}, {"two.txt", "second good"}},
         {},
         {"bad.txt"},
         "bad.txt"},
        {"an entry without a name fails and is skipped",
         {{.name = "", .data = "nameless"}, {.name = "good.txt", .data = "fine"}},
         false,
         {{"good.txt", "fine"}},
         {},
         {},
         "Illegal entry name"},
        {"size mismatch deletes the file and fails",
         {{.name = "short.txt", .data = "twelve bytes", .sizeError = 3},
          {.name = "good.txt", .data = "fine"}},
         false,
         {{"good.txt", "fine"}},
         {},
         {"short.txt"},
         "short.txt"},
        {"unsupported method fails and is skipped",
         {{.name = "deflate64.bin", .data = "xxxx", .method = 9},
          {.name = "good.txt", .data = "fine"}},
         false,
         {{"good.txt", "fine"}},
         {},
         {"deflate64.bin"},
         "Unsupported compression method (9)"},
        {"names that leave the destination are skipped and fail",
         {{.name = "../evil1.txt", .data = "x"},
          {.name = "inner/../../evil2.txt", .data = "x"},
          {.name = "..\\evil3.txt", .data = "x"},
          {.name = "inner\\..\\..\\evil4.txt", .data = "x"},
          {.name = "/evil5.txt", .data = "x"},
          {.name = "\\evil6.txt", .data = "x"},
          {.name = "C:evil7.txt", .data = "x"},
          {.name = "C:\\evil8.txt", .data = "x"},
          {.name = "../evildir/"},
          {.name = "safe.txt", .data = "kept"}},
         false,
         {{"safe.txt", "kept"}},
         {},
         {"inner", "C:evil7.txt"},
         "../evil1.txt: ZIP Exception: Illegal entry name"},
    };
}

class UnzipArchiveCases : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(UnzipArchiveCases, UnpacksAndCounts) {
    const ArchiveCase& c = GetParam();
    TempDir temp;
    // dest is two levels below temp, so the walk at the end can tell files that escaped into "out"
    // or into temp from files inside "out/game".
    fs::path dest = temp / "out" / "game";
    fs::create_directories(dest.parent_path());
    WriteZip(temp / "a.zip", c.entries);

    Outcome outcome = Unpack(temp / "a.zip", dest);

    // For example 5 for the first case and 10 for the escaping names.
    std::string count = std::to_string(c.entries.size());
    EXPECT_EQ(outcome.success, c.success) << outcome.result->Get("Error");
    EXPECT_EQ(outcome.result->Get("unzipTotalCount"), count);
    EXPECT_EQ(outcome.result->Get("unzipCount"), count);
    if (c.success) {
        EXPECT_EQ(outcome.result->Get("Error"), "");
    } else {
        EXPECT_NE(outcome.result->Get("Error").find(c.errorMentions), std::string::npos)
            << outcome.result->Get("Error");
        // Faults in the archive's content are marked kArchiveDamaged, in contrast to
        // kDestinationFailed and kDiskFull in the tests below.
        EXPECT_EQ(outcome.result->Get(kUnzipFailureKey), kArchiveDamaged);
    }
    for (const auto& [path, content] : c.files) {
        EXPECT_EQ(ReadFile(dest / fs::u8path(path)), content) << path;
    }
    for (const auto& folder : c.folders) {
        EXPECT_TRUE(fs::is_directory(dest / folder)) << folder;
    }
    for (const auto& path : c.absent) {
        EXPECT_FALSE(fs::exists(dest / path)) << path;
    }
    // Nothing lands next to or above the destination.
    for (const auto& item : fs::recursive_directory_iterator(temp.path())) {
        fs::path relative = fs::relative(item.path(), temp.path());
        bool inside = relative == "a.zip" || relative == "out" || relative == "out/game" ||
                      relative.string().starts_with("out/game/");
        EXPECT_TRUE(inside) << relative;
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, UnzipArchiveCases, ::testing::ValuesIn(ArchiveCases()));

TEST(UnzipCommand, ReplacesAReadOnlyTarget) {
    TempDir temp;
    fs::create_directories(temp / "out");
    WriteFile(temp / "out" / "cfg.txt", "old content");
    // Owner read only, so the file cannot simply be opened for writing; the command must still
    // leave the new content.
    fs::permissions(temp / "out" / "cfg.txt", fs::perms::owner_read);
    WriteZip(temp / "a.zip", {{.name = "cfg.txt", .data = "new"}});

    Outcome outcome = Unpack(temp / "a.zip", temp / "out");

    EXPECT_TRUE(outcome.success) << outcome.result->Get("Error");
    EXPECT_EQ(ReadFile(temp / "out" / "cfg.txt"), "new");
}

TEST(UnzipCommand, AnUnwritableDestinationFailsTheEntry) {
    TempDir temp;
    // "taken" is a folder that is not empty, so a file entry of that name can neither be written
    // nor replace it.
    fs::create_directories(temp / "out" / "taken" / "inside");
    WriteZip(temp / "a.zip",
             {{.name = "taken", .data = "file over a folder"}, {.name = "next.txt", .data = "n"}});

    Outcome outcome = Unpack(temp / "a.zip", temp / "out");

    EXPECT_FALSE(outcome.success);
    EXPECT_NE(outcome.result->Get("Error").find("taken"), std::string::npos);
    // A failure caused by what is already on disk is marked kDestinationFailed, not
    // kArchiveDamaged.
    EXPECT_EQ(outcome.result->Get(kUnzipFailureKey), kDestinationFailed);
    // The folder in the way and its content survive the failed entry.
    EXPECT_TRUE(fs::is_directory(temp / "out" / "taken" / "inside"));
    // The entry after the failed one is still unpacked.
    EXPECT_EQ(ReadFile(temp / "out" / "next.txt"), "n");
}

// A write that fails part-way (here: the file-size limit) removes the partial file and fails.
TEST(UnzipCommand, AWriteErrorRemovesThePartialFile) {
    TempDir temp;
    WriteZip(temp / "a.zip", {{.name = "big.bin", .data = kBlob, .deflate = true},
                              {.name = "small.txt", .data = "s"}});
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // 50000 bytes is below the 200000 of big.bin, so its write fails part-way, while the 1-byte
    // small.txt still fits.
    limited.rlim_cur = 50000;
    setrlimit(RLIMIT_FSIZE, &limited);

    Outcome outcome = Unpack(temp / "a.zip", temp / "out");

    // Restored right after the run, so the assertions and later tests write without the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(outcome.success);
    EXPECT_NE(outcome.result->Get("Error").find("big.bin: write error"), std::string::npos)
        << outcome.result->Get("Error");
    EXPECT_EQ(outcome.result->Get(kUnzipFailureKey), kDestinationFailed);
    EXPECT_FALSE(fs::exists(temp / "out" / "big.bin"));
    EXPECT_EQ(ReadFile(temp / "out" / "small.txt"), "s");
}

// Whose fault a failed unpacking was: folders that cannot be created and a full disk (a
// destination file that is /dev/full) are the destination's, even beside a damaged entry.
TEST(UnzipCommand, FailuresOfTheDestinationAreToldApart) {
    struct Case {
        const char* label;
        std::vector<ZipEntry> entries;
        const char* inTheWay;  // a file (or, with `full`, a link to /dev/full) at this path
        bool full;
        const char* failure;
        const char* errorMentions;
    };
    // Large enough that its write reaches /dev/full and fails.
    const ZipEntry big = {.name = "big.bin", .data = kBlob, .deflate = true};
    // A stored entry with a wrong CRC: a fault in the archive, placed before big in the last case.
    const ZipEntry broken = {.name = "bad.txt", .data = "x", .corruptCrc = true};
    // In the last case the archive damage and the full disk occur in one run: kUnzipFailureKey
    // takes kDiskFull, while "Error" still names bad.txt.
    const Case cases[] = {
        {"a file where a folder entry goes",
         {{.name = "saves/"}, {.name = "a.txt", .data = "a"}},
         "saves",
         false,
         kDestinationFailed,
         "saves/: cannot create the folder"},
        {"a file where the folder of a file entry goes",
         {{.name = "bin/Play.exe", .data = "MZ"}},
         "bin",
         false,
         kDestinationFailed,
         "bin/Play.exe: cannot create its folder"},
        {"a full disk", {big}, "big.bin", true, kDiskFull, "big.bin: write error: No space left"},
        {"a full disk after a damaged entry", {broken, big}, "big.bin", true, kDiskFull, "bad.txt"},
    };
    for (const Case& c : cases) {
        TempDir temp;
        fs::create_directories(temp / "out");
        if (c.full) {
            // An entry written through this link lands on /dev/full, where every write fails with
            // "No space left on device".
            fs::create_symlink("/dev/full", temp / "out" / c.inTheWay);
        } else {
            WriteFile(temp / "out" / c.inTheWay, "in the way");
        }
        WriteZip(temp / "a.zip", c.entries);

        Outcome outcome = Unpack(temp / "a.zip", temp / "out");

        EXPECT_FALSE(outcome.success) << c.label;
        EXPECT_EQ(outcome.result->Get(kUnzipFailureKey), c.failure) << c.label;
        EXPECT_NE(outcome.result->Get("Error").find(c.errorMentions), std::string::npos)
            << c.label << ": " << outcome.result->Get("Error");
    }
}

TEST(UnzipCommand, DamagedOrMissingArchivesFail) {
    TempDir temp;
    // BuildZip returns the archive bytes without writing a file.
    std::string whole = vael::test::BuildZip(
        {{.name = "a.bin", .data = kBlob, .deflate = true}, {.name = "b.txt", .data = "b"}});
    // Only the first half is kept, which cuts off the central directory and the end record.
    WriteFile(temp / "truncated.zip", whole.substr(0, whole.size() / 2));
    WriteFile(temp / "garbage.zip", "this is not an archive at all, just some text");
    WriteFile(temp / "empty.zip", "");

    // A truncated archive, text that is no ZIP at all, a file of zero bytes and a path that does
    // not exist.
    for (const char* name : {"truncated.zip", "garbage.zip", "empty.zip", "missing.zip"}) {
        Outcome outcome = Unpack(temp / name, temp / "out");
        EXPECT_FALSE(outcome.success) << name;
        EXPECT_NE(outcome.result->Get("Error"), "") << name;
    }
    // Nothing is unpacked from the truncated archive either.
    EXPECT_FALSE(fs::exists(temp / "out" / "a.bin"));
}

// A self-extracting stub before an archive whose offsets do not count it, as `cat stub a.zip`
// makes it.
TEST(UnzipCommand, AStubBeforeTheArchiveIsSteppedOver) {
    TempDir temp;
    // "MZ stub" plus 1000 bytes is 1007 bytes, so every offset stored in the archive is 1007 short
    // of where its record lies.
    std::string stub = "MZ stub" + std::string(1000, '\x90');
    WriteFile(temp / "a.zip", stub + vael::test::BuildZip({{.name = "a.txt", .data = "alpha"},
                                                           {.name = "b.bin",
                                                            .data = kBlob,
                                                            .deflate = true,
                                                            .dataDescriptor = true,
                                                            .unsignedDescriptor = true}}));

    Outcome outcome = Unpack(temp / "a.zip", temp / "out");

    EXPECT_TRUE(outcome.success) << outcome.result->Get("Error");
    EXPECT_EQ(ReadFile(temp / "out" / "a.txt"), "alpha");
    EXPECT_TRUE(ReadFile(temp / "out" / "b.bin") == kBlob);
}

// Local headers that the ZIP library would read past (a ZIP64 extra field whose values end
// beyond the field) or stop on with an assertion refuse the archive before anything is unpacked.
TEST(UnzipCommand, LocalHeadersTheZipLibraryCannotParseRefuseTheArchive) {
    // The ZIP64 field must then supply the real sizes, which each case makes it too short to hold.
    constexpr std::int64_t kToZip64Magic = 0xFFFFFFFFLL - 3;  // "abc" stored as 0xFFFFFFFF
    const std::string zip64Id = {'\x01', '\x00'};
    struct Case {
        const char* label;
        ZipEntry entry;
        const char* errorMentions;
    };
    // The error texts name the local header's offset, 0 here, because the bad entry is the first
    // one in the archive.
    const Case cases[] = {
        {"a ZIP64 field declaring 8 bytes that holds 2",
         {.name = "a.txt",
          .data = "abc",
          .sizeError = kToZip64Magic,
          .extra = zip64Id + std::string("\x08\x00\x03\x00", 4)},
         "ZIP64 extra field shorter than its values in the local header at byte 0"},
        {"a ZIP64 field whose second record claims the field's last 4 bytes as 8",
         {.name = "a.txt",
          .data = "abc",
          .sizeError = kToZip64Magic,
          .extra = zip64Id + std::string("\x10\x00\x03\0\0\0\0\0\0\0", 10) + zip64Id +
                   std::string("\x08\x00\0\0\0\0", 6)},
         "ZIP64 extra field shorter than its values"},
        {"a compression method the library does not know",
         {.name = "a.txt", .data = "abc", .method = 14},
         "Unsupported compression method (14) in the local header at byte 0"},
    };
    for (const Case& c : cases) {
        TempDir temp;
        WriteZip(temp / "a.zip", {c.entry, {.name = "after.txt", .data = "x"}});

        Outcome outcome = Unpack(temp / "a.zip", temp / "out");

        EXPECT_FALSE(outcome.success) << c.label;
        EXPECT_NE(outcome.result->Get("Error").find(c.errorMentions), std::string::npos)
            << c.label << ": " << outcome.result->Get("Error");
        // after.txt is absent, so the archive is refused as a whole before any entry is written.
        EXPECT_FALSE(fs::exists(temp / "out" / "after.txt")) << c.label;
    }
}

// The end records after the central directory are not parsed: a ZIP64 end record claiming an
// exabyte of extensible data (the ZIP library allocated that much) leaves the archive as good as
// its entries.
TEST(UnzipCommand, AZip64EndRecordIsNotRead) {
    TempDir temp;
    std::string archive = vael::test::BuildZip({{.name = "a.txt", .data = "alpha"}});
    // A ZIP64 end-of-central-directory record: its signature, then an 8-byte record size of 2^62
    // written low byte first.
    std::string zip64End = "PK\x06\x06";
    for (int shift = 0; shift < 64; shift += 8) {
        zip64End += static_cast<char>(((1ULL << 62) >> shift) & 0xFF);
    }
    // The 44 zero bytes fill the record's fixed fields after the size.
    zip64End += std::string(44, '\0');
    constexpr std::size_t kEndRecordSize = 22;
    // An end record without a comment is 22 bytes long, so the insert puts the ZIP64 record
    // between the central directory and the end record.
    archive.insert(archive.size() - kEndRecordSize, zip64End);
    WriteFile(temp / "a.zip", archive);

    Outcome outcome = Unpack(temp / "a.zip", temp / "out");

    EXPECT_TRUE(outcome.success) << outcome.result->Get("Error");
    EXPECT_EQ(ReadFile(temp / "out" / "a.txt"), "alpha");
}

TEST(UnzipCommand, ParametersThatAreNotJsonFail) {
    CUnZipCommand command("UnzipCommand-1", "not json");
    auto result = std::make_shared<ResultMap>();
    command.Execute(result);
    EXPECT_FALSE(command.IsSuccess());
    // The error key is "error" here, the same one the POST commands use, not the "Error" that
    // unpacking failures use.
    EXPECT_EQ(result->Get("error"), "fail to parse json value");
}

// Text that deflates well but not to nothing, different for every seed.
std::string Compressible(std::size_t size, unsigned seed) {
    // Eight words are chosen by the same kind of sequence as Incompressible; their repetition lets
    // deflate shrink the text, and the seed changes the word order.
    static const char* const kWords[] = {"model ", "level ",  "texture ", "sound ",
                                         "1024 ",  "vertex ", "7 ",       "map\n"};
    std::string data;
    unsigned state = seed;
    while (data.size() < size) {
        state = state * 1103515245 + 12345;
        data += kWords[(state >> 16) % 8];
    }
    // resize cuts the last word so the length is exactly size.
    data.resize(size);
    return data;
}

// Many entries of every kind unpack into the same tree as one after the other would, and the
// published count only rises, from after the total is known up to that total.
TEST(UnzipCommand, ManyEntriesUnpackExactlyAndTheCountRises) {
    TempDir temp;
    std::vector<ZipEntry> entries;
    std::map<std::string, std::string> files;
    // 120 files spread over the folders part0 to part6; each folder entry is written once, before
    // its first file (i < 7), so there are 127 entries.
    for (int i = 0; i < 120; ++i) {
        std::string folder = "part" + std::to_string(i % 7) + "/";
        if (i < 7) {
            entries.push_back({.name = folder});
        }
        std::string name = folder + "file" + std::to_string(i);
        // Every third file is incompressible; sizes grow with i, up to 500 + 3001 × 119 = 357619
        // bytes for i = 119.
        std::string data = i % 3 == 0 ? Incompressible(1000 + 997 * i)
                                      : Compressible(500 + 3001 * i, static_cast<unsigned>(i));
        // Files with i % 3 == 2 are stored and the rest deflated; data descriptors are used for i
        // % 5 == 4, only on deflated entries.
        entries.push_back({.name = name,
                           .data = data,
                           .deflate = i % 3 != 2,
                           .dataDescriptor = i % 5 == 4 && i % 3 != 2});
        files[name] = data;
    }
    WriteZip(temp / "a.zip", entries);

    std::string params = MapToJson({{"zipfile", plat::WindowsPathFromHost(temp / "a.zip")},
                                    {"destdir", plat::WindowsPathFromHost(temp / "out")}});
    CUnZipCommand command("UnzipCommand-1", params);
    auto result = std::make_shared<ResultMap>();
    std::atomic<bool> done{false};
    std::vector<std::pair<std::string, std::string>> seen;  // (total, count) as polled
    // Records each new value of unzipCount together with the total read just after it; seen is
    // read only after the join.
    std::thread poller([&] {
        while (!done) {
            auto count = result->Find("unzipCount");
            // Find gives nothing until the command publishes the count.
            if (count && (seen.empty() || seen.back().second != *count)) {
                seen.emplace_back(result->Get("unzipTotalCount"), *count);
            }
            std::this_thread::yield();
        }
    });
    command.Execute(result);
    done = true;
    poller.join();

    std::string total = std::to_string(entries.size());
    EXPECT_TRUE(command.IsSuccess()) << result->Get("Error");
    EXPECT_EQ(result->Get("unzipCount"), total);
    int previous = 0;
    for (const auto& [polledTotal, count] : seen) {
        // Every poll already sees the final total, so the total is published before any count.
        EXPECT_EQ(polledTotal, total);
        // Counts never go down.
        EXPECT_GE(std::stoi(count), previous);
        previous = std::stoi(count);
    }
    for (const auto& [name, data] : files) {
        EXPECT_EQ(ReadFile(temp / "out" / name), data) << name;
    }
}

// Cancelling while entries are unpacked fails the command, and no file is left half written.
TEST(UnzipCommand, CancellingLeavesNoPartialFile) {
    TempDir temp;
    std::vector<ZipEntry> entries = {{.name = "first.txt", .data = "first"}};
    for (int i = 0; i < 6; ++i) {
        // Six entries of 8 MiB (8 << 20) of compressible text, so unpacking lasts long enough for
        // the cancel to arrive in the middle of it.
        entries.push_back({.name = "big" + std::to_string(i) + ".bin",
                           .data = Compressible(8 << 20, static_cast<unsigned>(i)),
                           .deflate = true});
    }
    WriteZip(temp / "a.zip", entries);

    std::string params = MapToJson({{"zipfile", plat::WindowsPathFromHost(temp / "a.zip")},
                                    {"destdir", plat::WindowsPathFromHost(temp / "out")}});
    CUnZipCommand command("UnzipCommand-1", params);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    command.SetCancelFlag(cancel);
    auto result = std::make_shared<ResultMap>();
    // Sets the flag as soon as "unzipCount" appears, that is, once unpacking has begun.
    std::thread canceller([&] {
        while (!result->Contains("unzipCount")) {
            std::this_thread::yield();
        }
        *cancel = true;
    });
    command.Execute(result);
    canceller.join();

    EXPECT_FALSE(command.IsSuccess());
    EXPECT_EQ(result->Get("Error"), "Unpacking cancelled");
    // A count below all 7 entries shows that the command stopped early.
    EXPECT_NE(result->Get("unzipCount"), std::to_string(entries.size()));
    for (const ZipEntry& entry : entries) {
        fs::path file = temp / "out" / entry.name;
        // Any file that exists must be complete; a partial one would differ from entry.data.
        if (fs::exists(file)) {
            EXPECT_EQ(ReadFile(file), entry.data) << entry.name;
        }
    }
}

void CompressWithPoco(const fs::path& source, const fs::path& archive) {
    std::ofstream out(archive, std::ios::binary);
    // true tells Compress that the stream is seekable, so sizes can be written back into the local
    // headers.
    Poco::Zip::Compress compress(out, true);
    // The trailing "/" makes Poco::Path treat source as a folder.
    compress.addRecursive(Poco::Path(source.string() + "/"));
    // close writes the central directory, without which the archive has no end.
    compress.close();
}

// Archives made by POCO and by the archivers users have (Info-ZIP's also with ZIP64 headers
// forced): the unpacked tree equals the packed one.
TEST(UnzipCommand, UnpacksArchivesFromPocoZipAndBsdtar) {
    TempDir temp;
    fs::path source = temp / "src";
    fs::create_directories(source / "bin");
    WriteFile(source / "bin" / "Play.exe", Incompressible(70000));
    WriteFile(source / "readme.txt", std::string(30000, 'r'));
    fs::create_directories(source / "saves");
    // Single quotes keep the temporary path as one shell word.
    std::string inSource = "cd '" + source.string() + "' && ";
    // Info-ZIP, recursive and quiet.
    ASSERT_EQ(std::system((inSource + "zip -qr ../zip.zip .").c_str()), 0);
    ASSERT_EQ(std::system((inSource + "bsdtar --format zip -cf ../bsdtar.zip .").c_str()), 0);
    // Writing to "-" with -fd forces data descriptors, as in a streamed archive.
    ASSERT_EQ(std::system((inSource + "zip -q -fd - -r . > ../stream.zip").c_str()), 0);
    // -fz forces ZIP64 headers on entries that would not need them.
    ASSERT_EQ(std::system((inSource + "zip -q -fz -r ../zip64.zip .").c_str()), 0);
    CompressWithPoco(source, temp / "poco.zip");

    for (const char* archive : {"zip.zip", "bsdtar.zip", "stream.zip", "zip64.zip", "poco.zip"}) {
        fs::path out = temp / (std::string("out-") + archive);
        Outcome outcome = Unpack(temp / archive, out);
        EXPECT_TRUE(outcome.success) << archive << ": " << outcome.result->Get("Error");
        EXPECT_EQ(ReadFile(out / "bin" / "Play.exe"), ReadFile(source / "bin" / "Play.exe"));
        EXPECT_EQ(ReadFile(out / "readme.txt"), ReadFile(source / "readme.txt"));
        // The empty "saves" folder exists only because its folder entry was unpacked.
        EXPECT_TRUE(fs::is_directory(out / "saves")) << archive;
    }
}

// Archivers that mark UTF-8 names (bsdtar and Python's zipfile set general-purpose bit 11):
// Chinese, Japanese and Russian names land as they were packed, folders included.
TEST(UnzipCommand, UnpacksUtf8NamesOfArchiversThatFlagThem) {
    TempDir temp;
    fs::path source = temp / "src";
    const std::map<std::string, std::string> files = {
        {"表だよ/一覧表.txt", "japanese"},
        {"中文目录/游戏说明.txt", "chinese"},
        {"Привет/мир.txt", "russian"},
    };
    for (const auto& [path, content] : files) {
        WriteFile(source / fs::u8path(path), content);
    }
    // LC_ALL=C.UTF-8 lets bsdtar and Python handle the names as UTF-8.
    std::string inSource = "cd '" + source.string() + "' && LC_ALL=C.UTF-8 ";
    ASSERT_EQ(std::system((inSource + "bsdtar --format zip -cf ../bsdtar.zip .").c_str()), 0);
    // The script adds only files, so folders must be created from the file names.
    ASSERT_EQ(std::system((inSource + "/usr/bin/python3 -c \"import os, zipfile\n"
                                      "with zipfile.ZipFile('../python.zip', 'w') as z:\n"
                                      "    for d, _, fs in os.walk('.'):\n"
                                      "        for f in fs: z.write(os.path.join(d, f))\"")
                              .c_str()),
              0);

    for (const char* archive : {"bsdtar.zip", "python.zip"}) {
        fs::path out = temp / (std::string("out-") + archive);
        Outcome outcome = Unpack(temp / archive, out);
        EXPECT_TRUE(outcome.success) << archive << ": " << outcome.result->Get("Error");
        for (const auto& [path, content] : files) {
            // u8path turns the UTF-8 text into a host path, the same way the files were written.
            EXPECT_EQ(ReadFile(out / fs::u8path(path)), content) << archive << " " << path;
        }
    }
}

}  // namespace
