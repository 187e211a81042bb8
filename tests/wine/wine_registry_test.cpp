// The registry through Debian's Wine in a copy of the run's prefix: values pass with their type
// and bytes into the view a 32-bit program sees, values written while Wine was missing move
// into Wine's registry, and a Wine that does not answer fails the call within seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WineTest.h"
#include "plat/drive_map.h"
#include "plat/registry.h"

using namespace plat;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Written in this case and read back as software\halvorn\TEST, so the test also checks that key
// names match without regard to case.
constexpr const wchar_t* kKey = L"Software\\Halvorn\\Test";

struct Read {
    LSTATUS status = 0;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// On a failed open the status is returned with type 0 and no data. The buffer holds 2048 bytes but
// the call is offered 1024; on success it is cut to the size the read reports, and on failure it
// is emptied.
Read Query(const wchar_t* key, const wchar_t* name) {
    Read read;
    HKEY opened = nullptr;
    read.status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened);
    if (read.status != ERROR_SUCCESS) {
        return read;
    }
    read.data.resize(2048);
    DWORD size = 1024;
    read.status = RegQueryValueExW(opened, name, nullptr, &read.type, read.data.data(), &size);
    read.data.resize(read.status == ERROR_SUCCESS ? size : 0);
    RegCloseKey(opened);
    return read;
}

// RegCreateKeyW opens the key when it already exists. The key is closed whether or not the value
// was set, and the first failing status is returned.
LSTATUS Set(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY created = nullptr;
    LSTATUS status = RegCreateKeyW(HKEY_LOCAL_MACHINE, key, &created);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(created, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(created);
    }
    return status;
}

// Wine's own reg program finds the value below Wow6432Node, where 32-bit programs read.
bool InTheThirtyTwoBitView(const std::string& name) {
    return vael::test::Shell(
        "WINEDEBUG=-all wine reg query 'HKLM\\Software\\Wow6432Node\\Halvorn\\Test' /v '" + name +
        "' >/dev/null 2>&1");
}

class WineRegistry : public ::testing::Test {
protected:
    // Each test starts with Wine reachable and its own fresh copy of the run's prefix; TearDown
    // stops the prefix's wineserver.
    void SetUp() override {
        vael::test::UseWine();
        vael::test::CopyPrefixTemplate();
    }
    void TearDown() override { vael::test::EndWine(); }
};

TEST_F(WineRegistry, ValuesPassWithTheirTypeAndBytes) {
    wchar_t path[260] = L"C:\\Games\\游戏\\";
    DWORD number = 0x12345678;
    const BYTE blob[] = {0, 1, 2, 0xFF};
    const wchar_t expandable[] = L"%ProgramFiles%\\Vael";
    struct Case {
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD size;
        // What a read answers: a string ends at its first zero character.
        std::vector<BYTE> read;
    };
    auto utf16 = [](const std::u16string& text) {
        std::vector<BYTE> bytes;
        for (char16_t unit : text) {
            bytes.push_back(static_cast<BYTE>(unit & 0xFF));
            bytes.push_back(static_cast<BYTE>(unit >> 8));
        }
        return bytes;
    };
    // Every case is written first and read back afterwards. The strings are stored as 520 bytes
    // from a zero-padded buffer but read back only up to the first zero character. The empty name
    // is the key's default value, and the last name carries a quote and a backslash.
    std::vector<Case> cases{
        {L"Path", REG_SZ, path, 520, utf16(u"C:\\Games\\游戏\\")},
        {L"", REG_SZ, path, 520, utf16(u"C:\\Games\\游戏\\")},
        {L"Number", REG_DWORD, &number, 4, {0x78, 0x56, 0x34, 0x12}},
        {L"Blob", REG_BINARY, blob, sizeof blob, {0, 1, 2, 0xFF}},
        {L"Expand", REG_EXPAND_SZ, expandable, sizeof expandable / 2,
         utf16(u"%ProgramFiles%\\Vael")},
        {L"Odd \"name\\", REG_DWORD, &number, 4, {0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Set(kKey, c.name, c.type, c.data, c.size), ERROR_SUCCESS);
    }
    for (const Case& c : cases) {
        Read read = Query(L"software\\halvorn\\TEST", c.name);
        EXPECT_EQ(read.status, ERROR_SUCCESS);
        EXPECT_EQ(read.type, c.type);
        // A string read must end with exactly one two-byte zero after its characters, and its text
        // must equal what was written.
        if (c.type == REG_SZ || c.type == REG_EXPAND_SZ) {
            const auto* text = reinterpret_cast<const wchar_t*>(read.data.data());
            std::vector<BYTE> expected = c.read;
            expected.insert(expected.end(), {0, 0});
            EXPECT_EQ(read.data.size(), expected.size());
            EXPECT_EQ(std::wstring(text), std::wstring(static_cast<const wchar_t*>(c.data)));
        } else {
            // Other types come back byte for byte: the DWORD 0x12345678 as 78 56 34 12.
            EXPECT_EQ(read.data, c.read);
        }
    }
    EXPECT_TRUE(InTheThirtyTwoBitView("Number"));
    // A missing key fails the open and a missing value fails the query, both with
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Query(L"Software\\Halvorn\\Nothing", L"Path").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(kKey, L"Missing").status, ERROR_FILE_NOT_FOUND);
}

TEST_F(WineRegistry, ValuesWrittenWhileWineWasMissingMoveIntoWinesRegistry) {
    // With WINE pointing nowhere, the write must still succeed and leave its value in the store
    // file below the prefix.
    setenv("WINE", "/nonexistent/wine", 1);
    DWORD number = 7;
    ASSERT_EQ(Set(kKey, L"Number", REG_DWORD, &number, 4), ERROR_SUCCESS);
    fs::path store = PrefixFolder() / "vael-hklm.reg";
    ASSERT_TRUE(fs::exists(store));

    vael::test::UseWine();
    // The first read once Wine is reachable must find the value, and the store must be gone
    // afterwards.
    Read read = Query(kKey, L"Number");
    EXPECT_EQ(read.status, ERROR_SUCCESS);
    EXPECT_EQ(read.data, (std::vector<BYTE>{7, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(store)) << "the store goes once Wine has its values";
    EXPECT_TRUE(InTheThirtyTwoBitView("Number"));
}

TEST_F(WineRegistry, AWineThatDoesNotAnswerFailsTheCallWithinSeconds) {
    vael::test::TempDir bin;
    // A wine that starts but never answers; owner_all makes the script executable.
    vael::test::WriteFile(bin / "wine", "#!/bin/sh\nexec sleep 600\n");
    fs::permissions(bin / "wine", fs::perms::owner_all);
    setenv("WINE", (bin / "wine").c_str(), 1);

    auto start = std::chrono::steady_clock::now();
    DWORD number = 1;
    EXPECT_EQ(Set(kKey, L"Number", REG_DWORD, &number, 4), ERROR_TIMEOUT);
    auto first = std::chrono::steady_clock::now() - start;
    EXPECT_LT(first, 15s);
    HKEY key = nullptr;
    // The second call must fail at once, within a second of the first call ending, instead of
    // waiting through the timeout again.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE, &key), ERROR_TIMEOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start - first, 1s)
        << "a Wine that did not answer is not asked again at once";
}

}  // namespace
