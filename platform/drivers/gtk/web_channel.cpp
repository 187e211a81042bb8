/*
 * Each message goes out as a 4-byte length in host byte order, then a serialized "(ytsv)" GVariant
 * holding a kind byte, a call id, a method name and the arguments. Post sends and forgets. Call
 * sends under a fresh id and then reads the socket itself until its answer comes, serving the
 * other end's posts and calls meanwhile and keeping answers that belong to outer waiting calls.
 * When no call is waiting, the main loop's descriptor watch serves what arrives. A failed read or
 * write closes the socket and tells the owner through onClosed; m_alive lets a caller notice that
 * serving a message destroyed the channel.
 */
#include "drivers/gtk/web_channel.h"

#include <glib-unix.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "drivers/gtk/glib_text.h"

namespace plat::gtk {
namespace {

// GVariant type letters: y is the kind byte, t the 64-bit call id, s the method, v the boxed
// arguments.
constexpr const char* kMessageType = "(ytsv)";
// Longer than the page host's own wait for a page's script.
constexpr gint64 kCallWait = 10 * G_TIME_SPAN_SECOND;
// No message is longer: a length beyond it comes from no end of this channel, and is not waited
// for.
constexpr guint32 kMostMessageBytes = 64 << 20;

// Stands in for null arguments and null answers, so every message carries a tuple.
GVariant* NoArguments() {
    return g_variant_new_tuple(nullptr, 0);
}

bool ReadAll(int socket, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        // A short count can still come back despite MSG_WAITALL, so the loop goes on. A return of
        // 0 (the peer closed) or an error gives false.
        ssize_t got = recv(socket, at, size, MSG_WAITALL);
        if (got <= 0) {
            return false;
        }
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// `more`: the message goes on in the next write.
bool WriteAll(int socket, const void* bytes, std::size_t size, bool more = false) {
    auto* data = static_cast<const char*>(bytes);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. MSG_MORE lets
        // the kernel hold the 4-byte length back to travel with the body.
        ssize_t sent = send(socket, data, size, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

WebChannel::WebChannel(int socket, Serve serve, std::function<void()> onClosed)
    : m_socket(socket), m_serve(std::move(serve)), m_onClosed(std::move(onClosed)) {
    // On hangup or error, Receive's read fails and closes the channel.
    m_watch = g_unix_fd_add(m_socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                            OnReadable, this);
}

WebChannel::~WebChannel() {
    *m_alive = false;
    if (m_watch) {
        g_source_remove(m_watch);
    }
    if (m_socket >= 0) {
        close(m_socket);
    }
}

void WebChannel::Post(const char* method, GVariant* arguments) {
    Send(kPost, 0, method, arguments);
}

Variant WebChannel::Call(const char* method, GVariant* arguments) {
    // Ids only grow, so nested calls never share one.
    guint64 id = ++m_lastId;
    if (!Send(kCall, id, method, arguments)) {
        return nullptr;
    }
    // A copy is taken because Handle below may destroy this channel and its m_alive.
    std::shared_ptr<bool> alive = m_alive;
    // Marks the id as awaited, so an inner call that reads its answer keeps it for this loop.
    // Answers for ids nobody waits for are dropped.
    m_waiting.insert(id);
    // The deadline is fixed, so time spent serving the other end counts against this call's wait.
    gint64 deadline = g_get_monotonic_time() + kCallWait;
    Variant answer;
    for (;;) {
        // Checked before reading, because a call nested in Handle may already have read this
        // answer.
        if (auto found = m_answers.find(id); found != m_answers.end()) {
            answer = std::move(found->second);
            m_answers.erase(found);
            break;
        }
        Message message;
        if (!Receive(message, deadline)) {
            break;
        }
        if (message.kind == kAnswer) {
            if (m_waiting.count(message.id)) {
                m_answers[message.id] = std::move(message.arguments);
            }
            continue;
        }
        // Serving the other end's own call here is what lets two ends calling each other at once
        // both finish.
        Handle(message);
        if (!*alive) {
            return nullptr;
        }
    }
    // Removed whether answered or timed out; an answer arriving later is then dropped.
    m_waiting.erase(id);
    return answer;
}

bool WebChannel::Send(Kind kind, guint64 id, const char* method, GVariant* arguments) {
    // The message is built before the socket check, so a floating `arguments` is always consumed,
    // even when nothing is sent.
    Variant message(g_variant_ref_sink(
        g_variant_new(kMessageType, kind, id, method, arguments ? arguments : NoArguments())));
    if (m_socket < 0) {
        return false;
    }
    // The other end would not read it.
    gsize size = g_variant_get_size(message.get());
    if (size > kMostMessageBytes) {
        // Too long a message is refused, but the channel stays open.
        return false;
    }
    auto length = static_cast<guint32>(size);
    if (!WriteAll(m_socket, &length, sizeof(length), true) ||
        !WriteAll(m_socket, g_variant_get_data(message.get()), size)) {
        // A partial write leaves the stream out of step, so the channel closes.
        Close();
        return false;
    }
    return true;
}

// False when nothing came before the deadline, or the other end has gone or sent what is no
// message.
bool WebChannel::Receive(Message& message, gint64 deadline) {
    if (m_socket < 0) {
        return false;
    }
    pollfd readable{m_socket, POLLIN, 0};
    // Remaining microseconds become milliseconds, clamped at 0: 2,500,000 µs left waits 2500 ms,
    // and a passed deadline only looks.
    gint64 wait = std::max<gint64>(deadline - g_get_monotonic_time(), 0) / 1000;
    // A timeout or poll error returns false without closing.
    if (poll(&readable, 1, static_cast<int>(wait)) <= 0) {
        return false;
    }
    guint32 size = 0;
    gpointer bytes = nullptr;
    // A length over the limit is taken as a broken stream, which closes the channel.
    bool read = ReadAll(m_socket, &size, sizeof(size)) && size <= kMostMessageBytes;
    if (read) {
        bytes = g_malloc(size);
        read = ReadAll(m_socket, bytes, size);
    }
    if (!read) {
        g_free(bytes);
        Close();
        return false;
    }
    // The message keeps the bytes it was read into.
    Variant value(g_variant_ref_sink(
        g_variant_new_from_data(G_VARIANT_TYPE(kMessageType), bytes, size, FALSE, g_free, bytes)));
    guchar kind = 0;
    const char* method = nullptr;
    GVariant* arguments = nullptr;
    // "&s" borrows the method from `value`; it is copied at once, before `value` is freed.
    g_variant_get(value.get(), "(yt&sv)", &kind, &message.id, &method, &arguments);
    // The kind is not checked. An unknown kind is served like a post, getting no answer.
    message.kind = static_cast<Kind>(kind);
    message.method = method;
    message.arguments.reset(arguments);
    return true;
}

void WebChannel::Handle(Message& message) {
    std::shared_ptr<bool> alive = m_alive;
    GVariant* result = m_serve(message.method, message.arguments.get());
    // g_variant_take_ref sinks a floating result or adopts a full reference, so `answer` owns
    // exactly one either way.
    Variant answer(result ? g_variant_take_ref(result) : g_variant_ref_sink(NoArguments()));
    // Only calls are answered, and only while the channel lives.
    if (*alive && message.kind == kCall) {
        Send(kAnswer, message.id, "", answer.get());
    }
}

void WebChannel::Close() {
    // Repeated closes do nothing, so onClosed runs at most once.
    if (m_socket < 0) {
        return;
    }
    if (m_watch) {
        g_source_remove(m_watch);
        m_watch = 0;
    }
    close(m_socket);
    m_socket = -1;
    if (m_onClosed) {
        // This runs last, since it may end the owner.
        m_onClosed();
    }
}

// One message per wake-up: serving it may end the channel, which is not touched afterwards.
// A call made by another source of the same main-loop round may have read the message this
// wake-up was for: the socket is only looked at, never waited on.
gboolean WebChannel::OnReadable(gint, GIOCondition, gpointer self) {
    auto* channel = static_cast<WebChannel*>(self);
    Message message;
    // A deadline of now only polls, so a message already drained by a call does nothing here.
    if (!channel->Receive(message, g_get_monotonic_time())) {
        return channel->m_socket >= 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    // An answer here has no waiting call, since Call reads its own, so it is dropped.
    if (message.kind != kAnswer) {
        channel->Handle(message);
    }
    return G_SOURCE_CONTINUE;
}

namespace {

// Null for a non-tuple, an index past the end or another type. For example, ("a", 5) asked for a
// string at index 1 gives null.
Variant MemberOf(GVariant* arguments, gsize index, const GVariantType* type) {
    if (!arguments || !g_variant_is_of_type(arguments, G_VARIANT_TYPE_TUPLE) ||
        index >= g_variant_n_children(arguments)) {
        return nullptr;
    }
    Variant member(g_variant_get_child_value(arguments, index));
    return g_variant_is_of_type(member.get(), type) ? std::move(member) : nullptr;
}

}  // namespace

std::wstring TextOf(GVariant* arguments, gsize index) {
    Variant member = MemberOf(arguments, index, G_VARIANT_TYPE_STRING);
    return member ? Wide(g_variant_get_string(member.get(), nullptr)) : std::wstring();
}

std::vector<std::wstring> TextsOf(GVariant* arguments, gsize index) {
    std::vector<std::wstring> texts;
    if (Variant member = MemberOf(arguments, index, G_VARIANT_TYPE_STRING_ARRAY)) {
        for (gsize i = 0; i < g_variant_n_children(member.get()); ++i) {
            Variant text(g_variant_get_child_value(member.get(), i));
            texts.push_back(Wide(g_variant_get_string(text.get(), nullptr)));
        }
    }
    return texts;
}

bool FlagOf(GVariant* arguments, gsize index) {
    Variant member = MemberOf(arguments, index, G_VARIANT_TYPE_BOOLEAN);
    return member && g_variant_get_boolean(member.get());
}

int NumberOf(GVariant* arguments, gsize index) {
    Variant member = MemberOf(arguments, index, G_VARIANT_TYPE_INT32);
    return member ? g_variant_get_int32(member.get()) : 0;
}

std::vector<guchar> BytesOf(GVariant* arguments, gsize index) {
    Variant member = MemberOf(arguments, index, G_VARIANT_TYPE_BYTESTRING);
    gsize size = 0;
    // An empty byte array may come back as null; the size check below then yields an empty vector.
    const void* bytes = member ? g_variant_get_fixed_array(member.get(), &size, 1) : nullptr;
    auto* first = static_cast<const guchar*>(bytes);
    return std::vector<guchar>(first, first + (bytes ? size : 0));
}

GVariant* TextVariant(const std::wstring& text) {
    // The result is floating, so builders and "@s" in g_variant_new take it over.
    return g_variant_new_string(Utf8(text).c_str());
}

GVariant* TextsVariant(const std::vector<std::wstring>& texts) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_STRING_ARRAY);
    for (const std::wstring& text : texts) {
        g_variant_builder_add_value(&builder, TextVariant(text));
    }
    // The result is floating as well; an empty list gives an empty "as".
    return g_variant_builder_end(&builder);
}

}  // namespace plat::gtk
