/*
 * Serves files from a root folder, shaped by a fault plan parsed from each request's path, and
 * answers /log/ and /bodies/ queries from a request log. handleRequest checks the two log
 * prefixes, then parses the plan and records the request, plus the body of a POST. It then takes
 * one route: a looping or chained redirect, a half header, or ServeFile after an optional wait for
 * a file. ServeFile derives the byte span from the Range header and the cut point from StopOffset.
 * It hands the body to SendBody or, for chunked plans, to SendChunked, which writes straight to
 * the socket.
 */
#include "FaultRequestHandler.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SocketStream.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/Timespan.h>
#include <Poco/URI.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "FaultPlan.h"

namespace fault_server {
namespace {

using Poco::Net::HTTPResponse;
using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;
using Clock = std::chrono::steady_clock;

// A stalled answer holds its connection at most this long, so no thread waits forever.
constexpr auto kLongestStall = std::chrono::seconds(30);
// An answer waits this long at most for the file it waits for.
constexpr auto kLongestWait = std::chrono::minutes(2);
// Paced bodies send one slice per step, and WaitForFile polls at this interval. At 10000 bytes per
// second a slice is 10000 * 50 / 1000 = 500 bytes.
constexpr auto kPaceStep = std::chrono::milliseconds(50);
constexpr std::size_t kChunk = 64 * 1024;

// A half-open range: first 100 and end 200 cover bytes 100 to 199.
struct ByteSpan {
    std::uint64_t first = 0;
    std::uint64_t end = 0;  // one past the last byte
};

// The span a "bytes=<first>-[<last>]" header asks for; nothing for any other form.
std::optional<ByteSpan> RequestedSpan(const std::string& header, std::uint64_t size) {
    // Trace "bytes=100-199" with size 1000: first is 100, dash is '-', and consumed is 10,
    // pointing at "199", so end = min(1000, 200) = 200. For "bytes=100-", consumed points at the
    // terminator, so end stays at size.
    unsigned long long first = 0;
    unsigned long long last = 0;
    char dash = 0;
    int consumed = 0;
    if (std::sscanf(header.c_str(), "bytes=%llu%c%n", &first, &dash, &consumed) != 2 ||
        dash != '-') {
        return std::nullopt;
    }
    ByteSpan span{first, size};
    if (header[consumed] != '\0') {
        if (std::sscanf(header.c_str() + consumed, "%llu", &last) != 1) {
            return std::nullopt;
        }
        // A last byte past the file is clamped, so the span never reaches beyond size.
        span.end = std::min<std::uint64_t>(size, last + 1);
    }
    return span;
}

// A complete small plain-text answer with an exact Content-Length, sent through Poco's own
// response stream.
void Answer(HTTPServerResponse& response, HTTPResponse::HTTPStatus status,
            const std::string& body) {
    response.setStatusAndReason(status);
    response.setContentType("text/plain");
    response.setContentLength(static_cast<std::streamsize>(body.size()));
    response.send() << body;
}

void Redirect(HTTPServerResponse& response, const std::string& location) {
    response.set("Location", location);
    Answer(response, HTTPResponse::HTTP_FOUND, "moved\n");
}

// The cast holds only because Poco's server hands handlers an HTTPServerRequestImpl. It exposes
// the socket so that headers and bodies can be written outside Poco's framing.
Poco::Net::StreamSocket& SocketOf(HTTPServerRequest& request) {
    return static_cast<Poco::Net::HTTPServerRequestImpl&>(request).socket();
}

// Waits until the client closes the connection or the longest stall has passed.
void HoldConnection(HTTPServerRequest& request) {
    Poco::Net::StreamSocket& socket = SocketOf(request);
    Clock::time_point until = Clock::now() + kLongestStall;
    while (Clock::now() < until) {
        // Each poll lasts 100 ms. Readable or error means the client sent data or closed, and
        // either ends the hold early.
        if (socket.poll(Poco::Timespan(0, 100000),
                        Poco::Net::Socket::SELECT_READ | Poco::Net::Socket::SELECT_ERROR)) {
            return;
        }
    }
}

// After two minutes it returns anyway, and ServeFile answers 404 if the file is still absent. The
// error_code keeps exists from throwing.
void WaitForFile(const std::filesystem::path& file) {
    Clock::time_point until = Clock::now() + kLongestWait;
    std::error_code error;
    while (!std::filesystem::exists(file, error) && Clock::now() < until) {
        std::this_thread::sleep_for(kPaceStep);
    }
}

// Sends [span.first, stop) of the file, at the plan's pace when it has one.
void SendBody(std::ifstream& file, const ByteSpan& span, std::uint64_t stop, const FaultPlan& plan,
              std::ostream& out) {
    std::size_t chunk = kChunk;
    if (plan.bytesPerSecond > 0) {
        // A paced send reads the rate's share of one step, never less than 1 byte. At 10 bytes per
        // second that is max(1, 0) = 1 byte per 50 ms.
        chunk = std::max<std::size_t>(1, plan.bytesPerSecond * kPaceStep.count() / 1000);
    }
    std::vector<char> buffer(chunk);
    file.seekg(static_cast<std::streamoff>(span.first));
    // next advances by a fixed step from the start, so time spent writing does not lower the
    // average rate.
    Clock::time_point next = Clock::now();
    // A failed stream, which happens when the client has gone, ends the loop early.
    for (std::uint64_t at = span.first; at < stop && out;) {
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, stop - at));
        file.read(buffer.data(), static_cast<std::streamsize>(count));
        out.write(buffer.data(), file.gcount());
        at += static_cast<std::uint64_t>(file.gcount());
        // A file shorter than its span would otherwise loop forever.
        if (file.gcount() == 0) {
            break;
        }
        if (plan.bytesPerSecond > 0) {
            out.flush();
            next += kPaceStep;
            std::this_thread::sleep_until(next);
        }
    }
    out.flush();
}

