// The request that the engine's commands send through POCO.
#pragma once

#include <Poco/Net/HTTPRequest.h>
#include <Poco/URI.h>

#include <string>

namespace LauncherLib {

// A request with version "HTTP/1.1" for the address's path and query ("/" when it has none),
// carrying the engine's browser identity.
Poco::Net::HTTPRequest MakeRequest(const std::string& method, const Poco::URI& uri);

}  // namespace LauncherLib
