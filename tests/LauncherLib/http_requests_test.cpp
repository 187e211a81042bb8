// The GET and the two POST commands against nginx and the fault server on loopback; the fault
// server records what the POSTs sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "HttpServers.h"
#include "LauncherLib/CommandParams.h"
#include "LauncherLib/HttpGetCommand.h"
#include "LauncherLib/HttpPostCommand.h"
#include "LauncherLib/UrlHttpPostCommand.h"
#include "TempDir.h"
#include "plat/text.h"

using namespace LauncherLib;
using namespace std::chrono_literals;

namespace {

// The User-Agent header that every request command is expected to send; the nginx log and the
// fault server's records are compared against it.
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 6.3; rv:36.0) Gecko/20100101 Firefox/36.04";
// The Content-Type the POST commands send; the fault server records it before the user agent,
// separated by a tab.
constexpr const char* kFormType = "application/x-www-form-urlencoded";

// The success flag and a snapshot of the result map, taken after one Execute call.
struct Outcome {
    bool success = false;
    ResultMap::Entries result;
};

// Runs the command on the calling thread with a new result map, and reads IsSuccess only after
// Execute has returned, so the flag belongs to this run.
Outcome RunCommand(CCommandBase& command) {
    auto result = std::make_shared<ResultMap>();
    command.Execute(result);
    return {command.IsSuccess(), result->Snapshot()};
}

// A reply file on the servers, named after the running test.
class Requests : public ::testing::Test {
protected:
    // Writes the reply under the test's unique name into the folder both servers serve, so each
    // test reads its own file and the fault server's records can be filtered by that name.
    void SetUp() override { vael::test::WriteFile(vael::test::ServedFolder() / name, reply); }

    // The test name comes first in the path, then directives, then the file to serve; for example
    // name "x.txt" with directives "/chunked/4096" gives "/id/x.txt/chunked/4096/x.txt".
    std::string Faulty(const std::string& directives, const std::string& file) const {
        return vael::test::FaultServerUrl("/id/" + name + directives + "/" + file);
    }

    std::string name = vael::test::UniqueFileName(".txt");
    // A JSON head followed by 20000 random bytes makes the body binary and longer than several
    // 4096-byte chunks, so a byte comparison shows any cut or re-encoding.
    std::string reply = "{\"gameInfos\":[]}\n" + vael::test::RandomBytes(20000, 3);
};

TEST_F(Requests, GetTakesTheBodyOf200AndOnlyTheStatusOfAnythingElse) {
    std::vector<std::string> log;
    CHttpGetCommand found("httpgetcmd-1", vael::test::NginxUrl("/" + name));
    // Collects the command's log lines; the test expects only the session line.
    found.SetLogSink([&](std::string line) { log.push_back(std::move(line)); });
    Outcome ok = RunCommand(found);
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.result, (ResultMap::Entries{{"code", "200"}, {"content", reply}}));
    std::string url = vael::test::NginxUrl("");
    EXPECT_EQ(log, (std::vector<std::string>{"Create Session at " + url.substr(7)}));

    CHttpGetCommand missing("httpgetcmd-2", vael::test::NginxUrl("/missing/" + name));
    Outcome notFound = RunCommand(missing);
    EXPECT_FALSE(notFound.success);
    // For a non-200 answer the result holds only the code, and none of the body nginx sent.
    EXPECT_EQ(notFound.result, (ResultMap::Entries{{"code", "404"}}));

    CHttpGetCommand moved("httpgetcmd-3", vael::test::NginxUrl("/moved/" + name));
    Outcome redirected = RunCommand(moved);
    EXPECT_FALSE(redirected.success);
    // The GET command does not follow the redirect; the 302 itself is the result.
    EXPECT_EQ(redirected.result, (ResultMap::Entries{{"code", "302"}}));
    // All three requests reach nginx with the same user agent, including the two that fail.
    EXPECT_EQ(vael::test::NginxUserAgentsFor(name), (std::vector<std::string>(3, kUserAgent)));
}

