// The resource packs over one small skin tree: the archive pack (from a file and from the
// executable's own resources) and the folder pack.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "DMApp.h"
#include "DMResZipImpl.h"
#include "DMSmartPtrT.h"
#include "DMXml.h"
#include "DUIWindow.h"
#include "HttpServers.h"
#include "IDMSkin.h"
#include "Modules/DMResFolderImpl.h"
#include "PictureWriter.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "plat/drive_map.h"
#include "plat/resources.h"

using namespace DM;
namespace fs = std::filesystem;

namespace {

// Every pixel of the 2x2 picture has the given red value, so each file in the tree is told apart
// by its red: 10 and 11 for the two backgrounds, 20 for guanbi, 30 for only1.
std::string Png(std::uint8_t red) {
    return vael::test::WritePng(2, 2, std::vector<vael::test::Rgba>(4, {red, 0, 0, 0xFF}));
}

// Two themes: theme1 has its own "bg", shares "guanbi" with theme0 and alone has "only1".
const std::map<std::string, std::string> kSkinTree = {
    {"layout/dmindex.xml",
     "<resource><layout><file name=\"main\" path=\"layout\\main.xml\"/></layout>"
     "<global><file name=\"global\" path=\"layout\\global.xml\"/>"
     "<file name=\"nopath\" path=\"\"/></global></resource>"},
    {"layout/main.xml", "<dm initsize=\"675,437\"><root/></dm>"},
    {"layout/global.xml",
     "<global><skin name=\"png\"><imglist id=\"bg\" src=\"png:bg\"/>"
     "<imglist id=\"guanbi\" src=\"png:guanbi\"/><imglist id=\"only1\" src=\"png:only1\"/>"
     "</skin></global>"},
    {"themes/dmindex.xml",
     "<resource><themes name=\"theme0\" bassert=\"0\">"
     "<file name=\"theme0\" path=\"themes\\theme0\\dmindex.xml\"/>"
     "<file name=\"theme1\" path=\"themes\\theme1\\dmindex.xml\"/>"
     "<file name=\"THEME0\" path=\"themes\\theme1\\dmindex.xml\"/>"
     "<file name=\"broken\" path=\"themes\\missing.xml\"/></themes></resource>"},
    {"themes/theme0/dmindex.xml",
     "<resource><png><file name=\"bg\" path=\"themes\\theme0\\bg.png\"/>"
     "<file name=\"guanbi\" path=\"themes\\shared\\guanbi.png\"/></png></resource>"},
    {"themes/theme1/dmindex.xml",
     "<resource><png><file name=\"bg\" path=\"themes\\theme1\\bg.png\"/>"
     "<file name=\"guanbi\" path=\"themes\\shared\\guanbi.png\"/>"
     "<file name=\"only1\" path=\"themes\\theme1\\only1.png\"/></png></resource>"},
    {"themes/theme0/bg.png", Png(10)},
    {"themes/theme1/bg.png", Png(11)},
    {"themes/shared/guanbi.png", Png(20)},
    {"themes/theme1/only1.png", Png(30)},
};

// Every file of the tree, deflated, in the map's sorted name order.
std::vector<vael::test::ZipEntry> TreeEntries() {
    std::vector<vael::test::ZipEntry> entries;
    for (const auto& [name, data] : kSkinTree) {
        entries.push_back({.name = name, .data = data, .deflate = true});
    }
    return entries;
}

// The packs take Windows paths, so host paths are turned into their form under the drive mapping.
std::wstring Windows(const fs::path& host) {
    return plat::WindowsPathFromHostW(host);
}

// The size is asked first and the buffer made exactly that big, as
// ArchiveBufferMustHoldTheWholeItem requires; the two markers tell a lookup that found nothing
// from one whose bytes could not be read.
std::string ItemText(IDMRes& pack, const wchar_t* type, const wchar_t* name) {
    std::size_t size = 0;
    if (pack.GetItemSize(type, name, size, nullptr) != DM_ECODE_OK) {
        return "<missing>";
    }
    std::string bytes(size, '\0');
    if (pack.GetItemBuf(type, name, bytes.data(), size, nullptr) != DM_ECODE_OK) {
        return "<unreadable>";
    }
    return bytes;
}

class ResPack : public ::testing::Test {
protected:
    // An archive pack over the tree as a ZIP file, or nothing when it does not load.
    DMSmartPtrT<DMResZipImpl> LoadZip(const std::string& archive, const char* password = nullptr,
                                      DMCode* code = nullptr) {
        // Each call overwrites skin.zip, so a test may load several archives one after another
        // from the same folder.
        fs::path path = folder / "skin.zip";
        vael::test::WriteFile(path, archive);
        std::wstring windowsPath = Windows(path);
        // The first field is 0 here with a file path, and 1 with a resource id and type in
        // TheExecutablesOwnSkinArchive.
        DMResZipParam param{0, password, windowsPath.c_str(), nullptr, nullptr};
        auto pack = DMSmartPtrT<DMResZipImpl>::Adopt(new DMResZipImpl);
        // The pack is returned whether or not loading succeeded; callers that care pass code and
        // check it.
        DMCode result = pack->LoadResPack(reinterpret_cast<WPARAM>(&param), 0);
        if (code) {
            *code = result;
        }
        return pack;
    }

