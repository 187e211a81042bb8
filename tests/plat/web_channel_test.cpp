// The socket between the gtk driver and its page host: calls answered while both ends call at
// once, messages kept in order, a main-loop round that never waits for a message, an end that
// goes, a length that no message has, and arguments of the wrong shape.
#include "drivers/gtk/web_channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plat::gtk {
namespace {

struct Ends {
    Ends() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    int fds[2] = {-1, -1};
};

// Each end answers "Name" with its own name and records what it was told.
struct Peer {
    explicit Peer(int socket, std::wstring name)
        : name(std::move(name)),
          channel(
              socket,
              [this](const std::string& method, GVariant* arguments) -> GVariant* {
                  heard.push_back(method + ":" + std::to_string(NumberOf(arguments, 0)));
                  return method == "Name" ? g_variant_new("(@s)", TextVariant(this->name))
                                          : nullptr;
              },
              [this] { closed = true; }) {}

    std::wstring name;
    std::vector<std::string> heard;
    bool closed = false;
    WebChannel channel;
};

TEST(WebChannel, BothEndsCallingAtOnceGetTheirAnswers) {
    Ends ends;
    Peer left(ends.fds[0], L"左");
    Peer right(ends.fds[1], L"right");
    std::wstring rightHeard;
    std::thread other([&] { rightHeard = TextOf(right.channel.Call("Name").get(), 0); });
    std::wstring leftHeard = TextOf(left.channel.Call("Name").get(), 0);
    other.join();
    EXPECT_EQ(leftHeard, L"right");
    EXPECT_EQ(rightHeard, L"左");
}

// Posted messages are served in their order, also while the receiver waits for an answer.
TEST(WebChannel, PostsArriveInOrderBeforeTheAnswer) {
    Ends ends;
    Peer left(ends.fds[0], L"left");
    Peer right(ends.fds[1], L"right");
    std::thread other([&] {
        for (int i = 1; i <= 3; ++i) {
            right.channel.Post("Step", g_variant_new("(i)", i));
        }
        right.channel.Call("Name");
    });
    left.channel.Call("Wait");
    other.join();
    EXPECT_EQ(left.heard, (std::vector<std::string>{"Step:1", "Step:2", "Step:3", "Name:0"}));
}

// The other end's call wakes this end's watch; a source that runs before the watch in the same
// main-loop round calls the other end, and reads and serves that call while it waits. The
// watch then has nothing to read and must not wait for more.
TEST(WebChannel, AMainLoopRoundDoesNotWaitForAMessageAnotherCallRead) {
    Ends ends;
    std::unique_ptr<Peer> left;
    std::wstring leftHeard;
    auto callFirst = [](gpointer data) -> gboolean {
        auto* test = static_cast<std::pair<std::unique_ptr<Peer>*, std::wstring*>*>(data);
        *test->second = TextOf((*test->first)->channel.Call("Name").get(), 0);
        return G_SOURCE_REMOVE;
    };
    std::pair<std::unique_ptr<Peer>*, std::wstring*> test{&left, &leftHeard};
    g_idle_add_full(G_PRIORITY_DEFAULT, callFirst, &test, nullptr);
    left = std::make_unique<Peer>(ends.fds[0], L"left");
    Peer right(ends.fds[1], L"right");
    std::thread other([&] { right.channel.Call("Wait"); });
    pollfd readable{ends.fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 5000), 1);

    auto started = std::chrono::steady_clock::now();
    g_main_context_iteration(nullptr, FALSE);
    auto took = std::chrono::steady_clock::now() - started;
    other.join();
    EXPECT_EQ(leftHeard, L"right");
    EXPECT_EQ(left->heard, std::vector<std::string>{"Wait:0"});
    EXPECT_LT(took, std::chrono::seconds(2));
}

TEST(WebChannel, ACallToAnEndThatHasGoneAnswersNothing) {
    Ends ends;
    Peer left(ends.fds[0], L"left");
    close(ends.fds[1]);
    EXPECT_EQ(left.channel.Call("Name"), nullptr);
    EXPECT_TRUE(left.closed);
    left.channel.Post("Step");
}

// A length no message has is not waited for: the channel closes at once.
TEST(WebChannel, ALengthBeyondAnyMessageClosesTheChannel) {
    Ends ends;
    Peer left(ends.fds[0], L"left");
    guint32 length = 0xFFFFFFF0;
    ASSERT_EQ(write(ends.fds[1], &length, sizeof(length)), static_cast<ssize_t>(sizeof(length)));
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        close(ends.fds[1]);
    });
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(left.channel.Call("Name"), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_TRUE(left.closed);
    closer.join();
}

TEST(WebChannel, ArgumentsOfAnotherShapeReadAsEmpty) {
    Variant arguments(g_variant_ref_sink(g_variant_new("(sib)", "text", 7, TRUE)));
    EXPECT_EQ(TextOf(arguments.get(), 0), L"text");
    EXPECT_EQ(NumberOf(arguments.get(), 1), 7);
    EXPECT_TRUE(FlagOf(arguments.get(), 2));
    EXPECT_EQ(TextOf(arguments.get(), 1), L"");
    EXPECT_EQ(NumberOf(arguments.get(), 0), 0);
    EXPECT_FALSE(FlagOf(arguments.get(), 3));
    EXPECT_TRUE(TextsOf(arguments.get(), 0).empty());
    EXPECT_TRUE(BytesOf(nullptr, 0).empty());
}

}  // namespace
}  // namespace plat::gtk