// Where the body stops short of its span because of a drop or a stall.
std::uint64_t StopOffset(const FaultPlan& plan, const ByteSpan& span) {
    // Each cut applies only if it lies after the span's first byte, or is 0, and before its end;
    // the smaller applying cut wins. For span 100 to 1000, a drop at 500 gives stop 500 (400
    // bytes). A drop at 100 does not apply, and the full 900 bytes go out.
    std::uint64_t stop = span.end;
    for (const auto& cut : {plan.dropAt, plan.stallAt}) {
        if (cut && (*cut > span.first || *cut == 0) && *cut < stop) {
            stop = *cut;
        }
    }
    return stop;
}

// Writes `count` bytes of `file` from where it stands.
void CopyBytes(std::ifstream& file, std::uint64_t count, std::ostream& out) {
    std::vector<char> buffer(kChunk);
    while (count > 0 && out) {
        auto piece = static_cast<std::streamsize>(std::min<std::uint64_t>(kChunk, count));
        file.read(buffer.data(), piece);
        out.write(buffer.data(), file.gcount());
        // A short read means the file ended; the rest of count is not sent.
        if (file.gcount() < piece) {
            return;
        }
        count -= static_cast<std::uint64_t>(piece);
    }
}

// The answer written by hand with a chunked body, so that a drop or a stall can cut a chunk
// short (its size line announces the whole chunk) or fall between two chunks; the last chunk
// comes only when nothing is cut.
void SendChunked(HTTPServerRequest& request, HTTPServerResponse& response, std::ifstream& file,
                 const ByteSpan& span, std::uint64_t stop, const FaultPlan& plan) {
    // Keep-alive is off, so the connection closes after the handler returns, which is how a drop
    // ends. response.write puts the status line and headers on the raw socket, and response.send
    // must not follow it.
    response.setChunkedTransferEncoding(true);
    response.setKeepAlive(false);
    Poco::Net::SocketStream raw(SocketOf(request));
    response.write(raw);
    file.seekg(static_cast<std::streamoff>(span.first));
    for (std::uint64_t at = span.first; at < stop && raw;) {
        // The size line announces the whole chunk even when stop cuts it. With chunkBytes 1000,
        // span 0 to 2500 and stop 1500, the first chunk is complete. The second announces 1000 but
        // carries 500 bytes with no CRLF, and no terminator follows.
        std::uint64_t chunk = std::min(plan.chunkBytes, span.end - at);
        std::uint64_t sent = std::min(chunk, stop - at);
        raw << std::hex << chunk << "\r\n";
        CopyBytes(file, sent, raw);
        at += sent;
        if (sent == chunk) {
            raw << "\r\n";
        }
    }
    if (stop == span.end) {
        raw << "0\r\n\r\n";
    }
    raw.flush();
}

// The status line and part of a header, then nothing.
void SendHalfHeader(HTTPServerRequest& request, HTTPServerResponse& response) {
    response.setKeepAlive(false);
    Poco::Net::SocketStream raw(SocketOf(request));
    // No Content-Length value and no blank line ever follow, so the client waits for the rest of
    // the header.
    raw << "HTTP/1.1 200 OK\r\nContent-Le" << std::flush;
    HoldConnection(request);
}

