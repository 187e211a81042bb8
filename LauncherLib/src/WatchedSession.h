// A POCO client session whose answer is read under watch: no wait for the network lasts more
// than 100 ms before the command's cancel flag and the stall limit are looked at again, and the
// body is read by its own framing (its announced length, its chunks, or the end of the
// connection), so that a body that ends early is told from a whole one. POCO's own body
// streams end quietly there: they take a connection that closes inside the body for its end.
#pragma once

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "LauncherLib/CommandBase.h"
#include "LauncherLib/LowSpeedLimit.h"

namespace LauncherLib {

class WatchedSession : public Poco::Net::HTTPClientSession {
public:
    // A session to the address's host and port for `command`, which may cancel it.
    WatchedSession(const Poco::URI& uri, const CCommandBase& command, const LowSpeedLimit& limit);

    // Sends `request` with `body` and waits until the answer begins to arrive.
    void Send(Poco::Net::HTTPRequest& request, const std::string& body = "");
    // Reads the answer's header into `response`; its body is read with ReadBody.
    void Receive(Poco::Net::HTTPResponse& response);

    // Up to `size` bytes of the body: what arrives within about 100 ms, at least one byte; 0
    // once the body is whole. Throws BodyEndedEarly when the connection ends before that,
    // TransferStopped when the command is cancelled, Poco::TimeoutException when the server
    // sends too little for too long, and Poco::Net::MessageException at chunks it cannot read.
    // Receive throws the same for the header.
    std::size_t ReadBody(char* out, std::size_t size);
    // The whole body, as ReadBody reads it.
    std::string ReadWholeBody();

private:
    enum class Framing { Length, Chunks, UntilClosed };

    bool DataReady();
    void WaitForData();
    void Check();
    std::size_t ReadSome(char* out, std::size_t size);
    std::size_t ReadFramed(char* out, std::size_t size);
    std::size_t ReadChunked(char* out, std::size_t size);
    std::string ReadLine();
    std::uint64_t ReadChunkSize();
    void ReadTrailer();

    const CCommandBase& command;
    LowSpeedLimit limit;
    StallWatch stall;
    std::uint64_t received = 0;  // body bytes so far, for the stall watch
    Framing framing = Framing::UntilClosed;
    std::uint64_t left = 0;  // of the announced length, or of the current chunk
    bool whole = false;
};

}  // namespace LauncherLib
