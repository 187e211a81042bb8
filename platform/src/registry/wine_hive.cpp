// The hive Wine keeps for the prefix, reached through Wine's own reg program, so that a
// wineserver already running for the prefix sees every change and keeps it. Keys are taken in
// the 32-bit view, the one a 32-bit Windows program sees: Wine puts them below
// Software\Wow6432Node in a 64-bit prefix and where they are named in a 32-bit one. Changes go
// in as REGEDIT5 files whose values are all "hex(type):" bytes, so that type and bytes pass
// unchanged; reads come out of reg's export, which writes a string value up to its first zero
// character.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "plat/drive_map.h"
#include "plat/text.h"
#include "registry_hive.h"
#include "registry_text.h"
#include "shell/wine.h"

namespace plat::registry {
namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// A command of a Wine that answers takes well under a second, even while Wine starts up.
constexpr auto kCommandLimit = std::chrono::seconds(10);
// After a command that got no answer Wine is not asked again for a while, so that the calls
// that follow fail at once rather than each waiting out the limit.
constexpr auto kQuietAfterNoAnswer = std::chrono::minutes(1);
// Making a new prefix takes Wine several seconds.
constexpr auto kPrefixLimit = std::chrono::minutes(2);
constexpr const char* kView = "/reg:32";
constexpr std::string_view kImportHeader = "Windows Registry Editor Version 5.00";

// A file of our own that reg reads or writes, gone with the object.
class ExchangeFile {
public:
    ExchangeFile() {
        std::error_code error;
        fs::path folder = fs::temp_directory_path(error);
        if (error) {
            return;
        }
        std::string name = (folder / "vael-reg-XXXXXX").string();
        int descriptor = ::mkstemp(name.data());
        if (descriptor >= 0) {
            ::close(descriptor);
            m_path = name;
        }
    }
    ~ExchangeFile() {
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;

    bool Made() const { return !m_path.empty(); }
    const fs::path& Path() const { return m_path; }
    // The file as Wine's programs name it.
    std::string WindowsPath() const { return WindowsPathFromHostUtf8(m_path); }

private:
    fs::path m_path;
};

// UTF-16 text, little-endian with its byte-order mark, as regedit writes it.
std::string Utf16File(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : WideToUtf16(Utf8ToWide(utf8))) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Utf8FromUtf16File(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = bytes.starts_with("\xFF\xFE") ? 2 : 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return WideToUtf8(Utf16ToWide(units));
}

// Runs reg with the arguments; its exit status, or nothing when Wine gave no answer.
std::optional<int> RunReg(const std::vector<std::string>& arguments) {
    static std::mutex lock;
    static std::optional<Clock::time_point> lastNoAnswer;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (lastNoAnswer && Clock::now() - *lastNoAnswer < kQuietAfterNoAnswer) {
            return std::nullopt;
        }
    }
    std::vector<std::string> command{"reg"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::optional<int> status = wine::Run(command, kCommandLimit);
    std::lock_guard<std::mutex> guard(lock);
    lastNoAnswer = status ? std::nullopt : std::optional<Clock::time_point>(Clock::now());
    return status;
}

LSTATUS Import(const Store& keys) {
    ExchangeFile file;
    if (!file.Made()) {
        return ERROR_ACCESS_DENIED;
    }
    std::ofstream(file.Path(), std::ios::binary)
        << Utf16File(std::string(kImportHeader) + "\r\n" + KeysText(keys, "\r\n"));
    std::optional<int> status = RunReg({"import", file.WindowsPath(), kView});
    if (!status) {
        return ERROR_TIMEOUT;
    }
    return *status == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The key with its values as Wine holds it.
LSTATUS Export(const std::string& name, Key& key) {
    ExchangeFile file;
    if (!file.Made()) {
        return ERROR_ACCESS_DENIED;
    }
    std::optional<int> status =
        RunReg({"export", "HKEY_LOCAL_MACHINE\\" + name, file.WindowsPath(), kView, "/y"});
    if (!status) {
        return ERROR_TIMEOUT;
    }
    if (*status != 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::ifstream in(file.Path(), std::ios::binary);
    Store exported =
        ParseKeys(Utf8FromUtf16File(std::string(std::istreambuf_iterator<char>(in), {})));
    auto it = exported.find(name);
    if (it == exported.end()) {
        return ERROR_ACCESS_DENIED;
    }
    key = std::move(it->second);
    return ERROR_SUCCESS;
}

Store OneKey(const std::string& name) {
    Store keys;
    keys[name].name = name;
    return keys;
}

// The prefix ready for Wine's programs, with what the store kept while Wine was away moved in.
LSTATUS Ready() {
    if (!wine::WaitForPrefix(kPrefixLimit)) {
        return ERROR_NOT_READY;
    }
    return CarryStoreIntoWine() ? ERROR_SUCCESS : ERROR_NOT_READY;
}

class WineRegistry final : public Hive {
public:
    LSTATUS OpenKey(const std::string& name) override {
        Key key;
        LSTATUS status = Ready();
        return status == ERROR_SUCCESS ? Export(name, key) : status;
    }

    LSTATUS CreateKey(const std::string& name) override {
        LSTATUS status = Ready();
        return status == ERROR_SUCCESS ? Import(OneKey(name)) : status;
    }

    LSTATUS SetValue(const std::string& key, const std::string& name, const Value& value) override {
        LSTATUS status = Ready();
        if (status != ERROR_SUCCESS) {
            return status;
        }
        Store keys = OneKey(key);
        keys[key].values[name] = value;
        return Import(keys);
    }

    LSTATUS QueryValue(const std::string& key, const std::string& name, Value& value) override {
        Key held;
        LSTATUS status = Ready();
        if (status == ERROR_SUCCESS) {
            status = Export(key, held);
        }
        if (status != ERROR_SUCCESS) {
            return status;
        }
        auto it = held.values.find(name);
        if (it == held.values.end()) {
            return ERROR_FILE_NOT_FOUND;
        }
        value = it->second;
        return ERROR_SUCCESS;
    }
};

}  // namespace

Hive& WineHive() {
    static WineRegistry hive;
    return hive;
}

bool CarryStoreIntoWine() {
    std::error_code error;
    if (!fs::exists(StoreFile(), error)) {
        return true;
    }
    std::optional<Store> store = Load();
    if (!store) {
        return true;
    }
    if (!store->empty() && Import(*store) != ERROR_SUCCESS) {
        return false;
    }
    fs::remove(StoreFile(), error);
    return true;
}

}  // namespace plat::registry
