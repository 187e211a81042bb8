// The page host channel's message reader: the bytes as all that the other end sent before it
// closed, read first by the main loop's watch and then by a call that waits for its answer and
// serves every message before it; each served message's arguments are read with every reader of
// arguments.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/gtk/web_channel.h"

namespace {

// Well within what a socket holds, both ways, so that the whole input is written before it is
// read and the answers to the calls in it never wait for a reader.
constexpr std::size_t kMostInput = 64 * 1024;

GVariant* ReadEveryWay(const std::string&, GVariant* arguments) {
    for (gsize index = 0; index < 4; ++index) {
        plat::gtk::TextOf(arguments, index);
        plat::gtk::TextsOf(arguments, index);
        plat::gtk::FlagOf(arguments, index);
        plat::gtk::NumberOf(arguments, index);
        plat::gtk::BytesOf(arguments, index);
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int ends[2];
    if (size > kMostInput || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return 0;
    }
    if (write(ends[1], data, size) == static_cast<ssize_t>(size)) {
        shutdown(ends[1], SHUT_WR);
        plat::gtk::WebChannel channel(ends[0], ReadEveryWay, nullptr);
        // The first message as the main loop's watch reads it, the rest as a call does.
        g_main_context_iteration(nullptr, FALSE);
        channel.Call("Url");
    } else {
        close(ends[0]);
    }
    close(ends[1]);
    return 0;
}
