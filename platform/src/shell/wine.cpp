#include "wine.h"

#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "child_process.h"
#include "plat/drive_map.h"
#include "plat/wine_prefix.h"
#include "windows_program.h"

namespace plat::wine {
namespace {

namespace fs = std::filesystem;

// Making a prefix takes Wine several seconds; far longer means it is stuck.
constexpr auto kSetupLimit = std::chrono::minutes(3);
// The prefix's wineserver ends a few seconds after its last program.
constexpr auto kServerEndLimit = std::chrono::minutes(1);

std::string FoundProgram(const std::string& name) {
    return name.find('/') == std::string::npos ? shell::FindOnPath(name) : name;
}

// The wineserver that belongs to the wine program: beside it, else on PATH.
std::string ServerProgram(const fs::path& wine) {
    fs::path beside = wine.parent_path() / "wineserver";
    std::error_code error;
    return fs::exists(beside, error) ? beside.string() : shell::FindOnPath("wineserver");
}

// Makes `prefix` a Wine prefix as Wine does on its first start there, but with no display:
// wineboot shows a window while it works, and the desktop it starts would go on serving the
// prefix's programs without one. The .NET and HTML engines, whose installers ask the user, and
// the menu builder, which adds entries to the user's menus, are left out. Waiting for the
// prefix's wineserver to end lets that desktop go and has the registry written to its files.
bool SetUpPrefix(const fs::path& prefix, const std::string& wine) {
    std::string prefixVariable = "WINEPREFIX=" + prefix.string();
    shell::ChildCommand boot;
    boot.arguments = {wine, "wineboot", "--init"};
    boot.environment = Environment({prefixVariable, "DISPLAY", "WAYLAND_DISPLAY", "WINEDEBUG=-all",
                                    "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"});
    boot.quiet = true;
    shell::RunToEnd(boot, kSetupLimit);
    shell::ChildCommand serverEnd;
    serverEnd.arguments = {ServerProgram(wine), "-w"};
    serverEnd.environment = Environment({prefixVariable});
    serverEnd.quiet = true;
    shell::RunToEnd(serverEnd, kServerEndLimit);
    return IsWinePrefix(prefix);
}

// The prefixes this process has started to make, each with the answer of its making.
struct Setups {
    std::mutex lock;
    std::map<fs::path, std::shared_future<bool>> running;
};

Setups& AllSetups() {
    static Setups setups;
    return setups;
}

// The making of `prefix`, started when nobody has started it and it is not a Wine prefix yet.
// Called with the lock held.
std::optional<std::shared_future<bool>> SetupOf(const fs::path& prefix, const std::string& wine) {
    auto& running = AllSetups().running;
    if (auto it = running.find(prefix); it != running.end()) {
        return it->second;
    }
    if (IsWinePrefix(prefix)) {
        return std::nullopt;
    }
    // The making goes on when its waiters give up, and when the process ends before it.
    auto promise = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> done = promise->get_future().share();
    running.emplace(prefix, done);
    std::thread([promise, prefix, wine] {
        promise->set_value(SetUpPrefix(prefix, wine));
    }).detach();
    return done;
}

}  // namespace

std::optional<std::string> Program() {
    const char* chosen = std::getenv("WINE");
    std::string program = FoundProgram(chosen ? chosen : "wine");
    std::error_code error;
    if (program.empty() || !fs::is_regular_file(program, error)) {
        return std::nullopt;
    }
    return program;
}

std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> all{"WINEPREFIX=" + PrefixFolder().string()};
    all.insert(all.end(), changes.begin(), changes.end());
    return shell::EnvironmentWith(all);
}

bool IsWinePrefix(const fs::path& prefix) {
    std::error_code error;
    return fs::exists(prefix / "system.reg", error);
}

bool WaitForPrefix(std::chrono::milliseconds limit) {
    std::optional<std::string> wine = Program();
    if (!wine) {
        return false;
    }
    fs::path prefix = PrefixFolder();
    std::optional<std::shared_future<bool>> setup;
    {
        std::lock_guard<std::mutex> guard(AllSetups().lock);
        setup = SetupOf(prefix, *wine);
    }
    if (setup && setup->wait_for(limit) != std::future_status::ready) {
        return false;
    }
    return IsWinePrefix(prefix);
}

std::optional<int> Run(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
    std::optional<std::string> wine = Program();
    if (!wine) {
        return std::nullopt;
    }
    shell::ChildCommand command;
    command.arguments.push_back(*wine);
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.environment = Environment({"WINEDEBUG=-all"});
    command.quiet = true;
    return shell::RunToEnd(command, limit);
}

}  // namespace plat::wine

namespace plat {

void PrepareWinePrefix() {
    if (std::optional<std::string> wine = wine::Program()) {
        std::lock_guard<std::mutex> guard(wine::AllSetups().lock);
        wine::SetupOf(PrefixFolder(), *wine);
    }
}

}  // namespace plat
