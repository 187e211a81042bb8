// Starting programs and opening addresses in the working folder, never waiting; Windows
// programs need Wine.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "plat/drive_map.h"
#include "plat/shell.h"
#include "plat/text.h"
#include "windows_program.h"
#include "wine.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr std::intptr_t kStarted = 42;
constexpr std::intptr_t SE_ERR_FNF = 2;
constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr std::intptr_t SE_ERR_NOASSOC = 31;

HINSTANCE Answer(std::intptr_t code) {
    return reinterpret_cast<HINSTANCE>(code);
}

// A scheme is a letter followed by letters, digits, "+", "-" or ".", ending in a colon; a single
// letter before the colon is a drive ("C:\..."), not a scheme.
bool HasScheme(const std::string& file) {
    std::size_t colon = file.find(':');
    if (colon == std::string::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(file[0]))) {
        return false;
    }
    return std::all_of(file.begin(), file.begin() + colon, [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Parameters as one text, split at white space outside double quotes.
std::vector<std::string> SplitParameters(const std::string& parameters) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) {
                arguments.push_back(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) {
        arguments.push_back(current);
    }
    return arguments;
}

// Starts `command` in `folder` (host path, may be empty), in the environment Windows programs
// run in; false when it could not start.
bool Spawn(const std::vector<std::string>& command, const std::string& folder) {
    shell::ChildCommand child;
    child.arguments = command;
    child.folder = folder;
    child.environment = wine::Environment();
    return shell::StartDetached(child);
}

HINSTANCE OpenAddress(const std::string& address) {
    return Answer(Spawn({"xdg-open", address}, "") ? kStarted : SE_ERR_NOASSOC);
}

HINSTANCE OpenInBrowser(const std::string& address) {
    if (!IsWebOrMailAddress(address)) {
        return Answer(SE_ERR_NOASSOC);
    }
    return Answer(Spawn({"x-www-browser", address}, "") ? kStarted : SE_ERR_NOASSOC);
}

HINSTANCE StartProgram(const std::string& file, const std::string& parameters,
                       const std::string& directory) {
    fs::path host = HostPathFromWindowsUtf8(file);
    std::error_code error;
    if (!fs::is_regular_file(host, error)) {
        return Answer(SE_ERR_FNF);
    }
    if (shell::IsWindowsProgram(host) && !wine::Program()) {
        return Answer(SE_ERR_NOASSOC);
    }
    std::vector<std::string> command = shell::ProgramCommand(host, SplitParameters(parameters));
    std::string folder = directory.empty() ? "" : HostPathFromWindowsUtf8(directory).string();
    return Answer(Spawn(command, folder) ? kStarted : SE_ERR_ACCESSDENIED);
}

// Every text here is UTF-8.
HINSTANCE Execute(const std::string& file, const std::string& parameters,
                  const std::string& directory) {
    if (file.empty()) {
        return Answer(SE_ERR_FNF);
    }
    if (IsWebOrMailAddress(file)) {
        return OpenAddress(file);
    }
    // Any other scheme ("file:", "smb:", ...) could name a program or a launcher to run.
    if (HasScheme(file)) {
        return Answer(SE_ERR_NOASSOC);
    }
    if (file == "iexplore.exe") {
        return OpenInBrowser(parameters);
    }
    return StartProgram(file, parameters, directory);
}

std::string Utf8(const char* ansi) {
    return ansi ? AnsiToUtf8(ansi) : "";
}

std::string Utf8(const wchar_t* wide) {
    return wide ? WideToUtf8(wide) : "";
}

}  // namespace

bool IsWebOrMailAddress(const std::string& address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") ||
           StartsWithNoCase(address, "mailto:");
}

HINSTANCE ShellExecuteA(HWND, const char*, const char* file, const char* parameters,
                        const char* directory, int) {
    return Execute(Utf8(file), Utf8(parameters), Utf8(directory));
}

HINSTANCE ShellExecuteW(HWND, const wchar_t*, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t* directory, int) {
    return Execute(Utf8(file), Utf8(parameters), Utf8(directory));
}

}  // namespace plat
