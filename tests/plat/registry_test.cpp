/*
 * Tests the registry emulation, which keeps HKEY_LOCAL_MACHINE as a regedit-format text file in
 * the prefix folder. SetUp deletes that file, so each test starts from an empty store. The tests
 * check that key and value names are matched case-insensitively, that types and raw bytes survive
 * closing and reopening, and that an unreadable store is left untouched. They also check that
 * malformed values in a hand-written store are skipped, and that the file is rewritten whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "plat/drive_map.h"
#include "plat/registry.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// The single file that holds every HKEY_LOCAL_MACHINE key.
fs::path StoreFile() {
    return PrefixFolder() / "vael-hklm.reg";
}

// On failure the test is marked failed but continues, and the returned key is null.
HKEY Create(const wchar_t* name) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, name, &key), ERROR_SUCCESS);
    return key;
}

struct Read {
    LSTATUS status;
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> data;
};

// The buffer has 2048 bytes but offers 1024. On return, size holds the value's stored byte count.
Read Query(HKEY key, const wchar_t* name) {
    Read read{};
    read.data.resize(2048);
    read.size = 1024;
    read.status = RegQueryValueExW(key, name, nullptr, &read.type, read.data.data(), &read.size);
    return read;
}

class Registry : public ::testing::Test {
protected:
    // Removing the store before each test keeps values written by one test from showing up in the
    // next.
    void SetUp() override { fs::remove_all(StoreFile()); }
};

TEST_F(Registry, ValuesKeepTypeAndBytesAcrossOpens) {
    HKEY key = Create(L"Software\\Test\\Values");
    wchar_t text[260] = L"C:\\Games";
    DWORD number = 0x12345678;
    const BYTE blob[] = {0, 1, 2, 0xFF};
    // 520 bytes is the whole 260-wchar_t buffer, not just the string. The size read back is
    // exactly the 520 bytes given.
    ASSERT_EQ(RegSetValueExW(key, L"Text", 0, REG_SZ, reinterpret_cast<BYTE*>(text), 520),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    // Different capitals in the path still reach the same key, as does the value name "text"
    // below.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\test\\VALUES", 0, KEY_READ, &again),
              ERROR_SUCCESS);
    Read readText = Query(again, L"text");
    EXPECT_EQ(readText.type, REG_SZ);
    EXPECT_EQ(readText.size, 520u);
    EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(readText.data.data())), L"C:\\Games");
    Read readNumber = Query(again, L"Number");
    EXPECT_EQ(readNumber.type, REG_DWORD);
    EXPECT_EQ(readNumber.size, 4u);
    EXPECT_EQ(std::memcmp(readNumber.data.data(), &number, 4), 0);
    Read readBlob = Query(again, L"Blob");
    EXPECT_EQ(readBlob.type, REG_BINARY);
    EXPECT_EQ(std::vector<BYTE>(readBlob.data.begin(), readBlob.data.begin() + 4),
              std::vector<BYTE>(blob, blob + 4));
    EXPECT_EQ(Query(again, L"Missing").status, ERROR_FILE_NOT_FOUND);
    RegCloseKey(again);
}

TEST_F(Registry, ReplacingAValueKeepsTheOthers) {
    HKEY key = Create(L"Software\\Test");
    DWORD one = 1;
    DWORD two = 2;
    RegSetValueExW(key, L"Kept", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
    RegSetValueExW(key, L"Changed", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
    // Same name in other capitals, so this replaces "Changed" instead of adding a third value.
    RegSetValueExW(key, L"CHANGED", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4);

    EXPECT_EQ(Query(key, L"Kept").data[0], 1);
    EXPECT_EQ(Query(key, L"Changed").data[0], 2);
    RegCloseKey(key);
}

TEST_F(Registry, MissingKeysAndBrokenStores) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Nothing", 0, KEY_WRITE, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(
        RegSetValueExW(reinterpret_cast<HKEY>(std::uintptr_t{77}), L"x", 0, REG_DWORD, nullptr, 0),
        ERROR_INVALID_HANDLE);

    // A store that cannot be read is never overwritten.
    fs::create_directories(StoreFile());
    // A directory in place of the store file cannot be read, so creating a key fails and the
    // directory is left as it was.
    EXPECT_NE(RegCreateKeyW(HKEY_LOCAL_MACHINE, L"Software\\New", &key), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_directory(StoreFile()));
    fs::remove_all(StoreFile());
}

// A value whose bytes are not hex numbers of a byte is left out; the rest of the store reads.
TEST_F(Registry, AValueWithBytesThatAreNotHexIsLeftOut) {
    fs::create_directories(StoreFile().parent_path());
    // In hex(3), the 3 is the REG_BINARY type. "zz" is not hex, "01,,02" has an empty byte and
    // "100" is wider than a byte. Only "Kept" survives.
    vael::test::WriteFile(StoreFile(),
                          "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Test]\n"
                          "\"Letters\"=hex(3):zz\n\"Gap\"=hex(3):01,,02\n\"Wide\"=hex(3):100\n"
                          "\"Kept\"=hex(3):0a,0b\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Test", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const wchar_t* name : {L"Letters", L"Gap", L"Wide"}) {
        EXPECT_EQ(Query(key, name).status, ERROR_FILE_NOT_FOUND);
    }
    Read kept = Query(key, L"Kept");
    // "0a,0b" reads back as two bytes, the second being 0x0b.
    EXPECT_EQ(kept.size, 2u);
    EXPECT_EQ(kept.data[1], 0x0b);
    RegCloseKey(key);
}

TEST_F(Registry, TheStoreIsRegeditTextWrittenWhole) {
    HKEY key = Create(L"Software\\Halvorn\\ORVN");
    DWORD value = 7;
    RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    RegCloseKey(key);

    std::string text = vael::test::ReadFile(StoreFile());
    EXPECT_TRUE(text.starts_with("REGEDIT4\n"));
    // The DWORD 7 is written as hex(4), the REG_DWORD type, with its little-endian bytes
    // 07,00,00,00.
    EXPECT_NE(
        text.find("[HKEY_LOCAL_MACHINE\\Software\\Halvorn\\ORVN]\n\"Count\"=hex(4):07,00,00,00\n"),
        std::string::npos)
        << text;
    // The parent key gets its own section header even though it holds no values.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Halvorn]\n"), std::string::npos);
    // No temporary ".new" file is left beside the store after writing.
    EXPECT_FALSE(fs::exists(StoreFile().string() + ".new"));
}

}  // namespace
