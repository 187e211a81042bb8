/*
 * Encodes the form fields as a URL-encoded body and posts it to the given address, through a
 * session bound by the command's low-speed limit. It records the status, with either the body of a
 * 200 or a status text as the content.
 */
#include "LauncherLib/HttpPostCommand.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include "PocoRequest.h"
#include "PostForm.h"
#include "WatchedSession.h"

namespace LauncherLib {

void CHttpPostCommand::Execute(ResultMapPtr result) {
    RunPost(*this, *result, [&](const PostParams& params) { Post(params, *result); });
}

void CHttpPostCommand::Post(const PostParams& params, ResultMap& result) {
    Poco::URI uri(params.url);
    WatchedSession session(uri, *this, GetLowSpeedLimit());
    Poco::Net::HTTPRequest request = MakeRequest(Poco::Net::HTTPRequest::HTTP_POST, uri);
    std::string form = EncodedForm(params.fields);
    request.setContentType(Poco::Net::HTMLForm::ENCODING_URL);
    // The declared length is the encoded form's byte count, so the server knows where the body
    // sent with the headers ends.
    request.setContentLength(static_cast<std::streamsize>(form.size()));
    session.Send(request, form);

    Poco::Net::HTTPResponse response;
    session.Receive(response);
    result.Set("code", std::to_string(response.getStatus()));
    if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK) {
        result.Set("content", session.ReadWholeBody());
        SetSuccess();
    } else {
        result.Set("content", HttpCodeText(response.getStatus()));
        SetFail();
    }
}

}  // namespace LauncherLib
