/*
 * Reads and writes the store file, vael-hklm.reg in the prefix folder. Load tells apart a missing
 * file (an empty store), a file that is not regular or lacks the header (nothing), and a readable
 * one, which ParseKeys turns into keys. Save writes the header and KeysText to a .new sibling and
 * renames it over the old file.
 */
#include "registry_store.h"

#include <unistd.h>

#include <cstdio>
#include <cwctype>
#include <fstream>
#include <iterator>

#include "plat/drive_map.h"
#include "plat/text.h"
#include "registry_text.h"

namespace plat::registry {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";

std::wstring Folded(const std::string& text) {
    std::wstring wide = Utf8ToWide(text);
    for (wchar_t& c : wide) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return wide;
}

}  // namespace

// Both names are converted and folded on every comparison, so Software and SOFTWARE name the same
// key.
bool CaseLess::operator()(const std::string& a, const std::string& b) const {
    return Folded(a) < Folded(b);
}

std::filesystem::path StoreFile() {
    return PrefixFolder() / "vael-hklm.reg";
}

std::optional<Store> Load() {
    std::error_code error;
    if (!std::filesystem::exists(StoreFile(), error)) {
        return Store{};
    }
    if (!std::filesystem::is_regular_file(StoreFile(), error)) {
        return std::nullopt;
    }
    std::ifstream in(StoreFile(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The first line must equal the header exactly; a carriage return before its newline makes the
    // file count as unreadable.
    if (text.substr(0, text.find('\n')) != kHeader) {
        return std::nullopt;
    }
    return ParseKeys(text);
}

bool Save(const Store& store) {
    std::filesystem::path file = StoreFile();
    std::filesystem::path partial = file;
    partial += ".new";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) {
        return false;
    }
    std::string text = std::string(kHeader) + "\n" + KeysText(store, "\n");
    // Flushing and fsync come before the rename, so the renamed file already holds every byte; on
    // any failure the partial file is removed and the old store stays.
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                   std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(partial.c_str(), file.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace plat::registry