    DMApp app;
    vael::test::TempDir folder;
};

TEST_F(ResPack, LookupsAcrossLayoutsAndThemes) {
    DMCode code = 1;
    DMSmartPtrT<DMResZipImpl> pack = LoadZip(vael::test::BuildZip(TreeEntries()), nullptr, &code);
    EXPECT_EQ(code, DM_ECODE_OK);
    EXPECT_EQ(ItemText(*pack, L"layout", L"main"), kSkinTree.at("layout/main.xml"));
    // Type and name match regardless of case, and with no theme given the lookup uses the current
    // theme, theme0 as named in themes/dmindex.xml, whose bg has red 10.
    EXPECT_EQ(ItemText(*pack, L"PNG", L"BG"), kSkinTree.at("themes/theme0/bg.png"));
    // An entry with an empty path counts as missing rather than as an empty item.
    EXPECT_EQ(ItemText(*pack, L"global", L"nopath"), "<missing>");
    EXPECT_EQ(pack->IsItemExists(L"png", L"bg", L"theme1"), DM_ECODE_OK);
    EXPECT_EQ(pack->IsItemExists(L"png", L"bg", L"nosuchtheme"), DM_ECODE_FAIL);
    // A null type fails instead of matching any type.
    EXPECT_EQ(pack->IsItemExists(nullptr, L"bg", nullptr), DM_ECODE_FAIL);

    // only1 exists only in theme1, so with bloop on a lookup from theme0 goes on to the other
    // themes; setting BLOOP to 0 confines it to the current theme.
    EXPECT_EQ(pack->IsItemExists(L"png", L"only1", nullptr), DM_ECODE_OK) << "bloop searches on";
    pack->SetAttribute(L"BLOOP", L"0", false);
    EXPECT_EQ(pack->IsItemExists(L"png", L"only1", nullptr), DM_ECODE_FAIL);

    wchar_t names[64] = {};
    int needed = 0;
    // Called with a pointer to an int and size 0, QueryInfo stores the bytes the list needs: 15
    // wide characters with the terminator, 60 bytes where wchar_t is 4 bytes.
    pack->QueryInfo(reinterpret_cast<WPARAM>(&needed), 0);
    EXPECT_EQ(needed, static_cast<int>(sizeof(L"theme0;theme1;")));
    pack->QueryInfo(reinterpret_cast<WPARAM>(names), sizeof names);
    // Only theme0 and theme1 are listed; neither the entry differing from theme0 only in case nor
    // the one whose index file is missing appears.
    EXPECT_STREQ(names, L"theme0;theme1;");
}

// Asked during a theme switch whether its skins changed: records which of the watched skins
// the switch has re-bound, and the kinds other than 1, which are never answered.
class SkinWatcher : public DUIWindow {
public:
    // For each watched skin the updated flag for kind 1 is recorded and kind 2 is checked to be
    // false, then the base class gives the answer.
    DMCode IsSkinAffected(int kind) override {
        for (IDMSkin* skin : watched) {
            seen.push_back(DMApp::GetObjPtr()->IsSkinUpdated(skin, 1));
            EXPECT_FALSE(DMApp::GetObjPtr()->IsSkinUpdated(skin, 2));
        }
        return DUIWindow::IsSkinAffected(kind);
    }
    std::vector<IDMSkin*> watched;
    std::vector<bool> seen;
};

// The skins of the global file are re-bound when a switch changes the item behind them.
TEST_F(ResPack, ThemeSwitchRebindsTheChangedSkins) {
    // The archive type becomes the app's default resource type, so the app's own LoadResPack
    // builds and keeps a DMResZipImpl.
    app.Register(DMRegHelperT<DMResZipImpl>(), true);
    app.SetDefRegObj(L"DMResZipImpl", DMREG_Res);
    std::string archive = vael::test::BuildZip(TreeEntries());
    std::wstring path = Windows(folder / "skin.zip");
    vael::test::WriteFile(folder / "skin.zip", archive);
    DMResZipParam param{0, nullptr, path.c_str(), nullptr, nullptr};
    ASSERT_EQ(app.LoadResPack(reinterpret_cast<WPARAM>(&param), 0, nullptr), DM_ECODE_OK);
    // InitGlobal reads layout\global.xml, making bg, guanbi and only1 skins from the png items of
    // the current theme.
    ASSERT_EQ(app.InitGlobal(L"global"), DM_ECODE_OK);
    DMBase* object = nullptr;
    app.GetDefRegObj(&object, DMREG_Res);
    auto pack = DMSmartPtrT<IDMRes>::Adopt(static_cast<IDMRes*>(object));
    IDMSkin* bg = app.GetSkin(L"bg");
    IDMSkin* guanbi = app.GetSkin(L"guanbi");
    IDMSkin* only1 = app.GetSkin(L"only1");
    ASSERT_TRUE(bg && guanbi && only1) << "only1 comes from theme1 through bloop";

    DMStringT previous;
    // Switching to the current theme fails without boutstyle, though the previous theme name is
    // still returned.
    EXPECT_EQ(pack->SetCurTheme(L"theme0", &previous), DM_ECODE_FAIL);
    EXPECT_EQ(previous, L"theme0");
    EXPECT_EQ(pack->SetCurTheme(L"nosuchtheme", nullptr), DM_ECODE_FAIL);

    // The watcher is made after the refused switches, so it sees only the switch to theme1.
    auto watcher = DMSmartPtrT<SkinWatcher>::Adopt(new SkinWatcher);
    watcher->watched = {bg, only1, guanbi};
    EXPECT_EQ(pack->SetCurTheme(L"theme1", nullptr), DM_ECODE_OK);
    // bg and only1 are re-bound; guanbi is not, as both themes' indexes point it at the same
    // themes\shared\guanbi.png.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true, false}))
        << "the same picture in both themes for guanbi";
    EXPECT_FALSE(app.IsSkinUpdated(bg, 1)) << "only while the switch repaints";
    IDMBitmap* picture = nullptr;
    ASSERT_EQ(bg->GetBitmap(&picture), DM_ECODE_OK);
    // Bits 16 to 23 of the pixel hold the red channel, here 11, the value Png gave theme1's bg.
    EXPECT_EQ((picture->GetPixel(0, 0) >> 16) & 0xFF, 11u) << "theme1's background";
    picture->Release();

    // With boutstyle 1 a switch to the current theme succeeds once and reports all three skins as
    // re-bound, guanbi included; the next identical switch fails again.
    pack->SetAttribute(L"boutstyle", L"1", false);
    watcher->seen.clear();
    EXPECT_EQ(pack->SetCurTheme(L"theme1", nullptr), DM_ECODE_OK);
    EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(app.IsSkinUpdated(guanbi, 1));
    EXPECT_EQ(pack->SetCurTheme(L"theme1", nullptr), DM_ECODE_FAIL) << "boutstyle is spent";
}

TEST_F(ResPack, ArchiveBufferMustHoldTheWholeItem) {
    DMSmartPtrT<DMResZipImpl> pack = LoadZip(vael::test::BuildZip(TreeEntries()));
    std::string bytes(kSkinTree.at("themes/shared/guanbi.png").size(), '\0');
    // One byte short of the item fails outright instead of returning a truncated picture.
    EXPECT_EQ(pack->GetItemBuf(L"png", L"guanbi", bytes.data(), bytes.size() - 1, nullptr),
              DM_ECODE_FAIL);
    EXPECT_EQ(pack->GetItemBuf(L"png", L"guanbi", bytes.data(), bytes.size(), nullptr),
              DM_ECODE_OK);
    EXPECT_EQ(bytes, kSkinTree.at("themes/shared/guanbi.png"));
}

TEST_F(ResPack, ArchivesThatCannotBeOpened) {
    std::string commented = vael::test::BuildZip(TreeEntries());
    commented[commented.size() - 2] = 7;  // the end record announces a comment
    // The appended seven bytes match the announced length, so the archive is consistent and is
    // still refused.
    commented += "comment";
    std::vector<vael::test::ZipEntry> many = TreeEntries();
    // Filler entries take the ten-file tree to exactly 1000 entries, which is refused; one fewer,
    // after pop_back, loads.
    while (many.size() < 1000) {
        many.push_back({.name = "filler/" + std::to_string(many.size()), .data = "x"});
    }
    // The other refused inputs are the bare two bytes PK and an empty file; after each failure no
    // item can be looked up.
    for (const std::string& archive :
         {commented, vael::test::BuildZip(many), std::string("PK"), std::string()}) {
        DMCode code = 0;
        DMSmartPtrT<DMResZipImpl> pack = LoadZip(archive, nullptr, &code);
        EXPECT_EQ(code, DM_ECODE_FAIL) << archive.size();
        EXPECT_EQ(pack->IsItemExists(L"layout", L"main", nullptr), DM_ECODE_FAIL);
    }
    many.pop_back();
    DMCode code = 1;
    LoadZip(vael::test::BuildZip(many), nullptr, &code);
    EXPECT_EQ(code, DM_ECODE_OK) << "999 entries are fine";
}

// An entry whose recorded size is more than its compressed bytes can give is refused before
// anything of that size is allocated.
TEST_F(ResPack, AForgedEntrySizeIsRefused) {
    std::vector<vael::test::ZipEntry> entries = TreeEntries();
    for (vael::test::ZipEntry& entry : entries) {
        if (entry.name == "layout/main.xml") {
            // The recorded size is the true size plus sizeError, here giving main.xml a size near
            // 3 GB from a few dozen deflated bytes.
            entry.sizeError = 3'000'000'000;
        }
    }
    // A stored entry can give no more than its 5 plain bytes, so 1 GB more is refused as well.
    entries.push_back({.name = "stored.txt", .data = "plain", .sizeError = 1'000'000'000});
    std::string bytes = vael::test::BuildZip(entries);
    DMZipArchive reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), bytes.size()));
    ASSERT_FALSE(reader.EntrySize(L"layout\\main.xml").has_value());
    ASSERT_FALSE(reader.EntrySize(L"stored.txt").has_value());
    EXPECT_FALSE(reader.ReadEntry(L"layout\\main.xml").has_value());
    EXPECT_FALSE(reader.ReadEntry(L"stored.txt").has_value());
    // The forged entries do not spoil the rest of the archive.
    EXPECT_TRUE(reader.ReadEntry(L"layout\\global.xml").has_value());
    EXPECT_EQ(ItemText(*LoadZip(bytes), L"layout", L"main"), "<missing>");
}