// Both POST commands, by name.
class Posts : public Requests, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter text is built by hand so that "params" can be any JSON, such as null or an
    // object. The test parameter chooses which POST command runs.
    Outcome Post(const std::string& url, const std::string& params) {
        std::string text = "{\"url\":\"" + url + "\"" + params + "}";
        std::unique_ptr<CCommandBase> command;
        if (std::string(GetParam()) == "httppostcmd") {
            command = std::make_unique<CHttpPostCommand>("httppostcmd-1", text);
        } else {
            command = std::make_unique<CUrlHttpPostCommand>("httpcurlpostcmd-1", text);
        }
        return RunCommand(*command);
    }

    // Only the curl-based command follows redirects; the other one reports the redirect's code.
    bool Follows() const { return std::string(GetParam()) == "httpcurlpostcmd"; }
};

TEST_P(Posts, FieldsGoInAscendingNameOrderWithTheLaterOfTwoNames) {
    // The params array mixes an object with two keys, a repeated name "a", a number value, an
    // empty object and a bare string.
    Outcome run =
        Post(Faulty("", name), R"(,"params":[{"b":"2","ignored":"x"},{"a":"1"},{"B":"x y&z=1"},)"
                               R"({"a":"3"},{"n":5},{},"c"])");
    EXPECT_TRUE(run.success);
    EXPECT_EQ(run.result, (ResultMap::Entries{{"code", "200"}, {"content", reply}}));
    // Expected body: "B" sorts before "a" because names are compared byte by byte, the later "a"
    // (3) replaces the earlier one (1), "ignored", the number, {} and "c" add nothing, and space,
    // & and = are percent-encoded.
    EXPECT_EQ(vael::test::FaultServerBodies(name),
              (std::vector<std::string>{std::string(kFormType) + "\t" + kUserAgent +
                                        "\tB=x%20y%26z%3D1&a=3&b=2"}));
}

TEST_P(Posts, MissingNullOrOtherParamsSendAnEmptyForm) {
    // A missing params key, null, and an object instead of an array each still send a request, and
    // each succeeds.
    for (const char* params : {"", R"(,"params":null)", R"(,"params":{"a":"1"})"}) {
        Outcome run = Post(Faulty("", name), params);
        EXPECT_TRUE(run.success) << params;
    }
    std::string empty = std::string(kFormType) + "\t" + kUserAgent + "\t";
    // One record per loop pass: the form type, the user agent and nothing after the second tab.
    EXPECT_EQ(vael::test::FaultServerBodies(name), (std::vector<std::string>(3, empty)));
}

