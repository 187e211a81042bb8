/*
 * Builds the HTTP/1.1 request that the POCO commands send, with the engine's user agent and "/" as
 * the target when the address has neither path nor query.
 */
#include "PocoRequest.h"

#include "HttpIdentity.h"

namespace LauncherLib {
Poco::Net::HTTPRequest MakeRequest(const std::string& method, const Poco::URI& uri) {
    std::string target = uri.getPathAndQuery();
    Poco::Net::HTTPRequest request(method, target.empty() ? "/" : target,
                                   Poco::Net::HTTPMessage::HTTP_1_1);
    request.set("User-Agent", kUserAgent);
    return request;
}

}  // namespace LauncherLib
