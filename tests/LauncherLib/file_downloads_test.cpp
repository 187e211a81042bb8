// The two file download commands against nginx and the fault server on loopback. Both write
// into the current folder, which each test makes a fresh temporary folder.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "CurrentFolder.h"
#include "HttpServers.h"
#include "LauncherLib/CommandParams.h"
#include "LauncherLib/HttpGetFileCommand.h"
#include "LauncherLib/TransferProgress.h"
#include "LauncherLib/UrlHttpGetBigFileCommand.h"
#include "LauncherLib/UrlHttpGetFileCommand.h"
#include "TempDir.h"
#include "plat/drive_map.h"
#include "plat/text.h"

using namespace LauncherLib;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vael::test::ReadFile;
using vael::test::WriteFile;

namespace {

// The identity string the last test expects nginx to have logged three times, once for each
// download command.
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 6.3; rv:36.0) Gecko/20100101 Firefox/36.04";

// The result of one run: IsSuccess and a snapshot of the result map, taken after Execute has
// returned. Lookups on it read that copy, not the live map.
struct Outcome {
    bool success = false;
    ResultMap::Entries result;
};

// One file on the servers, named after the running test, fetched by the command of the
// parameter: "httpurlgetfilecmd" (libcurl) or "httpgetfilecmd" (POCO).
class FileDownload : public ::testing::TestWithParam<const char*> {
protected:
    // Puts seeded random bytes under the test's name in the folder the servers serve from, and
    // keeps them in content for the checks. Calling it again with another seed replaces the served
    // file with different bytes under the same name.
    void Serve(std::size_t size, unsigned seed = 1) {
        content = vael::test::RandomBytes(size, seed);
        WriteFile(vael::test::ServedFolder() / name, content);
    }

    // The test parameter picks the class. Both commands get an id ending in -1 and are driven
    // through the shared CDownloadCommand interface.
    std::unique_ptr<CDownloadCommand> Command(const std::string& url) const {
        if (Curl()) {
            return std::make_unique<CUrlHttpGetFileCommand>("httpurlgetfilecmd-1", url);
        }
        return std::make_unique<CHttpGetFileCommand>("httpgetfilecmd-1", url);
    }

    // Runs the command on the calling thread and returns only when it ends. The low-speed window
    // defaults to 60 seconds. The stall test passes 2, so a silent server fails well inside that
    // test's 10 second bound.
    Outcome Execute(const std::string& url, long lowSpeedSeconds = 60) {
        std::unique_ptr<CDownloadCommand> command = Command(url);
        command->SetLowSpeedLimit(1, lowSpeedSeconds);
        auto result = std::make_shared<ResultMap>();
        command->Execute(result);
        return {command->IsSuccess(), result->Snapshot()};
    }

    // Only the exact text "httpurlgetfilecmd" selects libcurl; any other parameter builds the POCO
    // command.
    bool Curl() const { return std::string(GetParam()) == "httpurlgetfilecmd"; }

    // The fault server path has the form /id/<name><directives>/<name>. For example, a.zip with
    // "/drop/300000" gives "/id/a.zip/drop/300000/a.zip", and the last segment still names the
    // file the command saves.
    std::string Faulty(const std::string& directives) const {
        return vael::test::FaultServerUrl("/id/" + name + directives + "/" + name);
    }

    // Members are built in declaration order, so the fresh current folder exists before name and
    // content are set.
    vael::test::CurrentFolder folder;
    std::string name = vael::test::UniqueFileName(".zip");
    std::string content;
};

// The second Serve puts 200000 different bytes under the same name. Matching them after the second
// run shows that the first 3 MiB + 77 byte file was replaced. The nginx log must hold exactly two
// 200 requests, so neither run was retried.
TEST_P(FileDownload, LandsByteIdenticalInTheCurrentFolderAndASecondRunReplacesIt) {
    Serve(3 * 1024 * 1024 + 77, 1);
    Outcome first = Execute(vael::test::NginxUrl("/" + name));
    EXPECT_TRUE(first.success) << first.result["Error"];
    EXPECT_EQ(first.result["code"], "200");
    EXPECT_EQ(first.result["filename"], name);
    EXPECT_EQ(first.result["percentage"], "100");
    EXPECT_EQ(first.result["write"], std::to_string(content.size()));
    EXPECT_EQ(first.result["contentlength"], std::to_string(content.size()));
    EXPECT_TRUE(ReadFile(folder / name) == content);
    // The body goes to name + ".tmp" first and is then moved into place, so nothing under that
    // name may remain after success.
    EXPECT_FALSE(fs::exists(folder / (name + ".tmp")));

    Serve(200000, 2);
    Outcome second = Execute(vael::test::NginxUrl("/" + name));
    EXPECT_TRUE(second.success) << second.result["Error"];
    EXPECT_TRUE(ReadFile(folder / name) == content);
    EXPECT_EQ(vael::test::NginxRequestsFor(name),
              (std::vector<std::string>(2, "/" + name + " - 200")));
}

