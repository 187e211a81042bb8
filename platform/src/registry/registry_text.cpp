/*
 * Converts a Store to and from regedit-style text. KeysText writes a section per key and every
 * value as hex(type): bytes. ParseKeys splits the text into joined lines with Lines, follows the
 * current section, and reads each value line through ParsedValue, which uses Unquoted for names
 * and strings and ParsedData with ParsedBytes for the data. Quoted strings become UTF-16
 * little-endian bytes ending in a zero unit; repeated sections and values merge
 * case-insensitively.
 */
#include "registry_text.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "plat/text.h"

namespace plat::registry {
namespace {

// The trailing backslash means a bare [HKEY_LOCAL_MACHINE] section does not match.
constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE\\";
constexpr unsigned kStringType = 1;
constexpr unsigned kBinaryType = 3;
constexpr unsigned kNumberType = 4;

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        // Quotes and backslashes get a backslash before them: a"b becomes "a\"b".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Bytes {0x41, 0} give 41,00; no bytes give empty text.
std::string HexBytes(const std::vector<unsigned char>& bytes) {
    std::string text;
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        if (i) {
            text += ',';
        }
        text += digits;
    }
    return text;
}

// The lines after the header, with line ends of either kind and continued lines joined.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    bool continued = false;
    // Starting at the first newline skips the header line; text with no newline yields no lines.
    std::size_t start = text.find('\n');
    while (start != std::string_view::npos && start < text.size()) {
        std::size_t end = std::min(text.find('\n', start + 1), text.size());
        std::string line(text.substr(start + 1, end - start - 1));
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        if (continued) {
            line.erase(0, line.find_first_not_of(" \t"));
            lines.back() += line;
        } else {
            lines.push_back(line);
        }
        continued = lines.back().ends_with('\\');
        if (continued) {
            lines.back().pop_back();
        }
        start = end;
    }
    return lines;
}

// A quoted text starting at `pos` with the escapes regedit writes; `pos` ends past the closing
// quote. Nothing when the quote is not closed.
std::optional<std::string> Unquoted(const std::string& line, std::size_t& pos) {
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        // Only n, r and 0 are translated; any other escaped character, a quote or backslash
        // included, stands for itself, and a backslash at the line end is kept.
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
        }
        text += c;
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> ParsedBytes(std::string_view list) {
    std::vector<unsigned char> bytes;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = std::min(list.find(',', start), list.size());
        unsigned byte = 0;
        char extra = 0;
        std::string item(list.substr(start, end - start));
        // Exactly 1 is returned only for one or two hex digits with optional spaces: 123 gives 2
        // and an empty item between commas gives EOF, both refused; a trailing comma just ends the
        // loop.
        if (std::sscanf(item.c_str(), " %2x %c", &byte, &extra) != 1) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<unsigned char>(byte));
        start = end + 1;
    }
    return bytes;
}

std::vector<unsigned char> StringBytes(const std::string& utf8) {
    std::vector<unsigned char> bytes;
    for (char16_t unit : WideToUtf16(Utf8ToWide(utf8))) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    // The terminating zero unit is added, so "A" becomes 41,00,00,00.
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The data after `name=`: a quoted string, dword:, hex: or hex(type):.
std::optional<Value> ParsedData(const std::string& line, std::size_t pos) {
    std::string_view data = std::string_view(line).substr(pos);
    if (data.starts_with("\"")) {
        std::optional<std::string> text = Unquoted(line, pos);
        if (!text) {
            return std::nullopt;
        }
        return Value{kStringType, StringBytes(*text)};
    }
    unsigned number = 0;
    // Up to eight hex digits, stored low byte first: dword:00000102 gives 02,01,00,00.
    if (data.starts_with("dword:") && std::sscanf(line.c_str() + pos, "dword:%8x", &number) == 1) {
        return Value{
            kNumberType,
            {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
             static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)}};
    }
    Value value{kBinaryType, {}};
    int consumed = 0;
    if (data.starts_with("hex:")) {
        consumed = 4;
    } else if (std::sscanf(line.c_str() + pos, "hex(%x):%n", &value.type, &consumed) != 1 ||
               consumed == 0) {
        return std::nullopt;
    }
    std::optional<std::vector<unsigned char>> bytes = ParsedBytes(data.substr(consumed));
    if (!bytes) {
        return std::nullopt;
    }
    value.bytes = std::move(*bytes);
    return value;
}

// `"name"=data` or `@=data`.
std::optional<std::pair<std::string, Value>> ParsedValue(const std::string& line) {
    std::size_t pos = 0;
    std::string name;
    if (line.starts_with("@")) {
        pos = 1;
    } else if (line.starts_with("\"")) {
        std::optional<std::string> quoted = Unquoted(line, pos);
        if (!quoted) {
            return std::nullopt;
        }
        name = *quoted;
    } else {
        return std::nullopt;
    }
    // The name must be followed directly by '='; a space before it makes the line be skipped.
    if (pos >= line.size() || line[pos] != '=') {
        return std::nullopt;
    }
    std::optional<Value> value = ParsedData(line, pos + 1);
    if (!value) {
        return std::nullopt;
    }
    return std::make_pair(name, std::move(*value));
}

}  // namespace

std::string KeysText(const Store& keys, std::string_view lineEnd) {
    std::string text;
    for (const auto& [folded, key] : keys) {
        // Every section starts with a line end, so a blank line comes before each section heading.
        text +=
            std::string(lineEnd) + "[" + std::string(kRoot) + key.name + "]" + std::string(lineEnd);
        for (const auto& [name, value] : key.values) {
            char type[16];
            std::snprintf(type, sizeof type, "hex(%x):", value.type);
            text += (name.empty() ? "@" : Quoted(name)) + "=" + type + HexBytes(value.bytes) +
                    std::string(lineEnd);
        }
    }
    return text;
}

Store ParseKeys(std::string_view text) {
    Store keys;
    Key* current = nullptr;
    for (const std::string& line : Lines(text)) {
        if (line.starts_with("[") && line.ends_with("]")) {
            std::string name = line.substr(1, line.size() - 2);
            current = nullptr;
            // Sections of other roots, removals and the bare root leave current null, so their
            // value lines are dropped.
            if (name.starts_with(kRoot) && name.size() > kRoot.size()) {
                name.erase(0, kRoot.size());
                // A heading differing only in case reaches the same key, which keeps its first
                // spelling.
                current = &keys[name];
                current->name = current->name.empty() ? name : current->name;
            }
            continue;
        }
        if (current) {
            if (auto value = ParsedValue(line)) {
                // A later line for the same value name, in any case, replaces the data while the
                // first spelling of the name stays.
                current->values[value->first] = std::move(value->second);
            }
        }
    }
    return keys;
}

}  // namespace plat::registry
