#include "drivers/gtk/remote_web_view.h"

#include <gtk/gtkx.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "drivers/gtk/web_channel.h"
#include "shell/helper_programs.h"

namespace plat::gtk {
namespace {

// The helper program that hosts pages, found among the program's helper programs.
constexpr const char* kWebHostProgram = "vael-web-host";

class RemoteWebView final : public WebView {
public:
    RemoteWebView(GtkFixed* layer, GtkWidget* embedder, int channel, WebViewClient& client);
    ~RemoteWebView() override;
    RemoteWebView(const RemoteWebView&) = delete;
    RemoteWebView& operator=(const RemoteWebView&) = delete;

    void Place(const RECT& rect) override;
    void Show(bool visible) override;
    void Navigate(const WebRequest& request) override;
    void Reload(bool bypassCache) override;
    void Stop() override { m_channel.Post("Stop"); }
    void GoBack() override { m_channel.Post("GoBack"); }
    void GoForward() override { m_channel.Post("GoForward"); }
    bool Busy() override;
    std::wstring Url() override;
    void RunScript(const std::wstring& code) override;
    bool CallFunction(const std::wstring& name, const std::vector<std::wstring>& arguments,
                      std::wstring& result) override;
    void SetSilent(bool silent) override;
    void SetScrollBars(bool shown) override;
    void Focus() override;

private:
    GVariant* Serve(const std::string& method, GVariant* arguments);
    static gboolean KeepEmbedderWhenHostEnds(GtkSocket*, gpointer);

    GtkFixed* m_layer;
    GtkWidget* m_embedder;
    WebViewClient& m_client;
    WebChannel m_channel;
};

RemoteWebView::RemoteWebView(GtkFixed* layer, GtkWidget* embedder, int channel,
                             WebViewClient& client)
    : m_layer(layer),
      m_embedder(embedder),
      m_client(client),
      m_channel(
          channel,
          [this](const std::string& method, GVariant* arguments) {
              return Serve(method, arguments);
          },
          nullptr) {
    g_object_ref(m_embedder);
    g_signal_connect(m_embedder, "plug-removed", G_CALLBACK(KeepEmbedderWhenHostEnds), nullptr);
}

// Closing the channel ends the host program.
RemoteWebView::~RemoteWebView() {
    gtk_widget_destroy(m_embedder);
    g_object_unref(m_embedder);
}

void RemoteWebView::Place(const RECT& rect) {
    int width = std::max<LONG>(rect.right - rect.left, 1);
    int height = std::max<LONG>(rect.bottom - rect.top, 1);
    gtk_fixed_move(m_layer, m_embedder, rect.left, rect.top);
    gtk_widget_set_size_request(m_embedder, width, height);
    m_channel.Post("Place", g_variant_new("(ii)", width, height));
}

void RemoteWebView::Show(bool visible) {
    gtk_widget_set_visible(m_embedder, visible);
    m_channel.Post("Show", g_variant_new("(b)", visible));
}

void RemoteWebView::Navigate(const WebRequest& request) {
    GVariant* body = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, request.postData.data(),
                                               request.postData.size(), 1);
    m_channel.Post("Navigate",
                   g_variant_new("(@s@s@ayb)", TextVariant(request.url),
                                 TextVariant(request.headers), body, request.bypassCache));
}

void RemoteWebView::Reload(bool bypassCache) {
    m_channel.Post("Reload", g_variant_new("(b)", bypassCache));
}

bool RemoteWebView::Busy() {
    Variant answer = m_channel.Call("Busy");
    return FlagOf(answer.get(), 0);
}

std::wstring RemoteWebView::Url() {
    Variant answer = m_channel.Call("Url");
    return TextOf(answer.get(), 0);
}

void RemoteWebView::RunScript(const std::wstring& code) {
    m_channel.Post("RunScript", g_variant_new("(@s)", TextVariant(code)));
}

bool RemoteWebView::CallFunction(const std::wstring& name,
                                 const std::vector<std::wstring>& arguments, std::wstring& result) {
    Variant answer = m_channel.Call(
        "CallFunction", g_variant_new("(@s@as)", TextVariant(name), TextsVariant(arguments)));
    if (!FlagOf(answer.get(), 0)) {
        return false;
    }
    result = TextOf(answer.get(), 1);
    return true;
}

void RemoteWebView::SetSilent(bool silent) {
    m_channel.Post("SetSilent", g_variant_new("(b)", silent));
}

void RemoteWebView::SetScrollBars(bool shown) {
    m_channel.Post("SetScrollBars", g_variant_new("(b)", shown));
}

// The keys reach the host's page through the embedder, which needs the focus in this window.
void RemoteWebView::Focus() {
    gtk_widget_grab_focus(m_embedder);
    m_channel.Post("Focus");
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
        m_client.OnLoadCommitted(TextOf(arguments, 0));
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

// A host that ends leaves an empty area rather than a destroyed widget the view still holds.
gboolean RemoteWebView::KeepEmbedderWhenHostEnds(GtkSocket*, gpointer) {
    return TRUE;
}

// Starts the host with its end of the channel, the window to embed its page into and that
// window's top level; the host ends when the channel closes, and is reaped when it has.
bool StartHost(const std::string& program, GtkWidget* embedder, int channel) {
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

}  // namespace

std::unique_ptr<WebView> MakeRemoteWebView(GtkFixed* layer, WebViewClient& client) {
    std::string program = shell::FindHelperProgram(kWebHostProgram);
    if (program.empty()) {
        std::fprintf(stderr, "web pages cannot be shown: %s is missing\n", kWebHostProgram);
        return nullptr;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return nullptr;
    }
    GtkWidget* embedder = gtk_socket_new();
    gtk_fixed_put(layer, embedder, 0, 0);
    gtk_widget_realize(embedder);
    bool started = StartHost(program, embedder, ends[1]);
    close(ends[1]);
    if (!started) {
        close(ends[0]);
        gtk_widget_destroy(embedder);
        return nullptr;
    }
    return std::make_unique<RemoteWebView>(layer, embedder, ends[0], client);
}

}  // namespace plat::gtk
