// "httpcurlpostcmd": the form POST of "httppostcmd" sent through libcurl, which follows
// redirects. Same parameters and results.
#pragma once

#include "LauncherLib/DownloadCommand.h"

namespace LauncherLib {

struct PostParams;

class CUrlHttpPostCommand : public CDownloadCommand {
public:
    using CDownloadCommand::CDownloadCommand;

    void Execute(ResultMapPtr result) override;

private:
    void Post(const PostParams& params, ResultMap& result);
};

}  // namespace LauncherLib
