#include "MyDecompress.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Zip/ZipException.h>
#include <Poco/Zip/ZipLocalFileHeader.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "UnpackingCancelled.h"
#include "ZipEntryName.h"
#include "ZipEntryRangeReader.h"
#include "ZipText.h"
#include "plat/drive_map.h"
#include "plat/files.h"

namespace LauncherLib {
namespace {

// Entry data goes to the disk in blocks of this size, straight from the copy buffer; between
// blocks the copy looks whether the command was cancelled.
constexpr std::size_t kCopyBufferSize = 256 * 1024;
// Archive streams of the workers: the entry data is read in large blocks, past this buffer.
constexpr std::size_t kWorkerStreamBufferSize = 4096;
// Entries handed over but not yet taken by a worker, per worker.
constexpr std::size_t kWaitingPerWorker = 4;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

std::string WithTrailingBackslash(std::string folder) {
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
        folder += '\\';
    }
    return folder;
}

// The entry's Windows path (UTF-8) below the destination folder.
std::string WindowsDestination(const std::string& outDir, std::string name) {
    for (char& c : name) {
        if (c == '/') {
            c = '\\';
        }
    }
    return outDir + name;
}

std::string HostDestination(const std::string& outDir, const std::string& name) {
    return plat::HostPathFromWindowsUtf8(WindowsDestination(outDir, name)).string();
}

// Clears the read-only flag of an existing destination so that it can be overwritten.
void ClearReadOnly(const std::string& outDir, const std::string& name) {
    std::wstring widePath = Utf8ToWide(WindowsDestination(outDir, name));
    plat::DWORD attributes = plat::GetFileAttributesW(widePath.c_str());
    if (attributes != plat::INVALID_FILE_ATTRIBUTES) {
        plat::SetFileAttributesW(widePath.c_str(), attributes & ~plat::FILE_ATTRIBUTE_READONLY);
    }
}

bool ExistsUnwritable(const Poco::File& file) {
    return file.exists() && !file.canWrite();
}

// Creates `folder` with every missing parent; the errno value of the failure, 0 on success.
int CreateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error.value();
}

std::size_t WorkerCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

MyDecompress::MyDecompress(const std::string& destdir)
    : outDir(WithTrailingBackslash(GbkToUtf8(destdir))) {}

MyDecompress::~MyDecompress() {
    workers.reset();
}

bool MyDecompress::handleZipEntry(std::istream&, const Poco::Zip::ZipLocalFileHeader& header) {
    if (IsCancelled()) {
        throw UnpackingCancelled();
    }
    StartEntry();
    std::size_t index = walked++;
    // An entry without a name is neither folder nor file (the header's folder test would read
    // before the name).
    if (header.getFileName().empty()) {
        Fail(index, "", "Illegal entry name", UnpackFailure::ArchiveDamaged);
        EntryDone();
        return false;
    }
    if (header.isDirectory()) {
        bool unpacked = HandleFolderEntry(header, index);
        EntryDone();
        return unpacked;
    }
    if (!HandOverFileEntry(header, index)) {
        EntryDone();
        return false;
    }
    return true;
}

void MyDecompress::StartEntry() {
    if (command) {
        command->SetTag("UnzipPatchBegin");
        command->SetSuccess();
    }
}

// The handled count rises as entries are done, on the walk or on a worker, and never goes back.
void MyDecompress::EntryDone() {
    std::lock_guard<std::mutex> guard(lock);
    ++entryCount;
    if (command && result) {
        result->Set("unzipCount", std::to_string(entryCount));
    }
}

bool MyDecompress::HandleFolderEntry(const Poco::Zip::ZipLocalFileHeader& header,
                                     std::size_t index) {
    std::string name = EntryNameToUtf8(header);
    if (!IsSafeEntryName(name)) {
        return Fail(index, name, "Illegal entry name", UnpackFailure::ArchiveDamaged);
    }
    if (int error = CreateFolders(HostDestination(outDir, name))) {
        return Fail(index, name, std::string("cannot create the folder: ") + std::strerror(error),
                    FailureOfError(error));
    }
    return true;
}

// The entry's data is read by a worker through a stream of its own, while the walk goes on.
bool MyDecompress::HandOverFileEntry(const Poco::Zip::ZipLocalFileHeader& header,
                                     std::size_t index) {
    std::string name = EntryNameToUtf8(header);
    try {
        if (!IsSafeEntryName(name)) {
            throw Poco::Zip::ZipException("Illegal entry name", name);
        }
        if (!header.hasSupportedCompressionMethod()) {
            throw Poco::Zip::ZipException(
                "Unsupported compression method (" +
                    std::to_string(static_cast<int>(header.getCompressionMethod())) + ")",
                name);
        }
    } catch (const Poco::Exception& error) {
        std::printf("%s \n", error.displayText().c_str());
        return Fail(index, name, error.displayText(), UnpackFailure::ArchiveDamaged);
    }
    // A later entry of the same name waits for the earlier one, as a walk in order would.
    WaitWhileBusy(HostDestination(outDir, name));
    HandOver(header, name, index);
    return true;
}

void MyDecompress::HandOver(const Poco::Zip::ZipLocalFileHeader& header, const std::string& name,
                            std::size_t index) {
    if (!workers) {
        workerSpaces.resize(WorkerCount());
        workers = std::make_unique<WorkerPool>(workerSpaces.size(),
                                               kWaitingPerWorker * workerSpaces.size());
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        busyDestinations.insert(HostDestination(outDir, name));
    }
    workers->Post([this, header, name, index](std::size_t worker) {
        UnpackOnWorker(worker, header, name, index);
    });
}

