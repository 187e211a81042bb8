/*
 * Runs the unzip command as two walks over the archive, both guided by the central directory. The
 * first walk uses a callback that accepts every header, which only proves that all local headers
 * parse; the directory's size then becomes the total. The second walk feeds each entry to
 * MyDecompress, whose workers write files below the destination while the walk goes on. Every
 * failure ends as "Error" plus a failure kind, and the first failed entry in archive order names
 * the cause.
 */
#include "LauncherLib/UnZipCommand.h"

#include <Poco/Exception.h>
#include <Poco/Zip/ParseCallback.h>
#include <Poco/Zip/ZipException.h>

#include <vector>

#include "ArchiveStream.h"
#include "ArchiveWalk.h"
#include "CentralDirectory.h"
#include "LauncherLib/CommandParams.h"
#include "MyDecompress.h"
#include "UnpackFailure.h"
#include "UnpackingCancelled.h"
#include "plat/files.h"

namespace LauncherLib {
namespace {

// Both passes read headers and seek over entry data (the workers of the extraction pass read
// the entries through streams of their own), so a small buffer reads least.
constexpr std::size_t kWalkBufferSize = 4096;

// The counting pass only checks that every local header can be parsed, so that an archive
// that would stop the walk half-way is refused before anything is written.
class HeadersOnly : public Poco::Zip::ParseCallback {
public:
    bool handleZipEntry(std::istream&, const Poco::Zip::ZipLocalFileHeader&) override {
        return true;
    }
};

// Destination breaks out of the switch and shares the final return with any value that the switch
// does not list.
const char* FailureValue(UnpackFailure failure) {
    switch (failure) {
        case UnpackFailure::ArchiveDamaged:
            return kArchiveDamaged;
        case UnpackFailure::DiskFull:
            return kDiskFull;
        case UnpackFailure::Destination:
            break;
    }
    return kDestinationFailed;
}

}  // namespace

// The catch clauses go from most specific to least. A cancel sets only "Error". A ZipException
// counts as a damaged archive. Any other POCO or standard exception counts as a destination
// failure.
void CUnZipCommand::Execute(ResultMapPtr result) {
    auto params = ParseJsonParams(GetParams());
    if (!params) {
        SetFail();
        result->Set("error", "fail to parse json value");
        return;
    }
    std::string zipfile = (*params)["zipfile"];
    std::string destdir = (*params)["destdir"];
    try {
        Unpack(zipfile, destdir, result);
    } catch (const UnpackingCancelled& cancelled) {
        Fail(result, cancelled.what());
    } catch (const Poco::Zip::ZipException& error) {
        Fail(result, error.displayText(), kArchiveDamaged);
    } catch (const Poco::Exception& error) {
        Fail(result, error.displayText(), kDestinationFailed);
    } catch (const std::exception& error) {
        Fail(result, error.what(), kDestinationFailed);
    }
}

void CUnZipCommand::Unpack(const std::string& zipfile, const std::string& destdir,
                           const ResultMapPtr& result) {
    std::vector<DirectoryEntry> directory;
    {
        // The stream is scoped so that its file is closed before the extraction pass opens a fresh
        // stream for its own walk.
        ArchiveStream archive(zipfile, kWalkBufferSize);
        if (!archive.IsOpen()) {
            return Fail(result, "Cannot open the archive " + zipfile, kDestinationFailed);
        }
        directory = ReadCentralDirectory(archive.Get());
        HeadersOnly check;
        WalkArchive(archive.Get(), directory, check);
    }
    auto totalCount = static_cast<int>(directory.size());
    result->Set("unzipTotalCount", std::to_string(totalCount));

    // The result is not checked; a folder that cannot be made shows up later as per-entry folder
    // or file errors.
    plat::CreateDirectoryA(destdir.c_str());

    // Folder entries are created on this thread during the walk, while file entries go to workers,
    // so results are read only after Finish.
    MyDecompress decompress(destdir);
    decompress.SetCommand(this);
    decompress.SetResult(result);
    decompress.SetArchive(zipfile);
    {
        ArchiveStream archive(zipfile, kWalkBufferSize);
        if (!archive.IsOpen()) {
            return Fail(result, "Cannot open the archive " + zipfile, kDestinationFailed);
        }
        WalkArchive(archive.Get(), directory, decompress);
    }
    // Finish waits for every handed-over entry and throws on a cancel, so the failure and count
    // read below are final.
    decompress.Finish();

    // Clears the tag that MyDecompress sets at the start of each entry.
    SetTag("");
    if (!decompress.GetFirstFailure().empty()) {
        return Fail(result, "Unpacking failed at " + decompress.GetFirstFailure(),
                    FailureValue(decompress.GetFailure()));
    }
    // With no failure recorded, a short count means the walk missed entries that the central
    // directory lists, for example "9 of 10 entries found".
    if (decompress.GetEntryCount() != totalCount) {
        return Fail(result,
                    "The archive is damaged: " + std::to_string(decompress.GetEntryCount()) +
                        " of " + std::to_string(totalCount) + " entries found",
                    kArchiveDamaged);
    }
    SetSuccess();
}

void CUnZipCommand::Fail(const ResultMapPtr& result, const std::string& error) {
    SetFail();
    result->Set("Error", error);
}

// Sets "Error" through the plain overload first, then the failure kind under kUnzipFailureKey.
void CUnZipCommand::Fail(const ResultMapPtr& result, const std::string& error,
                         const char* failure) {
    Fail(result, error);
    result->Set(kUnzipFailureKey, failure);
}

}  // namespace LauncherLib
