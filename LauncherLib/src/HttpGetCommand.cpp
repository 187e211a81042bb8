/*
 * Sends a GET to the address given as the parameter text, through a session bound by the command's
 * low-speed limit. It records the status and reads the body only for a 200.
 */
#include "LauncherLib/HttpGetCommand.h"

#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include "PocoRequest.h"
#include "RequestFailures.h"
#include "WatchedSession.h"

namespace LauncherLib {

void CHttpGetCommand::Execute(ResultMapPtr result) {
    RunReportingFailures(*this, *result, [&] { Get(*result); });
}

void CHttpGetCommand::Get(ResultMap& result) {
    Poco::URI uri(GetParams());
    WatchedSession session(uri, *this, GetLowSpeedLimit());
    Log("Create Session at " + uri.getHost() + ":" + std::to_string(uri.getPort()));
    Poco::Net::HTTPRequest request = MakeRequest(Poco::Net::HTTPRequest::HTTP_GET, uri);
    session.Send(request);

    Poco::Net::HTTPResponse response;
    session.Receive(response);
    // The code is stored for every status, so a failed answer still tells the caller which status
    // it got.
    result.Set("code", std::to_string(response.getStatus()));
    if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK) {
        result.Set("content", session.ReadWholeBody());
        SetSuccess();
    } else {
        SetFail();
    }
}

}  // namespace LauncherLib