// The local header says the stored entry is its first four bytes, with their checksum; the
// directory says it is whole. Neither size is believed.
TEST_F(ResPack, AnEntryWhoseSizesDisagreeIsRefused) {
    std::vector<vael::test::ZipEntry> entries = TreeEntries();
    const std::string name = "layout/main.xml";
    const std::string& data = kSkinTree.at(name);
    for (vael::test::ZipEntry& entry : entries) {
        // main.xml is stored, so its bytes in the archive are its plain text and its first four
        // form a readable entry.
        entry.deflate = entry.name != name;
    }
    std::string bytes = vael::test::BuildZip(entries);
    // A ZIP local header is 30 bytes before the name; its CRC sits at offset 14 and its compressed
    // and uncompressed sizes at 18 and 22, each little-endian, as put32 writes them.
    std::size_t local = bytes.find(name) - 30;
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    // CRC and sizes are made consistent for the first four bytes, so only the disagreement with
    // the central directory can reveal the change.
    put32(local + 14, crc32(0, reinterpret_cast<const Bytef*>(data.data()), 4));
    put32(local + 18, 4);
    put32(local + 22, 4);

    DMZipArchive reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_FALSE(reader.EntrySize(L"layout\\main.xml").has_value());
    EXPECT_FALSE(reader.ReadEntry(L"layout\\main.xml").has_value());
    EXPECT_EQ(ItemText(*LoadZip(bytes), L"layout", L"main"), "<missing>");
    // Other items of the same archive still load.
    EXPECT_EQ(ItemText(*LoadZip(bytes), L"png", L"bg"), kSkinTree.at("themes/theme0/bg.png"));
}

