// The page host: shows one web page for the gtk driver's web view, inside a window of the
// program that started it (XEmbed). It reads the view's calls from the channel at descriptor 3,
// reports the page's events on it, and ends when the channel closes.
//   vael-web-host EMBEDDER-WINDOW EMBEDDER-TOP-LEVEL-WINDOW
#include "drivers/gtk/gtk_web_view.h"

#include <gtk/gtkx.h>
#include <signal.h>
#include <sys/prctl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drivers/gtk/web_channel.h"
#include "drivers/gtk/web_host/embedder_keys.h"
#include "plat/library_cache_leaks.h"

namespace plat::gtk {
namespace {

// The page's reports, sent to the program; its questions wait for the program's answer.
class ChannelClient final : public WebViewClient {
public:
    explicit ChannelClient(WebChannel& channel) : m_channel(channel) {}

    // Call waits, serving the program's calls meanwhile. No answer (the program gone, or the wait
    // over) reads as false.
    bool OnNavigationStarting(const std::wstring& url) override {
        Variant answer =
            m_channel.Call("NavigationStarting", g_variant_new("(@s)", TextVariant(url)));
        return FlagOf(answer.get(), 0);
    }
    void OnNewWindowRequested(const std::wstring& url, const std::wstring& referrer) override {
        m_channel.Post("NewWindowRequested",
                       g_variant_new("(@s@s)", TextVariant(url), TextVariant(referrer)));
    }
    // With no arguments, the message carries "()".
    void OnLoadStarted() override { m_channel.Post("LoadStarted"); }
    void OnLoadCommitted(const std::wstring& url) override { PostText("LoadCommitted", url); }
    void OnLoadFinished(const std::wstring& url) override { PostText("LoadFinished", url); }
    void OnLoadFailed(const std::wstring& url, int status) override {
        m_channel.Post("LoadFailed", g_variant_new("(@si)", TextVariant(url), status));
    }
    void OnTitleChanged(const std::wstring& title) override { PostText("TitleChanged", title); }
    void OnStatusTextChanged(const std::wstring& text) override {
        PostText("StatusTextChanged", text);
    }
    void OnProgressChanged(int progress, int maximum) override {
        m_channel.Post("ProgressChanged", g_variant_new("(ii)", progress, maximum));
    }
    void OnHistoryChanged(bool canGoBack, bool canGoForward) override {
        m_channel.Post("HistoryChanged", g_variant_new("(bb)", canGoBack, canGoForward));
    }
    void OnCloseRequested() override { m_channel.Post("CloseRequested"); }
    bool OnContextMenu() override {
        // False when the program does not answer.
        Variant answer = m_channel.Call("ContextMenu");
        return FlagOf(answer.get(), 0);
    }
    std::wstring OnExternalCall(const std::wstring& name,
                                const std::vector<std::wstring>& arguments) override {
        Variant answer = m_channel.Call(
            "ExternalCall", g_variant_new("(@s@as)", TextVariant(name), TextsVariant(arguments)));
        // An empty string when no answer came.
        return TextOf(answer.get(), 0);
    }
    void OnFocusIn() override { m_channel.Post("FocusIn"); }

private:
    void PostText(const char* method, const std::wstring& text) {
        m_channel.Post(method, g_variant_new("(@s)", TextVariant(text)));
    }

    // This must outlive the client: WebHost declares the channel first, so it is destroyed last.
    WebChannel& m_channel;
};

// The view's calls from the program, done on the page; the view fills the embedded window.
class WebHost {
public:
    // Member order matters: the channel first, the client that refers to it next, and the view
    // last, since it reports through the client and is destroyed first.
    explicit WebHost(GtkFixed* layer)
        : m_channel(
              kPageHostChannel,
              [this](const std::string& method, GVariant* arguments) {
                  return Serve(method, arguments);
              },
              [] { gtk_main_quit(); }),
          m_client(m_channel),
          m_view(MakeGtkWebView(layer, m_client)) {}

private:
    GVariant* Serve(const std::string& method, GVariant* arguments) {
        // Queries answer with a tuple; every other method returns null.
        if (method == "Busy") {
            return g_variant_new("(b)", m_view->Busy());
        }
        if (method == "Url") {
            return g_variant_new("(@s)", TextVariant(m_view->Url()));
        }
        if (method == "CallFunction") {
            std::wstring result;
            // The answer carries both whether the call was made and the function's result.
            bool called = m_view->CallFunction(TextOf(arguments, 0), TextsOf(arguments, 1), result);
            return g_variant_new("(b@s)", called, TextVariant(result));
        }
        if (method == "Place") {
            // The view fills the layer from its origin, with width and height from members 0 and
            // 1; missing members read 0.
            m_view->Place(RECT{0, 0, NumberOf(arguments, 0), NumberOf(arguments, 1)});
        } else if (method == "Show") {
            m_view->Show(FlagOf(arguments, 0));
        } else if (method == "Navigate") {
            // Members 0 and 1 are texts, 2 the body bytes and 3 a flag. The bytes are copied into
            // BYTEs for WebRequest.
            std::vector<guchar> body = BytesOf(arguments, 2);
            m_view->Navigate(WebRequest{TextOf(arguments, 0), TextOf(arguments, 1),
                                        std::vector<BYTE>(body.begin(), body.end()),
                                        FlagOf(arguments, 3)});
        } else if (method == "Reload") {
            m_view->Reload(FlagOf(arguments, 0));
        } else if (method == "Stop") {
            m_view->Stop();
        } else if (method == "GoBack") {
            m_view->GoBack();
        } else if (method == "GoForward") {
            m_view->GoForward();
        } else if (method == "RunScript") {
            m_view->RunScript(TextOf(arguments, 0));
        } else if (method == "SetSilent") {
            m_view->SetSilent(FlagOf(arguments, 0));
        } else if (method == "SetScrollBars") {
            m_view->SetScrollBars(FlagOf(arguments, 0));
        } else if (method == "Focus") {
            m_view->Focus();
        }
        // A posted message drops this; a called one is answered with "()".
        return nullptr;
    }

    WebChannel m_channel;
    ChannelClient m_client;
    std::unique_ptr<WebView> m_view;
};

}  // namespace
}  // namespace plat::gtk

// LeakSanitizer takes this function's text as its default suppressions.
extern "C" const char* __lsan_default_suppressions() {
    return plat::kLibraryCacheLeaks;
}

int main(int argc, char** argv) {
    // The channel's end tells of a program that has ended; the signal covers a host that is
    // busy inside WebKit at that moment.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // gtk_init comes before the check because it removes GTK's own options from argv, leaving the
    // program name and the two window ids.
    gtk_init(&argc, &argv);
    if (argc != 3) {
        // A wrong argument count ends the host with status 2.
        return 2;
    }
    // argv[1] is the embedder's window, in decimal, that the plug joins.
    GtkWidget* plug = gtk_plug_new(std::strtoul(argv[1], nullptr, 10));
    // argv[2] is the top-level window that receives keys coming straight from the server.
    plat::gtk::PassKeysToEmbedder(plug, std::strtoul(argv[2], nullptr, 10));
    GtkWidget* layer = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(plug), layer);
    gtk_widget_show_all(plug);
    // The host lives on this stack until gtk_main returns.
    plat::gtk::WebHost host(GTK_FIXED(layer));
    gtk_main();
    return 0;
}
