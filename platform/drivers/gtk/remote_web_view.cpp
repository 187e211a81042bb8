#include "drivers/gtk/remote_web_view.h"

#include <gtk/gtkx.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "drivers/gtk/web_channel.h"
#include "shell/helper_programs.h"

namespace plat::gtk {
namespace {

// The helper program that hosts pages, found among the program's helper programs.
constexpr const char* kWebHostProgram = "vael-web-host";
// A host that ends is started again after a pause, at most this many times in the view's life,
// so that a page that brings its host down cannot keep the program starting hosts.
constexpr int kMostRestarts = 3;
constexpr guint kRestartPauseMs = 250;

class RemoteWebView final : public WebView {
public:
    RemoteWebView(GtkFixed* layer, GtkWidget* embedder, std::string program, WebViewClient& client);
    ~RemoteWebView() override;
    RemoteWebView(const RemoteWebView&) = delete;
    RemoteWebView& operator=(const RemoteWebView&) = delete;

    // Starts a host with a channel of its own; false when it cannot be started.
    bool StartHost();

    bool Running() override { return m_running; }
    void Place(const RECT& rect) override;
    void Show(bool visible) override;
    void Navigate(const WebRequest& request) override;
    void Reload(bool bypassCache) override;
    void Stop() override { Post("Stop"); }
    void GoBack() override { Post("GoBack"); }
    void GoForward() override { Post("GoForward"); }
    bool Busy() override;
    std::wstring Url() override;
    void RunScript(const std::wstring& code) override;
    bool CallFunction(const std::wstring& name, const std::vector<std::wstring>& arguments,
                      std::wstring& result) override;
    void SetSilent(bool silent) override;
    void SetScrollBars(bool shown) override;
    void Focus() override;

private:
    // What the program last asked of the view, which a host started again is given.
    struct Settings {
        int width = 1;
        int height = 1;
        bool visible = false;
        bool silent = false;
        std::optional<bool> scrollBars;
        std::optional<WebRequest> page;  // the page asked for, or the one the host went on to
    };

    // `arguments` may be floating; they are dropped while no host runs.
    void Post(const char* method, GVariant* arguments = nullptr);
    Variant Call(const char* method, GVariant* arguments = nullptr);
    GVariant* Serve(const std::string& method, GVariant* arguments);
    void HostEnded();
    static gboolean AfterHostEnded(gpointer self);
    static gboolean Restart(gpointer self);
    void GiveSettings();
    static gboolean KeepEmbedderWhenHostEnds(GtkSocket*, gpointer);

