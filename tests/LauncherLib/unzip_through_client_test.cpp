// The client's whole path after a download, with the real unzip command: the archive that the
// download left in the install folder is unpacked into it and then deleted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "LauncherLib/LaunchClient.h"
#include "ScriptedCommand.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "plat/drive_map.h"
#include "plat/text.h"

using namespace LauncherLib;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kInstallDir = "C:\\Games\\Vael";

fs::path InstallFolder() {
    return plat::HostPathFromWindows(kInstallDir);
}

// Starts `client` with a download command that "downloads" `archive` into the install folder,
// and the real unzip command unless the test gives one.
void StartClient(LaunchClient& client, const std::string& archive,
                 vael::test::CommandBody unzip = nullptr) {
    fs::create_directories(InstallFolder());
    client.Init("", "");
    client.SetInstallDir(kInstallDir);
    vael::test::RegisterScripted(
        "httpurlgetbigfilecmd", [archive](CCommandBase& self, ResultMapPtr result) {
            vael::test::WriteFile(InstallFolder() / "Vael_1.2.3.zip", archive);
            result->Set("filename", "Vael_1.2.3.zip");
            self.SetSuccess();
        });
    if (unzip) {
        vael::test::RegisterScripted("UnzipCommand", unzip);
    }
    client.DownloadBigFile("http://dl.example.com/Vael_1.2.3.zip");
}

// The records up to the last one.
std::vector<NotifyInfo> RunClient(const std::string& archive,
                                  vael::test::CommandBody unzip = nullptr) {
    LaunchClient client;
    StartClient(client, archive, std::move(unzip));
    std::vector<NotifyInfo> records;
    for (int i = 0; i < 500; ++i) {
        NotifyInfo record = client.PopNotify();
        if (record.name.empty()) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        records.push_back(record);
        if (record.name == "DownloadBigFileOK" || record.name == "UnzipPatchFail" ||
            record.name == "DownloadBigFileFail") {
            break;
        }
    }
    return records;
}

std::vector<std::string> Names(const std::vector<NotifyInfo>& records) {
    std::vector<std::string> names;
    for (const NotifyInfo& record : records) {
        names.push_back(record.name);
    }
    return names;
}

TEST(UnzipThroughClient, AGoodArchiveIsInstalledAndDeleted) {
    std::string archive = vael::test::BuildZip(
        {{.name = "bin/"}, {.name = "bin/Play.exe", .data = "MZ game", .deflate = true}});

    EXPECT_EQ(Names(RunClient(archive)),
              (std::vector<std::string>{"DownloadBigFileBegin", "UnzipPatchBegin", "UnzipPatchOK",
                                        "DownloadBigFileOK"}));
    EXPECT_EQ(vael::test::ReadFile(InstallFolder() / "bin" / "Play.exe"), "MZ game");
    EXPECT_FALSE(fs::exists(InstallFolder() / "Vael_1.2.3.zip"));
}

// A damaged archive is deleted, so the next start downloads it again; one that could not be
// unpacked for the destination's reasons (a folder in the way, a full disk) stays, so the next
// start unpacks it again without downloading it. The last record says which.
TEST(UnzipThroughClient, AFailedUnpackingDeletesOnlyADamagedArchive) {
    struct Case {
        const char* label;
        vael::test::ZipEntry entry;
        const char* inTheWay;  // a file (or, with `full`, a link to /dev/full) at this path
        bool full;
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        {"damaged",
         {.name = "Play.exe", .data = "MZ game", .deflate = true, .corruptCrc = true},
         nullptr,
         false,
         "解压失败",
         false},
        {"a folder in the way",
         {.name = "bin/Play.exe", .data = "MZ"},
         "bin",
         false,
         "解压失败",
         true},
        {"a full disk",
         {.name = "Play.exe", .data = "MZ game", .deflate = true},
         "Play.exe",
         true,
         "解压失败：磁盘空间不足",
         true},
    };
    for (const Case& c : cases) {
        fs::remove_all(InstallFolder());
        fs::create_directories(InstallFolder());
        fs::path inTheWay = c.inTheWay ? InstallFolder() / c.inTheWay : fs::path();
        if (c.full) {
            fs::create_symlink("/dev/full", inTheWay);
        } else if (c.inTheWay) {
            vael::test::WriteFile(inTheWay, "in the way");
        }
        std::string archive = vael::test::BuildZip({c.entry});

        std::vector<NotifyInfo> records = RunClient(archive);

        EXPECT_EQ(Names(records), (std::vector<std::string>{"DownloadBigFileBegin",
                                                            "UnzipPatchBegin", "UnzipPatchFail"}))
            << c.label;
        EXPECT_EQ(records.back().content, plat::Utf8ToAnsi(c.text)) << c.label;
        EXPECT_EQ(fs::exists(InstallFolder() / "Vael_1.2.3.zip"), c.kept) << c.label;
    }
    fs::remove_all(InstallFolder());
}

// Closing the launcher while it unpacks cancels the unpacking: the downloaded archive stays for
// the next start instead of being deleted as if it were broken.
TEST(UnzipThroughClient, CancelledUnpackingKeepsTheArchive) {
    std::atomic<bool> unpacking{false};
    {
        LaunchClient client;
        StartClient(client, "archive bytes", [&](CCommandBase& self, ResultMapPtr) {
            unpacking = true;
            while (!self.IsCancelled()) {
                std::this_thread::sleep_for(1ms);
            }
        });
        for (int i = 0; i < 500 && !unpacking; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(unpacking);
    }
    EXPECT_EQ(vael::test::ReadFile(InstallFolder() / "Vael_1.2.3.zip"), "archive bytes");
    fs::remove(InstallFolder() / "Vael_1.2.3.zip");
}

TEST(UnzipThroughClient, AnExceptionWhileUnpackingStillEndsTheRun) {
    auto records = RunClient("archive bytes", [](CCommandBase&, ResultMapPtr) {
        throw std::runtime_error("out of luck");
    });
    EXPECT_EQ(Names(records), (std::vector<std::string>{"DownloadBigFileBegin", "UnzipPatchBegin",
                                                        "UnzipPatchFail"}));
    EXPECT_TRUE(fs::remove(InstallFolder() / "Vael_1.2.3.zip")) << "nothing says it is damaged";
}

}  // namespace