// The file is removed before each directive, so the second check cannot pass on the first run's
// file.
TEST_P(FileDownload, BodyWithoutALengthIsReadToItsEnd) {
    Serve(1500000);
    for (const char* directives : {"/nolength", "/chunked/65536"}) {
        fs::remove(folder / name);
        Outcome run = Execute(Faulty(directives));
        EXPECT_TRUE(run.success) << directives << ": " << run.result["Error"];
        EXPECT_TRUE(ReadFile(folder / name) == content) << directives;
    }
}

// A body that ends before its announced length or inside its chunks fails at once and leaves
// the target as it was; so does an empty body without a length, which may be a lost one.
TEST_P(FileDownload, BodyEndingEarlyFailsPromptlyAndKeepsTheTarget) {
    // curlSeesIt is false only for the empty body without a length. There the failure must come
    // from the command's own completeness check, with the same text POCO gives.
    struct Case {
        const char* directives;
        bool curlSeesIt;  // libcurl fails the transfer itself (error 18, and no "code")
    };
    const Case cases[] = {
        {"/drop/300000", true},
        {"/length/1200000", true},
        {"/chunked/65536/drop/300000", true},
        {"/chunked/65536/drop/262144", true},
        {"/chunked/65536/drop/0", true},
        {"/nolength/drop/0", false},
    };
    Serve(1000000);
    for (const Case& c : cases) {
        // Each case starts from a known earlier file. The last check then shows that a failed run
        // never moves its partial download over the target.
        WriteFile(folder / name, "the earlier download");
        auto start = std::chrono::steady_clock::now();
        Outcome run = Execute(Faulty(c.directives));
        // The 5 second bound shows the early end is noticed at once, not after the 60 second
        // low-speed window.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.directives;
        EXPECT_FALSE(run.success) << c.directives;
        // 18 is libcurl's partial-file error. When libcurl fails the transfer itself, no HTTP
        // status is recorded under "code".
        if (Curl() && c.curlSeesIt) {
            EXPECT_EQ(run.result["Error"], "liburl error code: 18") << c.directives;
            EXPECT_EQ(run.result.count("code"), 0u) << c.directives;
        } else {
            EXPECT_EQ(run.result["Error"], plat::Utf8ToAnsi("文件下载不完整,请重试!"))
                << c.directives;
        }
        EXPECT_EQ(ReadFile(folder / name), "the earlier download") << c.directives;
    }
}

// POCO does not follow the redirect. It records the 302 and sets UseLibcurl to "true", and it
// saves nothing.
TEST_P(FileDownload, RedirectIsFollowedByLibcurlAndReportedByPoco) {
    Serve(100000);
    Outcome run = Execute(Faulty("/redirect/2"));
    if (Curl()) {
        EXPECT_TRUE(run.success) << run.result["Error"];
        EXPECT_TRUE(ReadFile(folder / name) == content);
    } else {
        EXPECT_FALSE(run.success);
        EXPECT_EQ(run.result["code"], "302");
        EXPECT_EQ(run.result["UseLibcurl"], "true");
        EXPECT_FALSE(fs::exists(folder / name));
    }
}

// Both commands record the 404 under "code" but word the error differently.
TEST_P(FileDownload, MissingFileFailsWithItsStatus) {
    Outcome run = Execute(vael::test::NginxUrl("/missing/" + name));
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.result["code"], "404");
    EXPECT_EQ(run.result["Error"], Curl() ? "Http error code: 404" : "Http Error");
    EXPECT_FALSE(fs::exists(folder / name));
}

// A folder with a file inside takes the target's name, so the finished download cannot be moved
// there, and the folder must be left as it was.
TEST_P(FileDownload, TargetThatCannotBeReplacedFailsTheRename) {
    Serve(50000);
    WriteFile(folder / name / "inside", "a folder where the file should go");
    Outcome run = Execute(vael::test::NginxUrl("/" + name));
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.result["Error"], plat::Utf8ToAnsi("移动文件失败,目标文件被占用!"));
    EXPECT_TRUE(fs::is_directory(folder / name));
}

// The temporary name is a symbolic link to /dev/full, whose writes fail with ENOSPC. The command's
// error text must end with the system message for that code.
TEST_P(FileDownload, WriteErrorFailsWithItsText) {
    Serve(2 * 1024 * 1024);
    fs::create_symlink("/dev/full", folder / (name + ".tmp"));
    Outcome run = Execute(Faulty("/pace/2000000"));
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.result["Error"], plat::Utf8ToAnsi("写入临时文件失败: ") + std::strerror(ENOSPC));
    EXPECT_FALSE(fs::exists(folder / name));
}