// 300 KB of data that claims 300 MB, which deflate could give from that many bytes: nothing near
// the claim is allocated, neither for the size asked first nor while reading.
TEST_F(ResPack, AForgedSizeAllocatesNoMoreThanTheArchiveHolds) {
    // Random bytes barely compress, so about 300 KB lie in the archive; the recorded size becomes
    // 307,200 + (300,000,000 - 307,200) = 300,000,000 bytes.
    const std::string data = vael::test::RandomBytes(300 * 1024, 7);
    std::string bytes =
        vael::test::BuildZip({{.name = "big.png",
                               .data = data,
                               .deflate = true,
                               .sizeError = 300'000'000 - static_cast<std::int64_t>(data.size())}});
    DMZipArchive reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_FALSE(reader.EntrySize(L"big.png").has_value());
    auto peak = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is the peak resident size, in kilobytes on Linux, so the difference measures
        // only how much the peak grew during the read.
        return usage.ru_maxrss * 1024L;
    };
    long before = peak();
    EXPECT_FALSE(reader.ReadEntry(L"big.png").has_value());
    EXPECT_LT(peak() - before, 50L * 1024 * 1024) << "bytes allocated beyond the archive";
}

// The zip tool encrypts one picture with the traditional scheme; the indexes stay plain.
TEST_F(ResPack, EncryptedEntryNeedsTheRightPassword) {
    fs::path tree = folder / "tree";
    for (const auto& [name, data] : kSkinTree) {
        vael::test::WriteFile(tree / name, data);
    }
    vael::test::WriteFile(tree / "themes/theme0/secret.png", std::string(3000, 's'));
    std::string archive = (folder / "encrypted.zip").string();
    // The first zip adds every file but secret.png unencrypted; the second adds secret.png with
    // password s3cret.
    std::string command = "cd '" + tree.string() + "' && zip -q -r '" + archive +
                          "' . -x themes/theme0/secret.png && zip -q -P s3cret '" + archive +
                          "' themes/theme0/secret.png";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes = vael::test::ReadFile(archive);
    auto read = [&](const char* password) {
        DMZipArchive reader;
        EXPECT_TRUE(reader.OpenMemory(bytes.data(), bytes.size()));
        if (password) {
            reader.SetPassword(password);
        }
        std::optional<std::vector<unsigned char>> entry =
            reader.ReadEntry(L"\\themes\\theme0\\SECRET.png");
        return entry ? std::string(entry->begin(), entry->end()) : std::string("<refused>");
    };
    EXPECT_EQ(read("s3cret"), std::string(3000, 's'));
    EXPECT_EQ(read("wrong"), "<refused>");
    EXPECT_EQ(read(nullptr), "<refused>");
    // Given at load, the password leaves the plain entries readable as before.
    EXPECT_EQ(ItemText(*LoadZip(bytes, "s3cret"), L"layout", L"main"),
              kSkinTree.at("layout/main.xml"));

    DMZipArchive tooLong;
    // The password takes at most 62 characters; 63 is refused.
    EXPECT_FALSE(tooLong.SetPassword(std::string(63, 'p')));
    EXPECT_TRUE(tooLong.SetPassword(std::string(62, 'p')));
}

