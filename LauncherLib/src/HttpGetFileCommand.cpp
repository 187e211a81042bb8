#include "LauncherLib/HttpGetFileCommand.h"

#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "DownloadFiles.h"
#include "LauncherLib/TransferProgress.h"
#include "LauncherLib/UrlFileName.h"
#include "PocoRequest.h"
#include "RequestFailures.h"
#include "TransferStopped.h"
#include "WatchedSession.h"
#include "plat/tick.h"

namespace LauncherLib {
namespace {

using Poco::Net::HTTPResponse;

constexpr std::size_t kBlockBytes = 2 * 1024 * 1024;
constexpr plat::DWORD kSpeedIntervalMs = 100;
constexpr plat::DWORD kLateSpeedMs = 10;

// The speed after each block: bytes per millisecond since the last value, at most every
// 100 ms, also written to standard output.
class SpeedMeter {
public:
    void Update(ResultMap& result, std::uint64_t written) {
        plat::DWORD now = plat::GetTickCount();
        if (now - lastTick > kSpeedIntervalMs) {
            Publish(result, written, now);
        }
    }

    // A transfer too short for a value on the way gets one at its end.
    void Finish(ResultMap& result, std::uint64_t written) {
        plat::DWORD now = plat::GetTickCount();
        if (!published && now - startTick > kLateSpeedMs) {
            Publish(result, written, now);
        }
    }

private:
    void Publish(ResultMap& result, std::uint64_t written, plat::DWORD now) {
        double bytes = static_cast<double>(written - lastWritten);
        long long speed = static_cast<long long>(bytes / (now - lastTick));
        result.Set("speedKB", std::to_string(speed));
        std::cout << "Speed " << speed << " KB/s" << std::endl;
        lastTick = now;
        lastWritten = written;
        published = true;
    }

    plat::DWORD startTick = plat::GetTickCount();
    plat::DWORD lastTick = startTick;
    std::uint64_t lastWritten = 0;
    bool published = false;
};

// Copies the body into `file` block by block, publishing the progress after each. The
// failure's text when the file did not get the body whole: the connection ended early, or the
// answer announced no length and brought nothing, which cannot be told from a lost body.
std::optional<std::string> CopyBody(WatchedSession& session, std::int64_t total, std::FILE* file,
                                    ResultMap& result) {
    std::vector<char> block(kBlockBytes);
    std::uint64_t written = 0;
    SpeedMeter speed;
    try {
        while (std::size_t read = session.ReadBody(block.data(), block.size())) {
            errno = 0;
            if (std::fwrite(block.data(), 1, read, file) != read) {
                return WriteErrorText(errno != 0 ? errno : EIO);
            }
            written += read;
            speed.Update(result, written);
            result.Set("write", std::to_string(written));
            result.Set("percentage",
                       PercentageText(static_cast<double>(written), static_cast<double>(total)));
            std::fflush(file);
        }
    } catch (const BodyEndedEarly&) {
        speed.Finish(result, written);
        return IncompleteText();
    }
    speed.Finish(result, written);
    if (total == HTTPResponse::UNKNOWN_CONTENT_LENGTH && written == 0) {
        return IncompleteText();
    }
    return std::nullopt;
}

std::string OpenFailureText(int error) {
    if (error == 0) {
        return "Create temp file error!";
    }
    return std::string("create temp file error, reason: ") + std::strerror(error);
}

}  // namespace

void CHttpGetFileCommand::Execute(ResultMapPtr result) {
    RunReportingFailures(*this, *result, [&] { Download(*result); });
}

// The file lands in the current folder: the target is the bare file name.
void CHttpGetFileCommand::Download(ResultMap& result) {
    Poco::URI uri(GetParams());
    std::string fileName = FileNameFromUrl(GetParams());
    result.Set("filename", fileName);
    WatchedSession session(uri, *this, GetLowSpeedLimit());
    Poco::Net::HTTPRequest request = MakeRequest(Poco::Net::HTTPRequest::HTTP_GET, uri);
    session.Send(request);

    HTTPResponse response;
    session.Receive(response);
    HTTPResponse::HTTPStatus status = response.getStatus();
    result.Set("code", std::to_string(status));
    if (status != HTTPResponse::HTTP_OK && status != HTTPResponse::HTTP_MOVED_PERMANENTLY &&
        status != HTTPResponse::HTTP_FOUND) {
        result.Set("Error", "Http Error");
        SetFail();
        return;
    }
    if (status != HTTPResponse::HTTP_OK) {
        result.Set("UseLibcurl", "true");
        SetFail();
        return;
    }
    std::int64_t total = response.getContentLength64();
    result.Set("contentlength", std::to_string(total));
    result.Set("write", "0");
    result.Set("percentage", "0");

    std::string temporary = fileName + ".tmp";
    errno = 0;
    FileHandle file = OpenTemporaryFile(temporary, "wb");
    if (!file) {
        result.Set("Error", OpenFailureText(errno));
        SetFail();
        return;
    }
    std::optional<std::string> failure = CopyBody(session, total, file.get(), result);
    file.reset();
    if (failure) {
        result.Set("Error", *failure);
        SetFail();
        return;
    }
    if (!MoveToTarget(temporary, fileName)) {
        result.Set("Error", MoveFailedText());
        SetFail();
        return;
    }
    SetSuccess();
}

}  // namespace LauncherLib
