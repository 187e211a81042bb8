#include "WatchedSession.h"

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <Poco/Timespan.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

#include "TransferStopped.h"
#include "plat/tick.h"

namespace LauncherLib {
namespace {

using Poco::Net::HTTPResponse;

// How long one wait for the network lasts before the cancel flag and the stall are looked at
// again, and how long ReadBody gathers what arrives.
constexpr long kWaitStepMs = 100;
// The longest line of a header or of a chunk's size, and the longest header.
constexpr std::size_t kLongestLine = 8192;
constexpr std::size_t kLongestHeader = 64 * 1024;
constexpr int kEnd = std::char_traits<char>::eof();

}  // namespace

WatchedSession::WatchedSession(const Poco::URI& uri, const CCommandBase& command,
                               const LowSpeedLimit& limit)
    : HTTPClientSession(uri.getHost(), uri.getPort()),
      command(command),
      limit(limit),
      stall(limit) {
    // Connecting and sending wait no longer than a stalled transfer would.
    setTimeout(Poco::Timespan(limit.seconds, 0));
}

void WatchedSession::Send(Poco::Net::HTTPRequest& request, const std::string& body) {
    std::ostream& out = sendRequest(request);
    out << body;
    // Sent now rather than with the first read, so that the wait below sees the answer come.
    if (!out.flush()) {
        throw Poco::Net::NetException("The request could not be sent");
    }
    WaitForData();
}

// The header is read here rather than by POCO, whose read would wait for a header that
// never ends without looking at the cancel flag.
void WatchedSession::Receive(HTTPResponse& response) {
    do {
        std::string header;
        for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) {
            header += line + "\r\n";
            if (header.size() > kLongestHeader) {
                throw Poco::Net::MessageException("The answer's header is too long");
            }
        }
        std::istringstream text(header + "\r\n");
        response.clear();
        response.read(text);
    } while (response.getStatus() == HTTPResponse::HTTP_CONTINUE);
    if (response.getChunkedTransferEncoding()) {
        framing = Framing::Chunks;
    } else if (response.hasContentLength()) {
        framing = Framing::Length;
        left = static_cast<std::uint64_t>(std::max<Poco::Int64>(0, response.getContentLength64()));
    }
}

std::size_t WatchedSession::ReadBody(char* out, std::size_t size) {
    std::size_t count = 0;
    plat::DWORD start = plat::GetTickCount();
    while (count < size && !whole) {
        bool gathered = plat::GetTickCount() - start > static_cast<plat::DWORD>(kWaitStepMs);
        if (count > 0 && (gathered || !DataReady())) {
            break;
        }
        count += ReadFramed(out + count, size - count);
    }
    Check();
    return count;
}

std::string WatchedSession::ReadWholeBody() {
    std::string body;
    char block[8192];
    while (std::size_t count = ReadBody(block, sizeof block)) {
        body.append(block, count);
    }
    return body;
}

// Whether a read would not wait for the network: the session holds unread bytes, or the
// socket brings news (data, its end or an error) within one wait step.
bool WatchedSession::DataReady() {
    const int news = Poco::Net::Socket::SELECT_READ | Poco::Net::Socket::SELECT_ERROR;
    return buffered() > 0 || socket().poll(Poco::Timespan(0, kWaitStepMs * 1000), news);
}

void WatchedSession::WaitForData() {
    while (!DataReady()) {
        Check();
    }
}

// A stall is a receive time-out, as POCO's own would be.
void WatchedSession::Check() {
    if (command.IsCancelled()) {
        throw TransferStopped("Transfer cancelled");
    }
    if (stall.Stalled(received)) {
        throw Poco::TimeoutException("Transfer stalled: less than " +
                                     std::to_string(limit.bytesPerSecond) + " bytes/s for " +
                                     std::to_string(limit.seconds) + " s");
    }
}

// What the session holds or one receive brings, once there is something: 0 at the end of the
// connection.
std::size_t WatchedSession::ReadSome(char* out, std::size_t size) {
    WaitForData();
    auto count = static_cast<std::size_t>(read(out, static_cast<std::streamsize>(size)));
    received += count;
    return count;
}

std::size_t WatchedSession::ReadFramed(char* out, std::size_t size) {
    if (framing == Framing::Chunks) {
        return ReadChunked(out, size);
    }
    if (framing == Framing::UntilClosed) {
        std::size_t count = ReadSome(out, size);
        whole = count == 0;
        return count;
    }
    if (left == 0) {
        whole = true;
        return 0;
    }
    std::size_t count =
        ReadSome(out, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)));
    if (count == 0) {
        throw BodyEndedEarly();
    }
    left -= count;
    whole = left == 0;
    return count;
}

std::size_t WatchedSession::ReadChunked(char* out, std::size_t size) {
    if (left == 0) {
        left = ReadChunkSize();
        if (left == 0) {
            ReadTrailer();
            whole = true;
            return 0;
        }
    }
    std::size_t count =
        ReadSome(out, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)));
    if (count == 0) {
        throw BodyEndedEarly();
    }
    left -= count;
    if (left == 0 && !ReadLine().empty()) {
        throw Poco::Net::MessageException("A chunk of the answer is longer than its size says");
    }
    return count;
}

// One line of the answer without its line end.
std::string WatchedSession::ReadLine() {
    std::string line;
    while (true) {
        if (buffered() == 0) {
            WaitForData();
        }
        int byte = get();
        if (byte == kEnd) {
            throw BodyEndedEarly();
        }
        ++received;
        if (byte == '\n') {
            break;
        }
        if (line.size() == kLongestLine) {
            throw Poco::Net::MessageException("A line of the answer is too long");
        }
        line += static_cast<char>(byte);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// A chunk's size line: hexadecimal digits, then perhaps an extension after a semicolon.
std::uint64_t WatchedSession::ReadChunkSize() {
    std::string line = ReadLine();
    std::uint64_t size = 0;
    const char* end = line.data() + line.size();
    auto [after, error] = std::from_chars(line.data(), end, size, 16);
    bool rest = after == end || *after == ';' || *after == ' ' || *after == '\t';
    if (error != std::errc() || !rest) {
        throw Poco::Net::MessageException("A chunk size of the answer cannot be read: " + line);
    }
    return size;
}

// The header fields after the last chunk, up to the empty line that ends the answer.
void WatchedSession::ReadTrailer() {
    while (!ReadLine().empty()) {
    }
}

}  // namespace LauncherLib
