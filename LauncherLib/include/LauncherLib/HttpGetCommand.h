// "httpgetcmd": sends one GET through POCO to the address given as the parameter text and puts
// the status into "code" and, for 200, the whole body into "content".
#pragma once

#include "LauncherLib/DownloadCommand.h"

namespace LauncherLib {

class CHttpGetCommand : public CDownloadCommand {
public:
    using CDownloadCommand::CDownloadCommand;

    void Execute(ResultMapPtr result) override;

private:
    void Get(ResultMap& result);
};

}  // namespace LauncherLib
