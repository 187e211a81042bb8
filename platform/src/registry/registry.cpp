/*
 * Implements the Reg* calls below HKEY_LOCAL_MACHINE over whichever hive is current. A handle is a
 * number in a process-wide table that maps it to the full key path it names; FullName joins that
 * path with a sub-key, and the hive works only with such paths. One mutex is held for the whole of
 * each call, hive work included. String values cross this layer as wchar_t text and are kept in
 * the hive as UTF-16 little-endian bytes.
 */
#include "plat/registry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "plat/files.h"
#include "plat/text.h"
#include "registry_hive.h"
#include "shell/wine.h"

namespace plat {
namespace {

// Open keys by handle; the handle's number is private to this process.
struct OpenKeys {
    // Held across each whole Reg* call, so calls and their hive operations run one at a time.
    std::mutex lock;
    std::map<std::uintptr_t, std::string> names;
    // Handles count up from here and are never reused; the root handle is never in the map.
    std::uintptr_t next = 0x1000;
};

OpenKeys& Keys() {
    static OpenKeys keys;
    return keys;
}

bool IsRoot(HKEY key) {
    return key == HKEY_LOCAL_MACHINE;
}

// Wine's registry when Wine is there: what its programs read. Else the store, which Wine's
// registry takes over once Wine is there.
registry::Hive& CurrentHive() {
    // Chosen anew on each call, so a key opened through one hive may later be served by the other.
    return wine::Program() ? registry::WineHive() : registry::StoreHive();
}

// The full key path of `subKey` below `key`, with single backslashes; nothing for an unknown
// handle. Called with the lock held.
std::optional<std::string> FullName(HKEY key, const wchar_t* subKey) {
    std::string base;
    if (!IsRoot(key)) {
        auto it = Keys().names.find(reinterpret_cast<std::uintptr_t>(key));
        if (it == Keys().names.end()) {
            return std::nullopt;
        }
        base = it->second;
    }
    std::string sub = subKey ? WideToUtf8(subKey) : "";
    std::string name;
    for (const std::string& part : {base, sub}) {
        std::size_t start = 0;
        while (start < part.size()) {
            std::size_t end = std::min(part.find('\\', start), part.size());
            if (end > start) {
                name += (name.empty() ? "" : "\\") + part.substr(start, end - start);
            }
            start = end + 1;
        }
    }
    return name;
}

HKEY NewHandle(const std::string& name) {
    std::uintptr_t handle = Keys().next++;
    Keys().names[handle] = name;
    return reinterpret_cast<HKEY>(handle);
}

// Sizes of string data count UTF-16 bytes: `size` bytes of wchar_t text are size / 2 units.
std::vector<unsigned char> StringBytes(const BYTE* data, DWORD size) {
    const auto* text = reinterpret_cast<const wchar_t*>(data);
    // The text is read as size / 2 wchar_t units.
    std::u16string utf16 = WideToUtf16(std::wstring_view(text, size / 2));
    // Keeps the result at size bytes, cutting units past it or padding with zero units, so 6 bytes
    // in give 6 bytes out.
    utf16.resize(size / 2);
    std::vector<unsigned char> bytes;
    for (char16_t unit : utf16) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

std::wstring StringFromBytes(const std::vector<unsigned char>& bytes) {
    std::u16string utf16;
    // An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        utf16 += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    return Utf16ToWide(utf16);
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Opens the key, first making it when `create` holds. Called with the lock held.
LSTATUS Open(HKEY key, const wchar_t* subKey, HKEY* result, bool create) {
    std::optional<std::string> name = FullName(key, subKey);
    if (!name || !result) {
        return ERROR_INVALID_HANDLE;
    }
    // The root itself, named by the empty string, is not looked up in the hive and always opens.
    if (!name->empty()) {
        registry::Hive& hive = CurrentHive();
        LSTATUS status = create ? hive.CreateKey(*name) : hive.OpenKey(*name);
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    *result = NewHandle(*name);
    return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, const wchar_t* subKey, DWORD, DWORD, HKEY* result) {
    std::lock_guard<std::mutex> guard(Keys().lock);
    return Open(key, subKey, result, false);
}

LSTATUS RegCreateKeyW(HKEY key, const wchar_t* subKey, HKEY* result) {
    std::lock_guard<std::mutex> guard(Keys().lock);
    return Open(key, subKey, result, true);
}

LSTATUS RegSetValueExW(HKEY key, const wchar_t* name, DWORD, DWORD type, const BYTE* data,
                       DWORD size) {
    std::lock_guard<std::mutex> guard(Keys().lock);
    auto keyName = FullName(key, nullptr);
    // Values cannot be set on the root itself.
    if (!keyName || keyName->empty()) {
        return ERROR_INVALID_HANDLE;
    }
    if (!data && size) {
        return ERROR_INVALID_PARAMETER;
    }
    registry::Value value{type, IsStringType(type) ? StringBytes(data, size)
                                                   : std::vector<unsigned char>(data, data + size)};
    return CurrentHive().SetValue(*keyName, name ? WideToUtf8(name) : "", value);
}

LSTATUS RegQueryValueExW(HKEY key, const wchar_t* name, DWORD*, DWORD* type, BYTE* data,
                         DWORD* size) {
    std::lock_guard<std::mutex> guard(Keys().lock);
    auto keyName = FullName(key, nullptr);
    if (!keyName) {
        return ERROR_INVALID_HANDLE;
    }
    registry::Value value;
    if (LSTATUS status = CurrentHive().QueryValue(*keyName, name ? WideToUtf8(name) : "", value);
        status != ERROR_SUCCESS) {
        return status;
    }
    if (type) {
        *type = value.type;
    }
    auto needed = static_cast<DWORD>(value.bytes.size());
    // With no size only the type is asked for; data without a size is refused.
    if (!size) {
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    }
    DWORD room = *size;
    *size = needed;
    if (!data) {
        return ERROR_SUCCESS;
    }
    if (room < needed) {
        return ERROR_MORE_DATA;
    }
    // String bytes are turned back into wchar_t text and at most room / 2 characters copied; other
    // types are copied byte for byte.
    if (IsStringType(value.type)) {
        std::wstring text = StringFromBytes(value.bytes);
        std::memcpy(data, text.data(),
                    std::min<std::size_t>(text.size(), room / 2) * sizeof(wchar_t));
    } else {
        std::memcpy(data, value.bytes.data(), needed);
    }
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> guard(Keys().lock);
    // The root is never in the table, so closing it always succeeds.
    if (IsRoot(key)) {
        return ERROR_SUCCESS;
    }
    // A second close of the same handle erases nothing and gives ERROR_INVALID_HANDLE.
    return Keys().names.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS
                                                                     : ERROR_INVALID_HANDLE;
}

}  // namespace plat
