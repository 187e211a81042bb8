// "UnzipCommand": unpacks a ZIP archive into a folder and publishes how many entries the
// archive has ("unzipTotalCount") and how many have been handled ("unzipCount"). A failed
// unpacking tells why in "Error" and whose fault it was in "unzipFailure" (values below), so
// that its caller knows whether the archive is worth keeping.
#pragma once

#include <string>

#include "LauncherLib/CommandBase.h"

namespace LauncherLib {

constexpr const char* kUnzipFailureKey = "unzipFailure";
// The archive itself: its structure, or an entry's data, CRC, size, name or method.
constexpr const char* kArchiveDamaged = "damaged";
// The destination's disk has no room left.
constexpr const char* kDiskFull = "diskfull";
// A folder or file of the destination could not be created or written, or the archive file
// could not be read.
constexpr const char* kDestinationFailed = "destination";

class CUnZipCommand : public CCommandBase {
public:
    using CCommandBase::CCommandBase;

    void Execute(ResultMapPtr result) override;

private:
    void Unpack(const std::string& zipfile, const std::string& destdir, const ResultMapPtr& result);
    void Fail(const ResultMapPtr& result, const std::string& error);
    void Fail(const ResultMapPtr& result, const std::string& error, const char* failure);
};

}  // namespace LauncherLib