TEST_F(ResPack, FolderPackServesTheSameItems) {
    fs::path tree = folder / "tree";
    for (const auto& [name, data] : kSkinTree) {
        vael::test::WriteFile(tree / name, data);
    }
    DMSmartPtrT<DMResZipImpl> zip = LoadZip(vael::test::BuildZip(TreeEntries()));
    auto directory = DMSmartPtrT<DMResFolderImpl>::Adopt(new DMResFolderImpl);
    std::wstring root = Windows(tree);
    // The folder pack takes the root as a wide Windows path passed directly in the WPARAM, not a
    // parameter structure.
    EXPECT_EQ(directory->LoadResPack(reinterpret_cast<WPARAM>(root.c_str()), 0), DM_ECODE_OK);
    struct {
        const wchar_t* type;
        const wchar_t* name;
    } items[] = {{L"layout", L"main"}, {L"global", L"global"}, {L"png", L"bg"},
                 {L"png", L"guanbi"},  {L"png", L"only1"},     {L"png", L"missing"}};
    // Both packs must agree item by item, including the missing one, which both report as
    // <missing>.
    for (const auto& item : items) {
        EXPECT_EQ(ItemText(*directory, item.type, item.name), ItemText(*zip, item.type, item.name))
            << item.name;
    }
    std::wstring empty = Windows(folder / "empty");
    fs::create_directories(folder / "empty");
    // An empty folder, lacking the tree's indexes, fails to load.
    EXPECT_EQ(directory->LoadResPack(reinterpret_cast<WPARAM>(empty.c_str()), 0), DM_ECODE_FAIL);
}

