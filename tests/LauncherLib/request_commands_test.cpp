// The request and file download commands without a server: what the client registers, and
// addresses that cannot be reached or parsed, run on a real worker one after another.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "CurrentFolder.h"
#include "LauncherLib/CommandManager.h"
#include "LauncherLib/CommandParams.h"
#include "LauncherLib/CommandRegistry.h"
#include "LauncherLib/HttpGetCommand.h"
#include "LauncherLib/HttpGetFileCommand.h"
#include "LauncherLib/HttpPostCommand.h"
#include "LauncherLib/LaunchClient.h"
#include "LauncherLib/UnZipCommand.h"
#include "LauncherLib/UrlHttpGetBigFileCommand.h"
#include "LauncherLib/UrlHttpGetFileCommand.h"
#include "LauncherLib/UrlHttpPostCommand.h"
#include "WaitUntil.h"

using namespace LauncherLib;

namespace {

// Nothing listens on port 1 of the loopback.
constexpr const char* kRefused = "http://127.0.0.1:1/files/Vael_1.2.3.zip";
// Port 99999 is above 65535, so parsing the URI fails before any connection is tried.
constexpr const char* kUnparsable = "http://127.0.0.1:99999/files/Vael_1.2.3.zip";

// The parameter text each command takes for an address.
std::string ParamsFor(const std::string& name, const std::string& url) {
    // The POST commands take JSON with "url", while the GET and file commands take the bare URL.
    if (name == "httppostcmd" || name == "httpcurlpostcmd") {
        return MapToJson({{"url", url}});
    }
    return url;
}

// The results of every command the worker ran, in order.
class ResultsSink : public ICommandNotify {
public:
    // Records a run only for state 1; the test counts these records as finished commands, one per
    // command.
    void OnNotify(CommandPtr command, int state, ResultMapPtr result) override {
        if (state == 1) {
            std::lock_guard<std::mutex> lock(m_lock);
            // The worker calls this from its own thread while the test polls Runs, so the copy is
            // made under the lock.
            m_runs.push_back({command->GetId(), command->IsSuccess(), result->Snapshot()});
        }
    }
    struct Run {
        std::string id;
        bool success;
        ResultMap::Entries result;
    };
    std::vector<Run> Runs() {
        std::lock_guard<std::mutex> lock(m_lock);
        // Returns a copy, so the caller reads it without holding the lock.
        return m_runs;
    }

private:
    std::mutex m_lock;
    std::vector<Run> m_runs;
};

template <typename Command>
bool Creates(const std::string& name) {
    // dynamic_cast checks the concrete class of the object the registry builds for the name.
    return dynamic_cast<Command*>(CreateCommand(name, "").get()) != nullptr;
}

TEST(RequestCommands, InitRegistersEveryCommandOfTheEngine) {
    LaunchClient client;
    client.Init("", "");
    EXPECT_TRUE(Creates<CHttpGetCommand>("httpgetcmd"));
    EXPECT_TRUE(Creates<CHttpPostCommand>("httppostcmd"));
    EXPECT_TRUE(Creates<CUrlHttpPostCommand>("httpcurlpostcmd"));
    EXPECT_TRUE(Creates<CHttpGetFileCommand>("httpgetfilecmd"));
    EXPECT_TRUE(Creates<CUrlHttpGetFileCommand>("httpurlgetfilecmd"));
    EXPECT_TRUE(Creates<CUrlHttpGetBigFileCommand>("httpurlgetbigfilecmd"));
    EXPECT_TRUE(Creates<CUnZipCommand>("UnzipCommand"));
    // Whatever name PostCommandName gives after Init can be created as well.
    EXPECT_TRUE(CreateCommand(client.PostCommandName(), "{}"));
}

// Every failure is reported in the result map, with "code" "-1" where the command writes a
// code for it; nothing leaves Execute, so the worker goes on with the command after it.
TEST(RequestCommands, UnreachableAndUnparsableAddressesFail) {
    // The check at the end looks in this folder for an archive a file command may have left.
    vael::test::CurrentFolder folder;
    LaunchClient client;
    client.Init("", "");
    const std::vector<std::string> names = {"httpgetcmd", "httppostcmd", "httpcurlpostcmd",
                                            "httpgetfilecmd", "httpurlgetfilecmd"};
    ResultsSink sink;
    // Start hands the sink to the manager, whose worker runs the added commands one after another.
    CCommandManager manager;
    manager.Start(&sink);
    // Ten commands: five names for the refused address, then the same five for the unparsable one.
    for (const char* url : {kRefused, kUnparsable}) {
        for (const std::string& name : names) {
            manager.AddCommand(CreateCommand(name, ParamsFor(name, url)));
        }
    }
    // This eleventh command shows that the worker got past all ten failures.
    CommandPtr last = CreateCommand("httpgetcmd", kRefused);
    manager.AddCommand(last);
    // Waits until all 11 runs are recorded.
    ASSERT_TRUE(vael::test::WaitUntil([&] { return sink.Runs().size() == 11; }));

    std::vector<ResultsSink::Run> runs = sink.Runs();
    EXPECT_EQ(runs.back().id, last->GetId());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ResultsSink::Run& run = runs[i];
        EXPECT_FALSE(run.success) << run.id;
        // Runs 5 to 9 (i from names.size() up to 2 × names.size() − 1) are the unparsable address,
        // because runs are recorded in the order the commands were added.
        bool unparsable = i >= names.size() && i < 2 * names.size();
        if (unparsable) {
            EXPECT_EQ(run.result.at("code"), "-1") << run.id;
            // rfind with position 0 checks that the content starts with the URI parser's message.
            EXPECT_EQ(run.result.at("content").rfind("Bad URI syntax", 0), 0u) << run.id;
            continue;
        }
        // httpurlgetfilecmd writes no code; it writes only "Error", with the libcurl error number.
        if (run.id.rfind("httpurlgetfilecmd", 0) == 0) {
            EXPECT_EQ(run.result.count("code"), 0u) << run.id;
            EXPECT_EQ(run.result.at("Error"), "liburl error code: 7") << run.id;
            continue;
        }
        EXPECT_EQ(run.result.at("code"), "-1") << run.id;
        // The curl POST reports libcurl's message; the other commands report the socket error
        // text.
        if (run.id.rfind("httpcurlpostcmd", 0) == 0) {
            EXPECT_EQ(run.result.at("content"), "Couldn't connect to server") << run.id;
        } else {
            EXPECT_EQ(run.result.at("content"), "Connection refused") << run.id;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Vael_1.2.3.zip"));
}

TEST(RequestCommands, PostParametersThatAreNoJsonObjectFailBeforeAnyRequest) {
    for (const char* name : {"httppostcmd", "httpcurlpostcmd"}) {
        // Text that is not JSON, a JSON array and an empty string each fail to parse as a JSON
        // object.
        for (const char* params : {"not json", "[1, 2]", ""}) {
            std::unique_ptr<CCommandBase> command;
            if (std::string(name) == "httppostcmd") {
                command = std::make_unique<CHttpPostCommand>("post-1", params);
            } else {
                command = std::make_unique<CUrlHttpPostCommand>("post-1", params);
            }
            auto result = std::make_shared<ResultMap>();
            command->Execute(result);
            EXPECT_FALSE(command->IsSuccess()) << name << " " << params;
            // The result holds only the error key, so nothing about a request was written.
            EXPECT_EQ(result->Snapshot(),
                      (ResultMap::Entries{{"error", "fail to parse json value"}}))
                << name << " " << params;
        }
    }
}

}  // namespace
