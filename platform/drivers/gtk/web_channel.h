// One end of the socket between the gtk driver and its page host program. A message is a
// method's name and its arguments as a GVariant. A posted message gets no answer; a called one
// does, and the caller waits for it while it serves whatever the other end sends meanwhile, so
// two ends calling each other at once both get their answers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glib.h>

namespace plat::gtk {

// The descriptor at which the page host finds its end of the channel.
inline constexpr int kPageHostChannel = 3;

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

class WebChannel {
public:
    // Serves a message of the other end; the result (a new or floating reference) is the
    // answer of a call and is dropped for a posted message. Null answers a call with "()".
    using Serve = std::function<GVariant*(const std::string& method, GVariant* arguments)>;

    // Owns `socket`; `onClosed` hears once that the other end has gone.
    WebChannel(int socket, Serve serve, std::function<void()> onClosed);
    ~WebChannel();
    WebChannel(const WebChannel&) = delete;
    WebChannel& operator=(const WebChannel&) = delete;

    // `arguments` may be floating (it is taken) or null for none.
    void Post(const char* method, GVariant* arguments = nullptr);
    // The answer; null when the other end has gone or has not answered within the wait.
    Variant Call(const char* method, GVariant* arguments = nullptr);

private:
    enum Kind : guchar { kPost = 'p', kCall = 'c', kAnswer = 'a' };
    struct Message {
        Kind kind;
        guint64 id;
        std::string method;
        Variant arguments;
    };

    bool Send(Kind kind, guint64 id, const char* method, GVariant* arguments);
    bool Receive(Message& message, gint64 deadline);
    void Handle(Message& message);
    void Close();
    static gboolean OnReadable(gint fd, GIOCondition condition, gpointer self);

    int m_socket;
    Serve m_serve;
    std::function<void()> m_onClosed;
    guint m_watch = 0;
    guint64 m_lastId = 0;
    // Answers read while an inner call waited for its own, by the id of the call they answer.
    std::map<guint64, Variant> m_answers;
    std::set<guint64> m_waiting;
    // Serving a message may end this channel's owner; whoever reads on checks it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A message's arguments are a tuple; a member of another type than asked, or missing, reads as
// empty, false or 0.
std::wstring TextOf(GVariant* arguments, gsize index);
std::vector<std::wstring> TextsOf(GVariant* arguments, gsize index);
bool FlagOf(GVariant* arguments, gsize index);
int NumberOf(GVariant* arguments, gsize index);
std::vector<guchar> BytesOf(GVariant* arguments, gsize index);
GVariant* TextVariant(const std::wstring& text);
GVariant* TextsVariant(const std::vector<std::wstring>& texts);

}  // namespace plat::gtk
