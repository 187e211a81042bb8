/*
 * Turns a request path into a FaultPlan. The path splits into non-empty segments, and every
 * segment but the last is read as a directive; some directives consume the following segment as
 * their argument. The last segment is the file to serve, and a single bad directive rejects the
 * whole path. NextHop rebuilds the path with the redirect count lowered by one.
 */
#include "FaultPlan.h"

#include <charconv>

namespace fault_server {
namespace {

// Empty segments are skipped, so '//wait//g/x.zip/' gives wait, g and x.zip. Letting start reach
// size keeps the last segment when there is no trailing slash.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        if (slash > start) {
            segments.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return segments;
}

template <typename Number>
bool ReadNumber(const std::string& text, Number* value) {
    // The whole text must be consumed: '12x', '' and a leading '+' or space all fail, as does a
    // value out of the type's range.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string JoinPath(const std::vector<std::string>& segments) {
    std::string path;
    for (const std::string& segment : segments) {
        path += "/" + segment;
    }
    return path;
}

// Reads the directive at segments[*index], moving the index past its argument.
bool ReadDirective(const std::vector<std::string>& segments, std::size_t* index, FaultPlan* plan) {
    const std::string& name = segments[*index];
    if (name == "full") {
        plan->ignoreRanges = true;
        return true;
    }
    if (name == "loop") {
        plan->loop = true;
        return true;
    }
    if (name == "nolength") {
        plan->noLength = true;
        return true;
    }
    if (name == "halfheader") {
        plan->halfHeader = true;
        return true;
    }
    // An argument may never be the last segment, which is the file name: for [drop, 5, f] index 0
    // passes, for [drop, f] it does not.
    if (*index + 2 >= segments.size()) {
        return false;
    }
    const std::string& argument = segments[++*index];
    std::uint64_t number = 0;
    if (name == "id") {
        plan->token = argument;
        return true;
    }
    if (name == "redirect") {
        return ReadNumber(argument, &plan->redirects) && plan->redirects >= 0;
    }
    if (name == "wait") {
        plan->awaitedFile = argument;
        return argument != "." && argument != "..";
    }
    // Unknown names with a numeric argument reach the final branch and fail, as does chunked 0.
    if (!ReadNumber(argument, &number)) {
        return false;
    }
    if (name == "drop") {
        plan->dropAt = number;
    } else if (name == "stall") {
        plan->stallAt = number;
    } else if (name == "length") {
        plan->announcedLength = number;
    } else if (name == "pace") {
        plan->bytesPerSecond = number;
    } else if (name == "chunked" && number > 0) {
        plan->chunkBytes = number;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string FaultPlan::NextHop() const {
    std::vector<std::string> next = segments;
    // Only the first redirect is rewritten: /redirect/3/a.zip becomes /redirect/2/a.zip, and
    // /redirect/1/a.zip becomes /a.zip.
    for (std::size_t i = 0; i + 1 < next.size(); ++i) {
        if (next[i] == "redirect") {
            if (redirects <= 1) {
                next.erase(next.begin() + i, next.begin() + i + 2);
            } else {
                next[i + 1] = std::to_string(redirects - 1);
            }
            break;
        }
    }
    return JoinPath(next);
}

std::optional<FaultPlan> ParseFaultPlan(const std::string& path) {
    FaultPlan plan;
    plan.segments = SplitPath(path);
    if (plan.segments.empty()) {
        return std::nullopt;
    }
    // Stops before the last segment, and ReadDirective moves i past any argument it takes. A
    // directive given twice keeps its later value.
    for (std::size_t i = 0; i + 1 < plan.segments.size(); ++i) {
        if (!ReadDirective(plan.segments, &i, &plan)) {
            return std::nullopt;
        }
    }
    plan.fileName = plan.segments.back();
    if (plan.fileName == "." || plan.fileName == "..") {
        return std::nullopt;
    }
    return plan;
}

}  // namespace fault_server