// 28 is libcurl's timeout error. POCO instead reports code -2 with its own unknown-error text.
TEST_P(FileDownload, StalledServerFailsWithinTheLimit) {
    Serve(1000000);
    auto start = std::chrono::steady_clock::now();
    Outcome run = Execute(Faulty("/stall/400000"), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(run.success);
    if (Curl()) {
        EXPECT_EQ(run.result["Error"], "liburl error code: 28");
        EXPECT_EQ(run.result.count("code"), 0u);
    } else {
        EXPECT_EQ(run.result["code"], "-2");
        EXPECT_EQ(run.result["content"], plat::Utf8ToAnsi("未知错误"));
    }
    EXPECT_FALSE(fs::exists(folder / name));
}

// The loop polls the live map until "write" reads "5000", which shows the transfer has stopped at
// the stall. The ASSERT fails if the command ends before that point.
TEST_P(FileDownload, CancellationEndsAStalledTransferWithin200Ms) {
    Serve(1000000);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<ResultMap>();
    std::unique_ptr<CDownloadCommand> command = Command(Faulty("/stall/5000"));
    command->SetCancelFlag(cancel);
    // The lambda captures command and result by reference. running.wait() below, and the future's
    // own destructor, keep the thread from outliving them.
    auto running = std::async(std::launch::async, [&] { command->Execute(result); });
    while (result->Get("write") != "5000") {
        ASSERT_EQ(running.wait_for(5ms), std::future_status::timeout);
    }
    auto cancelled = std::chrono::steady_clock::now();
    cancel->store(true);
    running.wait();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 200ms);
    EXPECT_FALSE(command->IsSuccess());
    EXPECT_FALSE(fs::exists(folder / name));
}

// An earlier resumed big-file download leaves its offset behind; counted here, it would put
// every sample above 90 per cent.
TEST_P(FileDownload, PercentageStartsAtZeroWhateverABigFileDownloadLeft) {
    Serve(400000);
    resumeOffset = 10 * 400000;
    auto result = std::make_shared<ResultMap>();
    std::unique_ptr<CDownloadCommand> command = Command(Faulty("/pace/400000"));
    auto running = std::async(std::launch::async, [&] { command->Execute(result); });
    std::vector<int> percentages;
    // Samples the live map every 5 ms while the command writes it. Empty readings are skipped,
    // because "percentage" is not set before the first progress report.
    while (running.wait_for(5ms) != std::future_status::ready) {
        std::string percentage = result->Get("percentage");
        if (!percentage.empty()) {
            percentages.push_back(std::stoi(percentage));
        }
    }
    // More than ten samples are needed, the first below 20 and all in rising order. The middle one
    // must be under 100, so progress must climb from zero instead of starting near the end.
    ASSERT_TRUE(command->IsSuccess()) << result->Get("Error");
    ASSERT_GT(percentages.size(), 10u);
    EXPECT_LT(percentages.front(), 20);
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    EXPECT_LT(percentages[percentages.size() / 2], 100);
    EXPECT_EQ(result->Get("percentage"), "100");
    EXPECT_NE(result->Get("speedKB"), "0");
}

// Every TEST_P above runs once with each command name.
INSTANTIATE_TEST_SUITE_P(BothCommands, FileDownload,
                         ::testing::Values("httpurlgetfilecmd", "httpgetfilecmd"));

// The address names the file; the browser identity is what nginx sees for every download.
TEST(DownloadUserAgent, EveryDownloadPresentsTheBrowserIdentity) {
    vael::test::CurrentFolder folder;
    std::string name = vael::test::UniqueFileName(".zip");
    WriteFile(vael::test::ServedFolder() / name, vael::test::RandomBytes(10000, 4));
    std::string url = vael::test::NginxUrl("/" + name);
    // The big-file command takes a Windows-style install path, so its host equivalent is created
    // first.
    fs::path installDir = plat::HostPathFromWindows("C:\\Games\\Vael");
    fs::create_directories(installDir);

    // All three commands write into one result map, because only nginx's user-agent log is checked
    // here.
    auto result = std::make_shared<ResultMap>();
    CUrlHttpGetFileCommand curlFile("httpurlgetfilecmd-1", url);
    curlFile.Execute(result);
    CHttpGetFileCommand pocoFile("httpgetfilecmd-2", url);
    pocoFile.Execute(result);
    CUrlHttpGetBigFileCommand bigFile("httpurlgetbigfilecmd-3",
                                      MapToJson({{"url", url}, {"path", "C:\\Games\\Vael"}}));
    bigFile.Execute(result);
    EXPECT_TRUE(curlFile.IsSuccess() && pocoFile.IsSuccess() && bigFile.IsSuccess());
    EXPECT_EQ(vael::test::NginxUserAgentsFor(name), (std::vector<std::string>(3, kUserAgent)));
}

}  // namespace