TEST_F(ResPack, TheExecutablesOwnSkinArchive) {
    // Resource 105 of type INI must begin with a [Downloader] section whose first key is an http
    // urlDownload, with CRLF line ends and no newline at the end.
    plat::HRSRC ini = plat::FindResourceW(nullptr, plat::MAKEINTRESOURCEW(105), L"INI");
    ASSERT_NE(ini, nullptr);
    std::string config(
        static_cast<const char*>(plat::LockResource(plat::LoadResource(nullptr, ini))),
        plat::SizeofResource(nullptr, ini));
    EXPECT_EQ(config.rfind("[Downloader]\r\nurlDownload=http://", 0), 0u) << config;
    EXPECT_NE(config.back(), '\n');
    // No resource 107 of type ZIP exists; the skin archive is 106.
    EXPECT_EQ(plat::FindResourceW(nullptr, plat::MAKEINTRESOURCEW(107), L"ZIP"), nullptr);

    app.Register(DMRegHelperT<DMResZipImpl>(), true);
    ASSERT_EQ(app.SetDefRegObj(L"DMResZipImpl", DMREG_Res), DM_ECODE_OK);
    DMResZipParam param{1, nullptr, nullptr, plat::MAKEINTRESOURCEW(106), L"ZIP"};
    EXPECT_EQ(app.LoadResPack(reinterpret_cast<WPARAM>(&param), 0, nullptr), DM_ECODE_OK);
    DMXmlDocument main;
    ASSERT_EQ(app.LoadXmlRes(main, L"layout", L"main"), DM_ECODE_OK);
    EXPECT_EQ(main.Root().Attribute(L"initsize"), L"675,437");
    EXPECT_EQ(main.Root().Attribute(L"title"), L"《Vael》下载器");
    DMXmlDocument ie;
    ASSERT_EQ(app.LoadXmlRes(ie, L"layout", L"dui_ie"), DM_ECODE_OK);
    EXPECT_EQ(ie.Root().FirstChild(L"root").Attribute(L"name"), L"IeRoot");

    DMSmartPtrT<IDMRes> pack;
    DMBase* object = nullptr;
    app.GetDefRegObj(&object, DMREG_Res);
    pack.Attach(static_cast<IDMRes*>(object));
    for (const wchar_t* name : {L"bg", L"guanbi", L"suoxiao", L"download", L"processFG"}) {
        // Each item starts with the PNG signature, whose bytes 1 to 3 spell PNG.
        EXPECT_EQ(ItemText(*pack, L"png", name).substr(1, 3), "PNG") << name;
    }
    EXPECT_EQ(ItemText(*pack, L"splash", L"splash_4").substr(1, 3), "PNG");

    ASSERT_EQ(app.InitGlobal(L"global"), DM_ECODE_OK);
    struct {
        const wchar_t* skin;
        LONG width;
        LONG height;
    } skins[] = {{L"bg", 675, 437},
                 {L"guanbi", 24, 24},
                 {L"suoxiao", 24, 24},
                 {L"download", 116, 37},
                 {L"processFG", 404, 12},
                 {L"splash_0", 390, 223},
                 {L"splash:splash_4", 390, 223}};
    // Each skin's size in state 0 must match its picture's dimensions in the listed table.
    for (const auto& expected : skins) {
        IDMSkin* skin = app.GetSkin(expected.skin);
        ASSERT_NE(skin, nullptr) << expected.skin;
        SIZE size{};
        EXPECT_EQ(skin->GetStateSize(size, 0), DM_ECODE_OK);
        EXPECT_EQ(size.cx, expected.width) << expected.skin;
        EXPECT_EQ(size.cy, expected.height) << expected.skin;
    }
    IDMFont* font = app.GetFont(L"");
    // The font looked up by empty name has a character height of 14 (negative lfHeight) and
    // character set 0.
    EXPECT_EQ(font->GetLogFont()->lfHeight, -14);
    EXPECT_EQ(font->GetLogFont()->lfCharSet, 0);
}

}  // namespace