void MyDecompress::UnpackOnWorker(std::size_t worker, const Poco::Zip::ZipLocalFileHeader& header,
                                  const std::string& name, std::size_t index) {
    Workspace& space = workerSpaces[worker];
    // A cancelled entry is not done: the count stays below the total.
    bool done = !IsCancelled();
    try {
        if (!space.buffer) {
            space.buffer.reset(new char[kCopyBufferSize]);
            space.archive = std::make_unique<ArchiveStream>(archive, kWorkerStreamBufferSize);
        }
        if (done && !space.archive->IsOpen()) {
            Fail(index, name, "Cannot open the archive " + archive, UnpackFailure::Destination);
        } else if (done) {
            ZipEntryRangeReader content(space.archive->Get(), header);
            UnpackFile(content, header, name, index, space.buffer.get());
        }
    } catch (const UnpackingCancelled&) {
        done = false;
    } catch (const std::exception& error) {
        Fail(index, name, error.what(), UnpackFailure::Destination);
    }
    if (done) {
        EntryDone();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        busyDestinations.erase(HostDestination(outDir, name));
    }
    destinationFreed.notify_all();
}

// Unpacks one file entry; a failure is recorded and answered with false. Cancelling throws
// UnpackingCancelled after removing the partial file. What fails beyond the entry's data is the
// destination's.
bool MyDecompress::UnpackFile(ZipEntryRangeReader& content,
                              const Poco::Zip::ZipLocalFileHeader& header, const std::string& name,
                              std::size_t index, char* buffer) {
    try {
        return WriteFileEntry(content, header, name, index, buffer);
    } catch (const UnpackingCancelled&) {
        throw;
    } catch (const Poco::Exception& error) {
        std::printf("%s \n", error.displayText().c_str());
        return Fail(index, name, error.displayText(), UnpackFailure::Destination);
    } catch (const std::exception& error) {
        return Fail(index, name, error.what(), UnpackFailure::Destination);
    }
}

bool MyDecompress::WriteFileEntry(ZipEntryRangeReader& content,
                                  const Poco::Zip::ZipLocalFileHeader& header,
                                  const std::string& name, std::size_t index, char* buffer) {
    Poco::Path destination(HostDestination(outDir, name));
    if (destination.depth() > 0) {
        if (int error = CreateFolders(destination.parent().toString())) {
            return Fail(index, name,
                        std::string("cannot create its folder: ") + std::strerror(error),
                        FailureOfError(error));
        }
    }
    Poco::File file(destination);
    if (ExistsUnwritable(file)) {
        ClearReadOnly(outDir, name);
    }
    if (ExistsUnwritable(file)) {
        std::printf("The file can not write!!\n");
        return Fail(index, name, "The file can not write!!", UnpackFailure::Destination);
    }

    OutputFile output(std::fopen(destination.toString().c_str(), "wb"));
    if (!output) {
        int error = errno;
        return Fail(index, name, std::string("cannot create the file: ") + std::strerror(error),
                    FailureOfError(error));
    }
    // The copy buffer is large: the blocks go to the file as they are.
    std::setvbuf(output.get(), nullptr, _IONBF, 0);

    int writeError = 0;
    std::string readError;
    try {
        while (std::size_t count = content.Read(buffer, kCopyBufferSize)) {
            if (IsCancelled()) {
                output.reset();
                file.remove();
                throw UnpackingCancelled();
            }
            if (std::fwrite(buffer, 1, count, output.get()) != count) {
                writeError = errno != 0 ? errno : EIO;
                break;
            }
        }
    } catch (const Poco::Exception& error) {
        readError = error.displayText();
    }
    if (std::fclose(output.release()) != 0 && writeError == 0) {
        writeError = errno;
    }

    if (!readError.empty()) {
        file.remove();
        return Fail(index, name, readError, UnpackFailure::ArchiveDamaged);
    }
    if (writeError != 0) {
        file.remove();
        return Fail(index, name, std::string("write error: ") + std::strerror(writeError),
                    FailureOfError(writeError));
    }
    if (!file.exists() || !file.isFile()) {
        return Fail(index, name, "the file is missing after writing", UnpackFailure::Destination);
    }
    if (!content.CrcValid()) {
        file.remove();
        return Fail(index, name, "CRC mismatch", UnpackFailure::ArchiveDamaged);
    }
    if (file.getSize() != header.getUncompressedSize()) {
        file.remove();
        return Fail(index, name, "size mismatch", UnpackFailure::ArchiveDamaged);
    }
    return true;
}

void MyDecompress::WaitWhileBusy(const std::string& destination) {
    std::unique_lock<std::mutex> guard(lock);
    destinationFreed.wait(guard, [&] { return busyDestinations.count(destination) == 0; });
}

void MyDecompress::Finish() {
    if (workers) {
        workers->Wait();
    }
    if (IsCancelled()) {
        throw UnpackingCancelled();
    }
}

bool MyDecompress::IsCancelled() const {
    return command && command->IsCancelled();
}

int MyDecompress::GetEntryCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return entryCount;
}

std::string MyDecompress::GetFirstFailure() const {
    std::lock_guard<std::mutex> guard(lock);
    return firstFailure;
}

UnpackFailure MyDecompress::GetFailure() const {
    std::lock_guard<std::mutex> guard(lock);
    return failure;
}

bool MyDecompress::Fail(std::size_t index, const std::string& name, const std::string& reason,
                        UnpackFailure cause) {
    std::lock_guard<std::mutex> guard(lock);
    if (firstFailure.empty() || index < firstFailureIndex) {
        firstFailure = name + ": " + reason;
        firstFailureIndex = index;
    }
    failure = std::max(failure, cause);
    return false;
}

}  // namespace LauncherLib
