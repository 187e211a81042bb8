// Kernel and shell services of the launcher's start: the named mutex that keeps one instance,
// temporary names, the drive roots and the folder picker.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "TempDir.h"
#include "plat/drive_map.h"
#include "plat/files.h"
#include "plat/folder_picker.h"
#include "plat/headless.h"
#include "plat/message_queue.h"
#include "plat/named_mutex.h"
#include "plat/shell.h"
#include "plat/temp_files.h"
#include "plat/text.h"
#include "plat/window.h"

namespace fs = std::filesystem;

namespace {

TEST(NamedMutex, IsHeldUntilItsHandleCloses) {
    const std::string name = "vael.test.mutex." + std::to_string(::getpid());
    // Before any create, opening the name fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(plat::OpenMutexA(plat::SYNCHRONIZE, plat::FALSE, name.c_str()), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);

    // Created with initial ownership, so this handle holds the name; a fresh name leaves
    // ERROR_SUCCESS as the last error.
    plat::HANDLE first = plat::CreateMutexA(nullptr, plat::TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_SUCCESS);

    plat::HANDLE opened = plat::OpenMutexA(plat::SYNCHRONIZE, plat::FALSE, name.c_str());
    EXPECT_NE(opened, nullptr);
    // A second create on a held name still returns a handle, but sets ERROR_ALREADY_EXISTS, which
    // is how a second instance learns it is not alone.
    plat::HANDLE second = plat::CreateMutexA(nullptr, plat::TRUE, name.c_str());
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);
    plat::CloseHandle(opened);
    plat::CloseHandle(second);
    // Closing the opened and second handles does not free the name while the first handle stays
    // open.
    EXPECT_NE(plat::OpenMutexA(plat::SYNCHRONIZE, plat::FALSE, name.c_str()), nullptr)
        << "still held by the first handle";

    plat::CloseHandle(first);
    // Once the last handle closes, the name is gone and opening fails again.
    EXPECT_EQ(plat::OpenMutexA(plat::SYNCHRONIZE, plat::FALSE, name.c_str()), nullptr);
}

// A check whether the name is held, made while an instance starts, never takes the name, even
// for a moment: the starting instance always gets it.
TEST(NamedMutex, ACheckNeverTakesTheName) {
    const std::string name = "vael.test.checked." + std::to_string(::getpid());
    // Atomic, so the checker thread sees the main thread's stop.
    std::atomic<bool> checking{true};
    // Opens and closes the name in a tight loop, so that opens land at every point between a
    // start's create and close.
    std::thread checker([&] {
        while (checking) {
            if (plat::HANDLE opened =
                    plat::OpenMutexA(plat::SYNCHRONIZE, plat::FALSE, name.c_str())) {
                plat::CloseHandle(opened);
            }
        }
    });
    int refused = 0;
    // 2000 starts give the checker many chances to interleave with a create; each start closes its
    // handle before the next one.
    for (int start = 0; start < 2000; ++start) {
        plat::HANDLE held = plat::CreateMutexA(nullptr, plat::TRUE, name.c_str());
        // Any start that sees ERROR_ALREADY_EXISTS counts as refused; only the checker's opens
        // could cause that, since every start closes its own handle first.
        refused += plat::GetLastError() == plat::ERROR_ALREADY_EXISTS ? 1 : 0;
        plat::CloseHandle(held);
    }
    checking = false;
    checker.join();
    EXPECT_EQ(refused, 0) << "starts that found the name taken by a mere check";
}