TEST_P(Posts, AnswersOtherThan200GiveTheirCode) {
    Outcome missing = Post(Faulty("", "missing.txt"), "");
    EXPECT_FALSE(missing.success);
    // Unlike the GET command, the POST commands also write a content text made from the code.
    EXPECT_EQ(missing.result, (ResultMap::Entries{{"code", "404"}, {"content", "http code 404"}}));

    // The "/redirect/2" directive makes the fault server answer with redirects before it serves
    // the file.
    Outcome redirected = Post(Faulty("/redirect/2", name), R"(,"params":[{"a":"1"}])");
    if (Follows()) {
        EXPECT_TRUE(redirected.success);
        EXPECT_EQ(redirected.result, (ResultMap::Entries{{"code", "200"}, {"content", reply}}));
        // Four requests are recorded under this test's name: the 404 request above, plus the first
        // request and two more while following the redirects.
        EXPECT_EQ(vael::test::FaultServerRequests(name).size(), 4u);
    } else {
        EXPECT_FALSE(redirected.success);
        EXPECT_EQ(redirected.result,
                  (ResultMap::Entries{{"code", "302"}, {"content", "http code 302"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(BothCommands, Posts, ::testing::Values("httppostcmd", "httpcurlpostcmd"));

// The three request commands by name, each with a stall limit of 2 s, against answers that the
// fault server cuts short, sends in chunks or never finishes.
class Answers : public Requests, public ::testing::WithParamInterface<const char*> {
protected:
    // GET takes the URL itself as its parameter text, and both POST commands take a JSON object
    // with "url".
    std::unique_ptr<CDownloadCommand> Command(const std::string& directives) const {
        std::string url = Faulty(directives, name);
        std::string command = GetParam();
        std::unique_ptr<CDownloadCommand> made;
        if (command == "httpgetcmd") {
            made = std::make_unique<CHttpGetCommand>("httpgetcmd-1", url);
        } else if (command == "httppostcmd") {
            made = std::make_unique<CHttpPostCommand>("httppostcmd-1", MapToJson({{"url", url}}));
        } else {
            made = std::make_unique<CUrlHttpPostCommand>("httpcurlpostcmd-1",
                                                         MapToJson({{"url", url}}));
        }
        // Sets the stall limit of 2 s that the time-out test measures against.
        made->SetLowSpeedLimit(1, 2);
        return made;
    }

    Outcome Run(const std::string& directives) const { return RunCommand(*Command(directives)); }

    bool Curl() const { return std::string(GetParam()) == "httpcurlpostcmd"; }
};

TEST_P(Answers, AChunkedBodyArrivesWhole) {
    // The reply is sent in 4096-byte chunks, so it spans several chunks and the last one is
    // partial.
    Outcome run = Run("/chunked/4096");
    // On failure the content holds the error text, which is printed to help diagnosis.
    EXPECT_TRUE(run.success) << run.result["content"];
    // EXPECT_TRUE is used instead of EXPECT_EQ so that a mismatch does not print 20 kB of binary.
    EXPECT_TRUE(run.result["content"] == reply);
}

// A connection that ends before the announced length, inside a chunk or between two chunks
// is a network failure, not an answer.
TEST_P(Answers, ABodyThatEndsEarlyFails) {
    // The four cuts: a plain body at 10000 bytes, a chunked body inside a chunk (10000 is not a
    // multiple of 4096), a chunked body exactly between chunks (8192 = 2 × 4096), and a cut right
    // after the header.
    for (const char* directives :
         {"/drop/10000", "/chunked/4096/drop/10000", "/chunked/4096/drop/8192", "/drop/0"}) {
        Outcome run = Run(directives);
        EXPECT_FALSE(run.success) << directives;
        // "-1" marks a network failure rather than an HTTP status.
        EXPECT_EQ(run.result["code"], "-1") << directives;
        EXPECT_NE(run.result["content"], "") << directives;
        // The content must be an error text and not part of the reply, so a partial body cannot
        // pass as content.
        EXPECT_EQ(reply.find(run.result["content"]), std::string::npos) << directives;
    }
}

// A server that stops sending (before its header is whole, right after it, or in the body)
// holds a request no longer than the stall limit; through POCO that is a receive time-out.
TEST_P(Answers, ASilentServerEndsTheRequestAtTheStallLimit) {
    // The server goes silent before its header is complete, right after the header, and after
    // 10000 body bytes.
    for (const char* directives : {"/halfheader", "/stall/0", "/stall/10000"}) {
        auto start = std::chrono::steady_clock::now();
        Outcome run = Run(directives);
        // A bound of 10 s leaves room above the 2 s stall limit but still catches a request that
        // hangs.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << directives;
        EXPECT_FALSE(run.success) << directives;
        // The curl command reports the libcurl time-out text under "-1"; the others report "-2"
        // with a fixed text converted by plat::Utf8ToAnsi.
        if (Curl()) {
            EXPECT_EQ(run.result["code"], "-1") << directives;
            EXPECT_EQ(run.result["content"], "Timeout was reached") << directives;
        } else {
            EXPECT_EQ(run.result["code"], "-2") << directives;
            EXPECT_EQ(run.result["content"], plat::Utf8ToAnsi("未知错误")) << directives;
        }
    }
}

// Closing the launcher sets the cancel flag: a request to a server that trickles its answer
// ends at once.
TEST_P(Answers, CancellingEndsATricklingRequestWithin200Ms) {
    // The flag is shared with the command, which checks it while the transfer runs.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // The "/pace/20" directive makes the server trickle its answer, so the request keeps running
    // until it is cancelled.
    std::unique_ptr<CDownloadCommand> command = Command("/pace/20");
    command->SetCancelFlag(cancel);
    auto result = std::make_shared<ResultMap>();
    // Execute runs on another thread so that this thread can set the flag; command and result are
    // captured by reference and stay alive because running.wait() is called below.
    auto running = std::async(std::launch::async, [&] { command->Execute(result); });
    // A request still running after 500 ms shows it is trickling before the test cancels it.
    ASSERT_EQ(running.wait_for(500ms), std::future_status::timeout);
    auto cancelled = std::chrono::steady_clock::now();
    cancel->store(true);
    running.wait();
    // The time is measured from the store, so it covers only the reaction to the flag.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 200ms);
    EXPECT_FALSE(command->IsSuccess());
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, Answers,
                         ::testing::Values("httpgetcmd", "httppostcmd", "httpcurlpostcmd"));

}  // namespace
