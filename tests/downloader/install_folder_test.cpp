// The install folder's checks before a download: the drive, the game's folder name, the length
// of the install records and the folder levels made on disk; the folder memo; the progress
// texts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "FolderMemo.h"
#include "InstallFolder.h"
#include "ProgressText.h"
#include "TempDir.h"
#include "plat/drive_map.h"
#include "plat/text.h"

namespace fs = std::filesystem;
using vael::test::ReadFile;
using vael::test::TempDir;
using vael::test::WriteFile;

namespace {

// Drive D: of the prefix is a temporary folder.
class InstallFolder : public ::testing::Test {
protected:
    // Any d: link left by an earlier run is removed first, because making a symlink fails when the
    // name is already taken; D: then points at this test's own temporary folder.
    void SetUp() override {
        fs::remove(Link());
        fs::create_directory_symlink(m_driveD.path(), Link());
    }
    // Removing the link leaves no D: behind for tests that do not use the fixture.
    void TearDown() override { fs::remove(Link()); }
    static fs::path Link() { return plat::PrefixFolder() / "dosdevices" / "d:"; }

    // A fresh, empty folder for each test, so the directory listings below see only what that test
    // made.
    TempDir m_driveD;
};

// Without a trailing separator, "D:\\Games" becomes "D:\\Games\\Vael". With one, "D:\\Games\\"
// gives the same result and the separator is not doubled.
TEST(GameFolder, IsCompletedWithTheGameName) {
    const struct {
        const wchar_t* chosen;
        const wchar_t* completed;
    } cases[] = {
        {L"C:\\Program Files (x86)\\Halvorn\\Vael", L"C:\\Program Files (x86)\\Halvorn\\Vael"},
        {L"D:\\Games", L"D:\\Games\\Vael"},
        {L"D:\\Games\\", L"D:\\Games\\Vael"},
        {L"D:\\Vael\\", L"D:\\Vael"},
        {L"D:\\Vael", L"D:\\Vael"},
        {L"D:\\Vael\\Vael", L"D:\\Vael\\Vael\\Vael"},
        {L"D:\\Vaelx", L"D:\\Vaelx"},
        {L"D:\\", L"D:\\Vael"},
        {L"games", L"games\\Vael"},
    };
    for (const auto& c : cases) {
        // The chosen folder is printed in UTF-8, so a failing row names itself.
        EXPECT_EQ(CompleteGameFolder(c.chosen), c.completed) << plat::WideToUtf8(c.chosen);
    }
}

// Only the first character is checked against the prefix's drives, ignoring case. So "games" fails
// because there is no G:, and "data" passes because D: exists. C: and Z: pass beside the fixture's
// D:.
TEST_F(InstallFolder, DriveMustBeOneOfThePrefix) {
    EXPECT_TRUE(HasKnownDrive("D:\\Games"));
    EXPECT_TRUE(HasKnownDrive("d:\\games"));
    EXPECT_TRUE(HasKnownDrive("C:\\"));
    EXPECT_TRUE(HasKnownDrive("Z:\\"));
    EXPECT_FALSE(HasKnownDrive("Q:\\Games"));
    EXPECT_FALSE(HasKnownDrive(""));
    EXPECT_FALSE(HasKnownDrive("\\Games"));
    EXPECT_FALSE(HasKnownDrive("games")) << "no drive G:";
    EXPECT_TRUE(HasKnownDrive("data")) << "the letter of drive D:";
}

// "D:\\" plus 241 letters makes 244 characters. The first 243 fit, so 243 is the longest folder
// the install records accept.
TEST(InstallRecords, RefuseAFolderThatWouldBeCut) {
    std::wstring folder = L"D:\\" + std::wstring(241, L'a');
    EXPECT_TRUE(FitsInstallRecords(folder.substr(0, 243)));
    EXPECT_FALSE(FitsInstallRecords(folder.substr(0, 244)));
}

// The path is converted to the ANSI code page before the call, as the launcher passes it. A second
// call over existing levels, and a bare drive with no level, both succeed.
TEST_F(InstallFolder, EveryLevelIsMadeFromTheDriveDown) {
    std::string folder = plat::Utf8ToAnsi("D:\\Games\\游戏\\Vael");
    ASSERT_TRUE(CreateFolderLevels(folder));
    EXPECT_TRUE(fs::is_directory(m_driveD / "Games" / "游戏" / "Vael"));
    EXPECT_TRUE(CreateFolderLevels(folder)) << "levels that exist pass";
    EXPECT_TRUE(CreateFolderLevels("D:"));
}

// 運 and 淺 end in 0x5C in GBK, the backslash's byte, which is no separator there.
TEST_F(InstallFolder, LevelsAreSplitOnlyAtRealSeparators) {
    ASSERT_TRUE(CreateFolderLevels(plat::Utf8ToAnsi("D:\\運\\淺\\Vael")));
    EXPECT_TRUE(fs::is_directory(m_driveD / "運" / "淺" / "Vael"));
    std::vector<fs::path> made;
    // Every entry under the drive is collected, so a stray folder named after half a character
    // would show up here.
    for (const auto& entry : fs::recursive_directory_iterator(m_driveD.path())) {
        made.push_back(entry.path().lexically_relative(m_driveD.path()));
    }
    // The recursive iterator gives no fixed order, so the list is sorted before comparing.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<fs::path>{"運", "運/淺", "運/淺/Vael"}));
}

// The walk goes upward from the folder. "D:\\New" falls back to the drive root "D:\\". An unknown
// drive, a path with no drive, or an empty text gives an empty result.
TEST_F(InstallFolder, TheNearestExistingFolderIsTheFolderOrAParent) {
    fs::create_directories(m_driveD / "Games");
    const struct {
        const wchar_t* folder;
        const wchar_t* nearest;
    } cases[] = {
        {L"D:\\Games", L"D:\\Games"},
        {L"D:\\Games\\New\\Vael", L"D:\\Games"},
        {L"D:\\New", L"D:\\"},
        {L"Q:\\Games", L""},
        {L"games", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestExistingFolder(c.folder), c.nearest) << plat::WideToUtf8(c.folder);
    }
}

// A file stands where a folder level is needed, so making "file\\Vael" fails while "Games" stays a
// folder.
TEST_F(InstallFolder, ALevelThatCannotBeMadeFailsAndKeepsTheLevelsBeforeIt) {
    WriteFile(m_driveD / "Games" / "file", "not a folder");
    EXPECT_FALSE(CreateFolderLevels("D:\\Games\\file\\Vael"));
    EXPECT_TRUE(fs::is_directory(m_driveD / "Games"));
    EXPECT_FALSE(CreateFolderLevels("Q:\\Games")) << "no drive Q:";
}

TEST(FolderMemo, RemembersTheFolderInTheTemporaryFolder) {
    // The memo's name is the last 11 characters of its path.
    EXPECT_EQ(FolderMemoPath().substr(FolderMemoPath().size() - 11), L"droFFFF.TMP");
    std::string folder = plat::Utf8ToAnsi("D:\\游戏\\Vael");
    WriteFolderMemo(folder);
    EXPECT_EQ(ReadFolderMemo(), folder);
    fs::path memo = plat::HostPathFromWindowsW(FolderMemoPath());
    EXPECT_EQ(ReadFile(memo), folder) << "no terminator, no line end";

    // 300 bytes are read back as 259, so reading stops at its buffer's size.
    WriteFile(memo, std::string(300, 'x'));
    EXPECT_EQ(ReadFolderMemo(), std::string(259, 'x')) << "cut inside its buffer";
    // The length 9 keeps the embedded NUL in the file. Reading ends at that NUL.
    WriteFile(memo, std::string("D:\\a\0junk", 9));
    EXPECT_EQ(ReadFolderMemo(), "D:\\a");
    fs::remove(memo);
    EXPECT_EQ(ReadFolderMemo(), "");
}

// What may stand at the memo's name instead of the user's own memo: it is neither read nor
// written through, nothing waits on it, and writing puts a memo of the user's own in its place.
TEST(FolderMemo, AnythingButAPlainFileIsNeitherReadNorFollowed) {
    const fs::path memo = plat::HostPathFromWindowsW(FolderMemoPath());
    TempDir elsewhere;
    const fs::path target = elsewhere / "target";
    const std::string remembered = plat::Utf8ToAnsi("D:\\游戏\\Vael");
    const char* planted[] = {"fifo", "link to a file", "folder", "other user's file"};
    for (std::string thing : planted) {
        // This clears whatever the previous round planted, including a folder.
        fs::remove_all(memo);
        // The target is rewritten each round, so an unchanged text proves nothing was written
        // through.
        WriteFile(target, "D:\\planted");
        if (thing == "fifo") {
            // Opening a FIFO for reading blocks until a writer appears. A reader that follows it
            // would hang here.
            ASSERT_EQ(::mkfifo(memo.c_str(), 0600), 0);
        } else if (thing == "link to a file") {
            fs::create_symlink(target, memo);
        } else if (thing == "other user's file") {
            if (::geteuid() != 0) {
                continue;  // only the superuser can give a file to another user
            }
            WriteFile(memo, "D:\\planted");
            // The file is given to an id other than root's, which is the test's own id on this
            // branch.
            ASSERT_EQ(::chown(memo.c_str(), 65534, 65534), 0);
        } else {
            fs::create_directory(memo);
        }
        // The read runs on its own thread, so a hang turns into a failure after five seconds
        // instead of stalling the suite.
        std::future<std::string> read = std::async(std::launch::async, ReadFolderMemo);
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "reading waits on the " << thing;
            ::close(::open(memo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
        }
        EXPECT_EQ(read.get(), "") << thing;

        std::future<void> write = std::async(std::launch::async, WriteFolderMemo, remembered);
        if (write.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "writing waits on the " << thing;
            ::close(::open(memo.c_str(), O_RDONLY | O_NONBLOCK));
        }
        write.get();
        EXPECT_EQ(ReadFile(target), "D:\\planted") << "not written through the " << thing;
        // For the folder, only the absence of write-through is checked.
        if (thing != "folder") {
            // symlink_status looks at the name itself, so a link left in place would not pass as a
            // regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(memo))) << thing;
            EXPECT_EQ(ReadFolderMemo(), remembered) << thing;
        }
    }
    fs::remove_all(memo);
    // No file with the memo's name part may remain in the temporary folder once the memo is
    // removed.
    for (const auto& entry : fs::directory_iterator(memo.parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find("droFFFF"), std::string::npos)
            << "left behind: " << entry.path();
    }
}

TEST(ProgressText, DownloadShowsPercentageAndSpeedAsTheyStand) {
    LauncherLib::ResultMap values;
    // With no percentage, or an empty one, nothing is returned and the bar is left as it was.
    EXPECT_FALSE(DownloadProgress(values)) << "nothing reported yet";
    values.Set("percentage", "");
    EXPECT_FALSE(DownloadProgress(values)) << "cleared values leave the bar alone";
    values.Set("percentage", "42");
    values.Set("speedKB", "1234.5");
    auto shown = DownloadProgress(values);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->position, 42);
    EXPECT_EQ(shown->text, L"下载中 进度:42% ,速度:1234.5 kb/s");
    // The percentage is read as a number from its start. The leading space is skipped and reading
    // stops at the point, so the position is 7.
    values.Set("percentage", " 7.9x");
    EXPECT_EQ(DownloadProgress(values)->position, 7);
}

// Both counts are needed. 3 of 4 entries gives 75.
TEST(ProgressText, UnpackShowsTheShareOfEntries) {
    LauncherLib::ResultMap values;
    values.Set("unzipTotalCount", "4");
    EXPECT_FALSE(UnpackProgress(values));
    values.Set("unzipCount", "3");
    auto shown = UnpackProgress(values);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->position, 75);
    EXPECT_EQ(shown->text, L"解压中:75%");
    values.Set("unzipTotalCount", "3");
    values.Set("unzipCount", "2");
    // 2 of 3 is 66.6, and the fraction is dropped.
    EXPECT_EQ(UnpackProgress(values)->position, 66) << "truncated";
    values.Set("unzipTotalCount", "0");
    values.Set("unzipCount", "0");
    // 0 of 0 shows 100% instead of dividing by zero.
    EXPECT_EQ(UnpackProgress(values)->text, L"解压中:100%") << "an empty archive is done";
}

}  // namespace