TEST(TempFiles, NamesAreFormedInTheTemporaryFolder) {
    wchar_t folder[plat::MAX_PATH] = {};
    plat::DWORD length = plat::GetTempPathW(plat::MAX_PATH, folder);
    ASSERT_GT(length, 0u);
    // The folder ends in a backslash, so file names can be appended directly.
    EXPECT_EQ(folder[length - 1], L'\\');
    // Both sides are made canonical so that links and trailing separators do not make equal
    // folders differ; this requires TMPDIR to be set in the test's environment.
    EXPECT_EQ(fs::canonical(plat::HostPathFromWindowsW(folder)),
              fs::canonical(std::getenv("TMPDIR")))
        << "$TMPDIR when it is set";
    // A buffer of one character is too small, so the call returns the length plus one for the
    // terminator and writes nothing.
    EXPECT_EQ(plat::GetTempPathW(1, folder), length + 1) << "the size needed";

    wchar_t name[plat::MAX_PATH] = {};
    // A nonzero unique number is used as given: 0xFFFF becomes "FFFF" in hexadecimal, the prefix
    // is "dro", and no file is made.
    EXPECT_EQ(plat::GetTempFileNameW(folder, L"dro", 0xFFFF, name), 0xFFFFu);
    EXPECT_EQ(std::wstring(name), std::wstring(folder) + L"droFFFF.TMP");
    EXPECT_FALSE(std::filesystem::exists(plat::HostPathFromWindowsW(name)));

    // With 0 the function picks the number and creates the file; only the first three prefix
    // characters are used, so "vaelong" gives names that start with "vae".
    plat::UINT unique = plat::GetTempFileNameW(folder, L"vaelong", 0, name);
    ASSERT_NE(unique, 0u);
    EXPECT_EQ(std::wstring(name).find(std::wstring(folder) + L"vae"), 0u);
    std::filesystem::path made = plat::HostPathFromWindowsW(name);
    EXPECT_TRUE(std::filesystem::exists(made)) << "a number of its own picks a new file";
    // The file made above now exists, so the next pick with the same prefix gets a different
    // number.
    EXPECT_NE(plat::GetTempFileNameW(folder, L"vae", 0, name), unique);
    std::filesystem::remove(made);
    std::filesystem::remove(plat::HostPathFromWindowsW(name));
}