    GtkFixed* m_layer;
    GtkWidget* m_embedder;
    std::string m_program;
    WebViewClient& m_client;
    // The running host's channel; one whose host has ended is kept until the main loop comes
    // back to it, since the channel itself told of the end.
    std::unique_ptr<WebChannel> m_channel;
    bool m_running = false;
    Settings m_settings;
    int m_restarts = 0;
    guint m_restartSource = 0;
};

RemoteWebView::RemoteWebView(GtkFixed* layer, GtkWidget* embedder, std::string program,
                             WebViewClient& client)
    : m_layer(layer), m_embedder(embedder), m_program(std::move(program)), m_client(client) {
    g_object_ref(m_embedder);
    g_signal_connect(m_embedder, "plug-removed", G_CALLBACK(KeepEmbedderWhenHostEnds), nullptr);
}

// Closing the channel ends the host program.
RemoteWebView::~RemoteWebView() {
    if (m_restartSource) {
        g_source_remove(m_restartSource);
    }
    m_channel.reset();
    gtk_widget_destroy(m_embedder);
    g_object_unref(m_embedder);
}

void RemoteWebView::Post(const char* method, GVariant* arguments) {
    if (m_running) {
        m_channel->Post(method, arguments);
    } else if (arguments) {
        g_variant_unref(g_variant_ref_sink(arguments));
    }
}

Variant RemoteWebView::Call(const char* method, GVariant* arguments) {
    if (m_running) {
        return m_channel->Call(method, arguments);
    }
    if (arguments) {
        g_variant_unref(g_variant_ref_sink(arguments));
    }
    return nullptr;
}

void RemoteWebView::Place(const RECT& rect) {
    m_settings.width = std::max<LONG>(rect.right - rect.left, 1);
    m_settings.height = std::max<LONG>(rect.bottom - rect.top, 1);
    gtk_fixed_move(m_layer, m_embedder, rect.left, rect.top);
    gtk_widget_set_size_request(m_embedder, m_settings.width, m_settings.height);
    Post("Place", g_variant_new("(ii)", m_settings.width, m_settings.height));
}

void RemoteWebView::Show(bool visible) {
    m_settings.visible = visible;
    gtk_widget_set_visible(m_embedder, visible);
    Post("Show", g_variant_new("(b)", visible));
}

void RemoteWebView::Navigate(const WebRequest& request) {
    m_settings.page = request;
    GVariant* body = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, request.postData.data(),
                                               request.postData.size(), 1);
    Post("Navigate", g_variant_new("(@s@s@ayb)", TextVariant(request.url),
                                   TextVariant(request.headers), body, request.bypassCache));
}

void RemoteWebView::Reload(bool bypassCache) {
    Post("Reload", g_variant_new("(b)", bypassCache));
}

bool RemoteWebView::Busy() {
    Variant answer = Call("Busy");
    return FlagOf(answer.get(), 0);
}

std::wstring RemoteWebView::Url() {
    Variant answer = Call("Url");
    return TextOf(answer.get(), 0);
}

void RemoteWebView::RunScript(const std::wstring& code) {
    Post("RunScript", g_variant_new("(@s)", TextVariant(code)));
}

bool RemoteWebView::CallFunction(const std::wstring& name,
                                 const std::vector<std::wstring>& arguments, std::wstring& result) {
    Variant answer =
        Call("CallFunction", g_variant_new("(@s@as)", TextVariant(name), TextsVariant(arguments)));
    if (!FlagOf(answer.get(), 0)) {
        return false;
    }
    result = TextOf(answer.get(), 1);
    return true;
}

void RemoteWebView::SetSilent(bool silent) {
    m_settings.silent = silent;
    Post("SetSilent", g_variant_new("(b)", silent));
}

void RemoteWebView::SetScrollBars(bool shown) {
    m_settings.scrollBars = shown;
    Post("SetScrollBars", g_variant_new("(b)", shown));
}

// The keys reach the host's page through the embedder, which needs the focus in this window.
void RemoteWebView::Focus() {
    gtk_widget_grab_focus(m_embedder);
    Post("Focus");
}

// The page's reports, told to the client; a question's answer goes back to the host.
GVariant* RemoteWebView::Serve(const std::string& method, GVariant* arguments) {
    if (method == "NavigationStarting") {
        return g_variant_new("(b)", m_client.OnNavigationStarting(TextOf(arguments, 0)));
    }
    if (method == "ContextMenu") {
        return g_variant_new("(b)", m_client.OnContextMenu());
    }
    if (method == "ExternalCall") {
        std::wstring answer = m_client.OnExternalCall(TextOf(arguments, 0), TextsOf(arguments, 1));
        return g_variant_new("(@s)", TextVariant(answer));
    }
    if (method == "NewWindowRequested") {
        m_client.OnNewWindowRequested(TextOf(arguments, 0), TextOf(arguments, 1));
    } else if (method == "LoadStarted") {
        m_client.OnLoadStarted();
    } else if (method == "LoadCommitted") {
        std::wstring url = TextOf(arguments, 0);
        if (!m_settings.page || m_settings.page->url != url) {
            m_settings.page = WebRequest{url, L"", {}, false};
        }
        m_client.OnLoadCommitted(url);
    } else if (method == "LoadFinished") {
        m_client.OnLoadFinished(TextOf(arguments, 0));
    } else if (method == "LoadFailed") {
        m_client.OnLoadFailed(TextOf(arguments, 0), NumberOf(arguments, 1));
    } else if (method == "TitleChanged") {
        m_client.OnTitleChanged(TextOf(arguments, 0));
    } else if (method == "StatusTextChanged") {
        m_client.OnStatusTextChanged(TextOf(arguments, 0));
    } else if (method == "ProgressChanged") {
        m_client.OnProgressChanged(NumberOf(arguments, 0), NumberOf(arguments, 1));
    } else if (method == "HistoryChanged") {
        m_client.OnHistoryChanged(FlagOf(arguments, 0), FlagOf(arguments, 1));
    } else if (method == "CloseRequested") {
        m_client.OnCloseRequested();
    } else if (method == "FocusIn") {
        m_client.OnFocusIn();
    }
    return nullptr;
}

// Told by the channel, from inside its own reading or writing: the rest waits for the main loop.
void RemoteWebView::HostEnded() {
    m_running = false;
    m_restartSource = g_idle_add(AfterHostEnded, this);
}

// The page the host showed is reported as one that could not load, after the restart is set up:
// the client may end the view on hearing it.
gboolean RemoteWebView::AfterHostEnded(gpointer self) {
    auto* view = static_cast<RemoteWebView*>(self);
    view->m_restartSource = 0;
    view->m_channel.reset();
    if (view->m_restarts < kMostRestarts) {
        view->m_restartSource = g_timeout_add(kRestartPauseMs, Restart, view);
    } else {
        std::fprintf(stderr, "web pages cannot be shown: the page host ended %d times\n",
                     kMostRestarts + 1);
    }
    if (view->m_settings.page) {
        std::wstring url = view->m_settings.page->url;
        view->m_client.OnLoadFailed(url, -1);
    }
    return G_SOURCE_REMOVE;
}

gboolean RemoteWebView::Restart(gpointer self) {
    auto* view = static_cast<RemoteWebView*>(self);
    view->m_restartSource = 0;
    ++view->m_restarts;
    if (view->StartHost()) {
        view->GiveSettings();
    } else if (view->m_restarts < kMostRestarts) {
        view->m_restartSource = g_timeout_add(kRestartPauseMs, Restart, view);
    }
    return G_SOURCE_REMOVE;
}

void RemoteWebView::GiveSettings() {
    Settings settings = m_settings;
    SetSilent(settings.silent);
    if (settings.scrollBars) {
        SetScrollBars(*settings.scrollBars);
    }
    Post("Place", g_variant_new("(ii)", settings.width, settings.height));
    Post("Show", g_variant_new("(b)", settings.visible));
    if (settings.page) {
        Navigate(*settings.page);
    }
}

// A host that ends leaves an empty area rather than a destroyed widget the view still holds, and
// the next host embeds itself into the same one.
gboolean RemoteWebView::KeepEmbedderWhenHostEnds(GtkSocket*, gpointer) {
    return TRUE;
}

// Starts the host with its end of the channel, the window to embed its page into and that
// window's top level; the host ends when the channel closes, and is reaped when it has.
bool SpawnHost(const std::string& program, GtkWidget* embedder, int channel) {
    std::string window = std::to_string(gtk_socket_get_id(GTK_SOCKET(embedder)));
    std::string topLevel = std::to_string(
        gdk_x11_window_get_xid(gtk_widget_get_window(gtk_widget_get_toplevel(embedder))));
    const gchar* argv[] = {program.c_str(), window.c_str(), topLevel.c_str(), nullptr};
    gint sourceFds[] = {channel};
    gint targetFds[] = {kPageHostChannel};
    GPid host = 0;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes_and_fds(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                          nullptr, nullptr, -1, -1, -1, sourceFds, targetFds, 1,
                                          &host, nullptr, nullptr, nullptr, &error)) {
        std::fprintf(stderr, "web pages cannot be shown: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    g_child_watch_add(
        host, [](GPid ended, gint, gpointer) { g_spawn_close_pid(ended); }, nullptr);
    return true;
}

bool RemoteWebView::StartHost() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    bool started = SpawnHost(m_program, m_embedder, ends[1]);
    close(ends[1]);
    if (!started) {
        close(ends[0]);
        return false;
    }
    m_channel = std::make_unique<WebChannel>(
        ends[0],
        [this](const std::string& method, GVariant* arguments) { return Serve(method, arguments); },
        [this] { HostEnded(); });
    m_running = true;
    return true;
}

}  // namespace

std::unique_ptr<WebView> MakeRemoteWebView(GtkFixed* layer, WebViewClient& client) {
    std::string program = shell::FindHelperProgram(kWebHostProgram);
    if (program.empty()) {
        std::fprintf(stderr, "web pages cannot be shown: %s is missing\n", kWebHostProgram);
        return nullptr;
    }
    GtkWidget* embedder = gtk_socket_new();
    gtk_fixed_put(layer, embedder, 0, 0);
    gtk_widget_realize(embedder);
    auto view = std::make_unique<RemoteWebView>(layer, embedder, std::move(program), client);
    if (!view->StartHost()) {
        return nullptr;
    }
    return view;
}

}  // namespace plat::gtk