void ServeFile(HTTPServerRequest& request, HTTPServerResponse& response, const FaultPlan& plan,
               const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::error_code error;
    std::uint64_t size = std::filesystem::file_size(file, error);
    // Either an open failure or an unreadable size answers 404.
    if (!input || error) {
        Answer(response, HTTPResponse::HTTP_NOT_FOUND, "no such file\n");
        return;
    }
    ByteSpan span{0, size};
    std::optional<ByteSpan> asked;
    // The full directive skips this, so the answer is 200 with the whole file.
    if (!plan.ignoreRanges && request.has("Range")) {
        asked = RequestedSpan(request.get("Range"), size);
    }
    if (asked && asked->first >= size) {
        response.set("Content-Range", "bytes */" + std::to_string(size));
        Answer(response, HTTPResponse::HTTP_REQUESTED_RANGE_NOT_SATISFIABLE, "");
        return;
    }
    if (asked) {
        span = *asked;
        response.setStatusAndReason(HTTPResponse::HTTP_PARTIAL_CONTENT);
        response.set("Content-Range", "bytes " + std::to_string(span.first) + "-" +
                                          std::to_string(span.end - 1) + "/" +
                                          std::to_string(size));
    }
    // The announced length may differ from the bytes actually sent.
    std::uint64_t length = plan.announcedLength.value_or(span.end - span.first);
    std::uint64_t stop = StopOffset(plan, span);
    response.setContentType("application/octet-stream");
    if (plan.chunkBytes > 0) {
        SendChunked(request, response, input, span, stop, plan);
    } else {
        if (plan.noLength) {
            response.setKeepAlive(false);
        } else {
            response.setContentLength64(static_cast<Poco::Int64>(length));
            // Keep-alive holds only when the whole span goes out under a truthful length;
            // otherwise the connection closes after the answer.
            response.setKeepAlive(stop == span.end && length == span.end - span.first);
        }
        SendBody(input, span, stop, plan, response.send());
    }
    // The hold happens only when the stall is what stopped the body; an earlier drop, or a stall
    // that did not apply, returns at once.
    if (plan.stallAt && stop == *plan.stallAt) {
        HoldConnection(request);
    }
}

}  // namespace

FaultRequestHandler::FaultRequestHandler(const std::filesystem::path& root, RequestLog& log)
    : root(root), log(log) {}

void FaultRequestHandler::handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) {
    std::string path = Poco::URI(request.getURI()).getPath();
    const std::string logPrefix = "/log/";
    const std::string bodiesPrefix = "/bodies/";
    // rfind at position 0 tests for the prefix.
    if (path.rfind(logPrefix, 0) == 0) {
        Answer(response, HTTPResponse::HTTP_OK, log.LinesOf(path.substr(logPrefix.size())));
        return;
    }
    if (path.rfind(bodiesPrefix, 0) == 0) {
        Answer(response, HTTPResponse::HTTP_OK, log.BodiesOf(path.substr(bodiesPrefix.size())));
        return;
    }
    std::optional<FaultPlan> plan = ParseFaultPlan(path);
    if (!plan) {
        Answer(response, HTTPResponse::HTTP_BAD_REQUEST, "unknown directive\n");
        return;
    }
    // The range is logged as an empty string when the request has none.
    log.Record(plan->token, path, request.get("Range", ""));
    if (request.getMethod() == Poco::Net::HTTPRequest::HTTP_POST) {
        std::string body;
        Poco::StreamCopier::copyToString(request.stream(), body);
        log.RecordBody(plan->token, request.getContentType(), request.get("User-Agent", ""), body);
    }
    try {
        // Order matters: loop beats redirects, which beat halfheader, which beats serving the
        // file.
        if (plan->loop) {
            Redirect(response, path);
        } else if (plan->redirects > 0) {
            Redirect(response, plan->NextHop());
        } else if (plan->halfHeader) {
            SendHalfHeader(request, response);
        } else {
            if (!plan->awaitedFile.empty()) {
                WaitForFile(root / plan->awaitedFile);
            }
            ServeFile(request, response, *plan, root / plan->fileName);
        }
    } catch (const Poco::IOException&) {
        // The client went away mid-answer, which the tests provoke on purpose.
    }
}

FaultRequestHandlerFactory::FaultRequestHandlerFactory(std::filesystem::path root)
    : root(std::move(root)) {}

Poco::Net::HTTPRequestHandler* FaultRequestHandlerFactory::createRequestHandler(
    const Poco::Net::HTTPServerRequest&) {
    // One handler per request, all sharing the factory's root and log.
    return new FaultRequestHandler(root, log);
}

}  // namespace fault_server