// The temporary folder without $TMPDIR: a folder of the user's own below the cache folder,
// made with mode 0700. What another user could have put in its place is refused.
TEST(TempFiles, WithoutTmpdirTheFolderIsTheUsersOwn) {
    // Saved so that it can be restored at the end for the tests that follow.
    const std::string tmpdir = std::getenv("TMPDIR");
    vael::test::TempDir cache;
    unsetenv("TMPDIR");
    // Points the cache folder into a fresh temporary folder, so the temp folder is expected at
    // cache/vael-downloader/temp.
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const fs::path folder = cache / "vael-downloader" / "temp";
    // Each case plants something at the temp folder's place before the lookup and says whether
    // GetTempPathW should accept it.
    const struct {
        const char* planted;
        bool usable;
    } cases[] = {{"nothing", true},
                 {"open folder", true},
                 {"link", false},
                 {"foreign folder", false},
                 {"file", false}};
    for (const auto& c : cases) {
        // Starts each case from an empty vael-downloader folder, so one case's plant does not
        // carry into the next.
        fs::remove_all(cache / "vael-downloader");
        fs::create_directories(folder.parent_path());
        std::string planted = c.planted;
        if (planted == "open folder") {
            fs::create_directory(folder);
            // A folder open to everyone (mode 0777) is still used, but the checks below expect it
            // back at 0700.
            fs::permissions(folder, fs::perms::all);
        } else if (planted == "link") {
            // A link is refused even though it points at a real folder that the user owns.
            fs::create_directory_symlink(cache.path(), folder);
        } else if (planted == "foreign folder") {
            if (::geteuid() != 0) {
                continue;  // only the superuser can give a folder to another user
            }
            // Copies the attributes of the cache folder, then the next lines narrow them and give
            // the folder to another user and group.
            fs::create_directory(folder, cache.path());
            fs::permissions(folder, fs::perms::owner_all);
            ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        } else if (planted == "file") {
            // An empty regular file standing in the folder's place.
            vael::test::WriteFile(folder, "");
        }
        wchar_t windows[plat::MAX_PATH] = {};
        plat::DWORD length = plat::GetTempPathW(plat::MAX_PATH, windows);
        if (!c.usable) {
            EXPECT_EQ(length, 0u) << planted;
            continue;
        }
        ASSERT_GT(length, 0u) << planted;
        // symlink_status, so that a link to a directory does not pass as the folder itself.
        ASSERT_TRUE(fs::is_directory(fs::symlink_status(folder))) << planted;
        EXPECT_EQ(fs::canonical(plat::HostPathFromWindowsW(windows)), fs::canonical(folder))
            << planted;
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        // Only the permission bits are compared: the usable cases must end at 0700 whatever they
        // started with.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << planted;
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    setenv("TMPDIR", tmpdir.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
}

TEST(DriveRoots, WideRootsMatchTheNarrowOnes) {
    char narrow[128] = {};
    wchar_t wide[128] = {};
    plat::DWORD length = plat::GetLogicalDriveStringsA(128, narrow);
    ASSERT_EQ(plat::GetLogicalDriveStringsW(128, wide), length);
    // The loop goes up to and including index length, so the terminating null after the last root
    // is compared too.
    for (plat::DWORD i = 0; i <= length; ++i) {
        EXPECT_EQ(static_cast<wchar_t>(narrow[i]), wide[i]);
    }
    // Two characters are too few, so the wide call returns the size needed, one more than the
    // length.
    EXPECT_EQ(plat::GetLogicalDriveStringsW(2, wide), length + 1) << "the size needed";
}

TEST(FolderPicker, AnswersTheChosenFolderAsAWindowsPath) {
    plat::BROWSEINFOW info{nullptr, nullptr, nullptr, nullptr, plat::BIF_NEWDIALOGSTYLE};
    // Answering with no folder stands for a cancelled picker, which returns no item list.
    plat::headless::AnswerFolderPicker(std::nullopt);
    EXPECT_EQ(plat::SHBrowseForFolderW(&info), nullptr) << "cancelled";

    plat::headless::AnswerFolderPicker(plat::PrefixFolder() / "drive_c" / "Games");
    plat::PIDLIST_ABSOLUTE chosen = plat::SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    wchar_t path[plat::MAX_PATH] = {};
    EXPECT_TRUE(plat::SHGetPathFromIDListW(chosen, path));
    // The chosen host folder under drive_c is answered as the C: drive path.
    EXPECT_EQ(std::wstring(path), L"C:\\Games");
    // The item list belongs to the caller and is freed with CoTaskMemFree.
    plat::CoTaskMemFree(chosen);
    plat::SetFolderPickerPresenter(nullptr);
}

// The picker's callback selects the folder the picker opens at through the picker's window; a
// folder that does not exist is not selected.
TEST(FolderPicker, OpensAtTheFolderItsCallbackSelects) {
    std::optional<fs::path> start;
    // The presenter records the folder the picker would open at, then cancels.
    plat::SetFolderPickerPresenter([&](const plat::FolderPickerRequest& request) {
        start = request.start;
        return std::nullopt;
    });
    // Called with BFFM_INITIALIZED; it sends BFFM_SETSELECTIONW with TRUE, so lParam is read as a
    // path string, and with data, the case's path.
    auto select = [](plat::HWND picker, plat::UINT message, plat::LPARAM, plat::LPARAM data) {
        if (message == plat::BFFM_INITIALIZED) {
            plat::SendMessageW(picker, plat::BFFM_SETSELECTIONW, plat::TRUE, data);
        }
        return 0;
    };
    // Makes C:\Games exist, so the first case's selection can be honoured.
    fs::create_directories(plat::PrefixFolder() / "drive_c" / "Games");
    const struct {
        const wchar_t* selected;
        std::optional<fs::path> start;
    } cases[] = {{L"C:\\Games", plat::PrefixFolder() / "dosdevices" / "c:" / "Games"},
                 {L"C:\\Missing", std::nullopt}};
    for (const auto& c : cases) {
        plat::BROWSEINFOW info{nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               plat::BIF_NEWDIALOGSTYLE,
                               select,
                               reinterpret_cast<plat::LPARAM>(c.selected)};
        // The presenter always cancels, so only the recorded start differs between the cases.
        EXPECT_EQ(plat::SHBrowseForFolderW(&info), nullptr);
        EXPECT_EQ(start, c.start) << plat::WideToUtf8(c.selected);
    }
    plat::SetFolderPickerPresenter(nullptr);
}

}  // namespace
