/*
 * Tests LaunchClient's full-client download, in which DownloadBigFile runs "httpurlgetbigfilecmd"
 * and then "UnzipCommand" on the client's worker. Each test registers scripted versions of the two
 * commands through RegisterScripted and then reads the queued notification records with PopNotify
 * until an end record arrives. The scripted commands save the parameters and result map they were
 * given into m_seen and end the way each case asks. The assertions then check the parameters the
 * client builds, that one map is shared by both commands and GetProgressResult, which records
 * follow each outcome, and whether the archive is deleted. The last tests read progress while the
 * worker writes it, and time how long destroying the client takes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "LauncherLib/CommandParams.h"
#include "LauncherLib/LaunchClient.h"
#include "LauncherLib/UnZipCommand.h"
#include "ScriptedCommand.h"
#include "TempDir.h"
#include "plat/drive_map.h"
#include "plat/text.h"

using namespace LauncherLib;
using namespace std::chrono_literals;
using vael::test::RegisterScripted;

namespace {

// "Vael_1.2.3.zip" is also the archive name used by the expected records, the archive path and the
// unzip parameters.
constexpr const char* kUrl = "http://dl.example.com/client/Vael_1.2.3.zip";
constexpr const char* kInstallDir = "C:\\Games\\Vael";

// The three records after which one DownloadBigFile call queues nothing more; RecordsUntilEnd
// stops on them.
bool IsEndRecord(const std::string& name) {
    return name == "DownloadBigFileOK" || name == "UnzipPatchFail" || name == "DownloadBigFileFail";
}

// Expected record texts go through plat::Utf8ToAnsi, the same conversion the client's record texts
// are compared in.
std::string Gbk(const char* utf8) {
    return plat::Utf8ToAnsi(utf8);
}

// What the stand-in commands saw, for the assertions.
struct Seen {
    // The map the download command received; it is compared by pointer with the unzip map and with
    // GetProgressResult.
    ResultMapPtr downloadMap;
    std::string downloadParams;
    std::string unzipParams;
    // Taken before the scripted unzip writes its own keys, so it shows the state the client handed
    // over.
    bool unzipMapWasEmpty = false;
    ResultMapPtr unzipMap;
};

class LaunchClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host folder behind the Windows install directory must exist so the scripted commands
        // can write the archive into it.
        std::filesystem::create_directories(plat::HostPathFromWindows(kInstallDir));
        // Init registers the engine's commands; the RegisterScripted calls each test makes
        // afterwards supply the two commands DownloadBigFile runs.
        m_client.Init("", "");
        m_client.SetInstallDir(kInstallDir);
    }

    // The download stand-in writes "filename" and the archive (so that its deletion shows),
    // then ends as the test says.
    void DownloadEnds(bool success, ResultMap::Entries keys) {
        // Keys are written before the archive and before the outcome is set, so the client finds
        // them in the map when the command ends.
        RegisterScripted("httpurlgetbigfilecmd",
                         [this, success, keys](CCommandBase& self, ResultMapPtr result) {
                             m_seen.downloadMap = result;
                             m_seen.downloadParams = self.GetParams();
                             for (const auto& [key, value] : keys) {
                                 result->Set(key, value);
                             }
                             // The archive is written even when the download fails, so the failure
                             // cases can show that it is left in place.
                             vael::test::WriteFile(ArchiveHostPath(), "PK");
                             if (success) {
                                 self.SetSuccess();
                             } else {
                                 // A failed download also writes kArchiveDamaged, yet the
                                 // download-failure cases expect only a DownloadBigFileFail
                                 // record.
                                 result->Set(kUnzipFailureKey, kArchiveDamaged);
                             }
                         });
    }

    void UnzipEnds(bool success, std::string tag = "") {
        RegisterScripted("UnzipCommand",
                         [this, success, tag](CCommandBase& self, ResultMapPtr result) {
                             m_seen.unzipParams = self.GetParams();
                             m_seen.unzipMapWasEmpty = result->Snapshot().empty();
                             m_seen.unzipMap = result;
                             // The counts go into the shared map, where "unzipCount" is later read
                             // back through GetProgressResult.
                             result->Set("unzipTotalCount", "3");
                             result->Set("unzipCount", "3");
                             // A non-empty tag on a successful unzip is the UnzipLeavesItsTagSet
                             // case, whose records have no UnzipPatchOK.
                             self.SetTag(tag);
                             if (success) {
                                 self.SetSuccess();
                             } else {
                                 result->Set(kUnzipFailureKey, kArchiveDamaged);
                             }
                         });
    }

    // PopNotify returns a record with an empty name when the queue is empty. This loop then sleeps
    // 10 ms, for at most 500 polls, and collects records up to and including the first end record;
    // a run that never ends returns whatever arrived.
    std::vector<NotifyInfo> RecordsUntilEnd() {
        std::vector<NotifyInfo> records;
        for (int i = 0; i < 500; ++i) {
            NotifyInfo info = m_client.PopNotify();
            if (info.name.empty()) {
                std::this_thread::sleep_for(10ms);
                continue;
            }
            records.push_back(info);
            if (IsEndRecord(info.name)) {
                break;
            }
        }
        return records;
    }

    // The archive path: install directory plus archive name, mapped to the host file system.
    static std::filesystem::path ArchiveHostPath() {
        return plat::HostPathFromWindows(std::string(kInstallDir) + "\\Vael_1.2.3.zip");
    }

    Seen m_seen;
    LaunchClient m_client;
};

// Joins name and content with "|" so a whole record sequence compares and prints as strings.
std::vector<std::string> Describe(const std::vector<NotifyInfo>& records) {
    std::vector<std::string> lines;
    for (const NotifyInfo& r : records) {
        lines.push_back(r.name + "|" + r.content);
    }
    return lines;
}

TEST_F(LaunchClientTest, PopNotifyOnEmptyQueueGivesEmptyRecord) {
    NotifyInfo info = m_client.PopNotify();
    EXPECT_TRUE(info.name.empty());
    EXPECT_TRUE(info.content.empty());
    // A second pop on the still empty queue is empty as well.
    EXPECT_TRUE(m_client.PopNotify().name.empty());
}

TEST_F(LaunchClientTest, SuccessfulDownloadIsUnpackedAndArchiveDeleted) {
    // "filename" gives the archive name that appears in the Begin records and the unzip
    // parameters.
    DownloadEnds(true, {{"filename", "Vael_1.2.3.zip"}, {"percentage", "100"}});
    UnzipEnds(true);
    m_client.DownloadBigFile(kUrl);

    EXPECT_EQ(Describe(RecordsUntilEnd()),
              (std::vector<std::string>{
                  "DownloadBigFileBegin|" + Gbk("开始下载 ") + "Vael_1.2.3.zip",
                  "UnzipPatchBegin|" + Gbk("开始解压补丁文件") + "Vael_1.2.3.zip",
                  "UnzipPatchOK|" + Gbk("解压完毕"),
                  "DownloadBigFileOK|" + Gbk("下载完整客户端完成"),
              }));
    // The download command gets the install directory as "path" and the URL.
    EXPECT_EQ(m_seen.downloadParams, MapToJson({{"path", kInstallDir}, {"url", kUrl}}));
    // Unzip gets the install directory with a trailing backslash as destdir, and the archive path
    // as zipfile.
    EXPECT_EQ(m_seen.unzipParams,
              MapToJson({{"destdir", std::string(kInstallDir) + "\\"},
                         {"zipfile", std::string(kInstallDir) + "\\Vael_1.2.3.zip"}}));
    // Together with the next check: unzip receives the same map object, and the client has emptied
    // it between the two commands.
    EXPECT_TRUE(m_seen.unzipMapWasEmpty);
    EXPECT_EQ(m_seen.unzipMap, m_seen.downloadMap);
    // Progress readers get that same map, so after the run it holds unzip's counts.
    EXPECT_EQ(m_client.GetProgressResult(), m_seen.downloadMap);
    EXPECT_EQ(m_client.GetProgressResult()->Get("unzipCount"), "3");
    // After the unzip the archive has been deleted.
    EXPECT_FALSE(std::filesystem::exists(ArchiveHostPath()));
}

struct FailureCase {
    const char* name;
    bool downloadOk;
    ResultMap::Entries downloadKeys;
    bool unzipOk;
    std::string unzipTag;
    std::vector<std::string> tail;  // the records after "DownloadBigFileBegin"
    bool archiveDeleted;
};

// Failure messages print only the case name.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class LaunchClientOutcome : public LaunchClientTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LaunchClientOutcome, QueuesTheRecordsOfTheOutcome) {
    const FailureCase& c = GetParam();
    DownloadEnds(c.downloadOk, c.downloadKeys);
    UnzipEnds(c.unzipOk, c.unzipTag);
    m_client.DownloadBigFile(kUrl);

    std::vector<std::string> records = Describe(RecordsUntilEnd());
    ASSERT_FALSE(records.empty());
    // Drops DownloadBigFileBegin, whose text depends on the "filename" key that one case leaves
    // out.
    records.erase(records.begin());
    EXPECT_EQ(records, c.tail);
    // The archive stays after a failed download and is deleted whenever unzip ran, whether or not
    // it succeeded.
    EXPECT_EQ(std::filesystem::exists(ArchiveHostPath()), !c.archiveDeleted);
}

// A failed download's record carries the "Error" key as content, which is empty when the key is
// missing. The unzip outcome chooses between UnzipPatchFail and DownloadBigFileOK, and a tag set
// on a successful unzip drops the UnzipPatchOK record.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchClientOutcome,
    ::testing::Values(
        FailureCase{"DownloadFailsWithError",
                    false,
                    {{"filename", "Vael_1.2.3.zip"}, {"Error", "Http error code: 404"}},
                    true,
                    "",
                    {"DownloadBigFileFail|Http error code: 404"},
                    false},
        FailureCase{"DownloadFailsWithoutError",
                    false,
                    {{"code", "-1"}, {"content", "x"}},
                    true,
                    "",
                    {"DownloadBigFileFail|"},
                    false},
        FailureCase{"UnzipFindsTheArchiveDamaged",
                    true,
                    {{"filename", "Vael_1.2.3.zip"}},
                    false,
                    "",
                    {"UnzipPatchBegin|" + plat::Utf8ToAnsi("开始解压补丁文件") + "Vael_1.2.3.zip",
                     "UnzipPatchFail|" + plat::Utf8ToAnsi("解压失败")},
                    true},
        FailureCase{"UnzipLeavesItsTagSet",
                    true,
                    {{"filename", "Vael_1.2.3.zip"}},
                    true,
                    "Vael/Play.exe",
                    {"UnzipPatchBegin|" + plat::Utf8ToAnsi("开始解压补丁文件") + "Vael_1.2.3.zip",
                     "DownloadBigFileOK|" + plat::Utf8ToAnsi("下载完整客户端完成")},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchClientTest, ProgressIsReadableWhileTheWorkerWritesIt) {
    std::atomic<bool> writing{true};
    // Writes 20000 rounds of three progress keys as fast as it can while the main thread reads
    // them, so reads and writes overlap.
    RegisterScripted("httpurlgetbigfilecmd", [&writing](CCommandBase& self, ResultMapPtr result) {
        for (int i = 0; i < 20000; ++i) {
            result->Set("percentage", std::to_string(i % 101));
            result->Set("speedKB", std::to_string(i));
            result->Set("write", std::to_string(i * 1000));
        }
        writing = false;
        // The download fails, so no unzip runs and the last record is DownloadBigFileFail.
        self.SetFail();
    });
    m_client.DownloadBigFile(kUrl);

    int reads = 0;
    // GetProgressResult can be null before the command starts, so reads are counted only once a
    // map exists.
    while (writing) {
        if (ResultMapPtr progress = m_client.GetProgressResult()) {
            std::string percentage = progress->Get("percentage");
            // Every percentage written is i % 101, so any value read must be at most 100.
            ASSERT_TRUE(percentage.empty() || std::stoi(percentage) <= 100);
            progress->Get("speedKB");
            ++reads;
        }
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(RecordsUntilEnd().back().name, "DownloadBigFileFail");
}

TEST(LaunchClientLifetime, DestroyingTheClientCancelsARunningCommand) {
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    // The client lives on the heap so that reset() times its destructor alone.
    auto client = std::make_unique<LaunchClient>();
    client->Init("", "");
    // The command waits up to 30 s for IsCancelled, so a destructor that did not cancel it would
    // exceed the 200 ms limit by far.
    RegisterScripted("httpurlgetbigfilecmd", [&](CCommandBase& self, ResultMapPtr) {
        started = true;
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!self.IsCancelled() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        sawCancel = self.IsCancelled();
    });
    client->SetInstallDir(kInstallDir);
    client->DownloadBigFile(kUrl);
    // Waits until the command is running, so the reset below meets a command in progress.
    while (!started) {
        std::this_thread::sleep_for(1ms);
    }

    auto begin = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 200ms);
    // Shows the command ended because it saw the cancel flag, not because its 30 s deadline
    // passed.
    EXPECT_TRUE(sawCancel);
}

TEST(LaunchClientLifetime, DestroyingAnIdleClientIsPrompt) {
    auto client = std::make_unique<LaunchClient>();
    client->Init("", "");
    // Gives the worker time to reach its idle state before the client is destroyed.
    std::this_thread::sleep_for(20ms);
    auto begin = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 200ms);
}

TEST(LaunchClientPost, PostCommandNameAfterInitIsTheCurlOne) {
    LaunchClient client;
    // Before Init the client names "httppostcmd"; after Init it names "httpcurlpostcmd".
    EXPECT_EQ(client.PostCommandName(), "httppostcmd");
    client.Init("", "");
    EXPECT_EQ(client.PostCommandName(), "httpcurlpostcmd");
}

}  // namespace
