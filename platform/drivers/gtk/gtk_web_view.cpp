/*
 * Embeds a WebKitGTK view in a GtkFixed layer inside this process and turns WebKit's signals into
 * calls on a WebViewClient. The constructor builds the view with a user content manager that
 * injects a window.external proxy at document start and registers a reply-capable message handler,
 * so page calls reach OnExternalMessage and get the client's text answer back. Commands from the
 * program go straight to WebKit, while signal handlers connected with this object as user data
 * report load, title, progress, policy, dialog and focus events. New-window requests wait for an
 * idle callback, and CallFunction runs the main context until its asynchronous call ends or five
 * seconds pass. The destructor removes the idle source and disconnects every handler before it
 * destroys the view.
 */
#include "drivers/gtk/gtk_web_view.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "drivers/gtk/glib_text.h"

namespace plat::gtk {
namespace {

// Must match the handler name the injected script reads from window.webkit.messageHandlers and the
// signal detail built in Connect, or page calls never arrive.
constexpr const char* kExternalHandler = "vaelExternal";

// window.external forwards any method call by name, its arguments as text, to the host; the
// call answers a promise of the host's text result.
constexpr const char* kExternalScript = R"js(
(function() {
    var channel = window.webkit.messageHandlers.vaelExternal;
    window.external = new Proxy({}, {
        get: function(target, name) {
            if (typeof name !== 'string' || name === 'then') {
                return undefined;
            }
            return function() {
                var args = Array.prototype.map.call(arguments, String);
                return channel.postMessage({name: name, args: args});
            };
        }
    });
})();
)js";

// Added as a user style sheet by SetScrollBars(false) and removed again by SetScrollBars(true).
constexpr const char* kNoScrollBarsStyle =
    "html, body { overflow: hidden !important; } ::-webkit-scrollbar { display: none; }";

// Calls the page's global function by name with the arguments given to the call.
constexpr const char* kCallFunctionBody = R"js(
var target = window[name];
if (typeof target !== 'function') {
    throw new Error('no function ' + name);
}
var result = target.apply(window, JSON.parse(args));
return result === undefined || result === null ? '' : String(result);
)js";

// The texts as a JSON array of strings.
std::string JsonArray(const std::vector<std::wstring>& texts) {
    // Builds the text by hand from each string's UTF-8 bytes, so bytes of 0x80 and above pass
    // through unchanged as multibyte characters, which JSON allows.
    std::string json = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A comma goes before every element but the first: {"a", "b"} gives ["a","b"], and an
        // empty vector gives [].
        json += i ? ",\"" : "\"";
        for (char c : Utf8(texts[i])) {
            // Quote and backslash are the only printable characters JSON requires escaped.
            if (c == '"' || c == '\\') {
                json += '\\';
                json += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                json += escaped;
            } else {
                json += c;
            }
        }
        json += '"';
    }
    return json + "]";
}

class GtkWebView final : public WebView {
public:
    GtkWebView(GtkFixed* layer, WebViewClient& client);
    ~GtkWebView() override;
    GtkWebView(const GtkWebView&) = delete;
    GtkWebView& operator=(const GtkWebView&) = delete;

    // The view lives in this process: it runs as long as the process does.
    bool Running() override { return true; }
    void Place(const RECT& rect) override;
    void Show(bool visible) override;
    void Navigate(const WebRequest& request) override;
    void Reload(bool bypassCache) override;
    void Stop() override { webkit_web_view_stop_loading(m_view); }
    void GoBack() override { webkit_web_view_go_back(m_view); }
    void GoForward() override { webkit_web_view_go_forward(m_view); }
    bool Busy() override { return webkit_web_view_is_loading(m_view); }
    std::wstring Url() override { return Wide(webkit_web_view_get_uri(m_view)); }
    void RunScript(const std::wstring& code) override;
    bool CallFunction(const std::wstring& name, const std::vector<std::wstring>& arguments,
                      std::wstring& result) override;
    void SetSilent(bool silent) override { m_silent = silent; }
    void SetScrollBars(bool shown) override;
    void Focus() override { gtk_widget_grab_focus(GTK_WIDGET(m_view)); }

private:
    // Shared between CallFunction and OnCallFinished through a shared_ptr, so the callback can
    // still write to it after CallFunction has given up on a timeout and returned.
    struct PendingCall {
        bool done = false;
        bool succeeded = false;
        std::string result;
    };

    void Connect();
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*,
                                 gpointer self);
    static void OnTitle(GObject*, GParamSpec*, gpointer self);
    static void OnProgress(GObject*, GParamSpec*, gpointer self);
    static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self);
    static void OnClose(WebKitWebView*, gpointer self);
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self);
    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self);
    static gboolean OnExternalMessage(WebKitUserContentManager*, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer self);
    static void OnCallFinished(GObject* view, GAsyncResult* result, gpointer call);
    static gboolean ReportNewWindow(gpointer self);
    void NewWindowRequested(const char* uri);

    GtkFixed* m_layer;
    WebViewClient& m_client;
    // Owned reference, released in the destructor; it holds the injected script, the message
    // handler and the scroll bar style sheet.
    WebKitUserContentManager* m_content;
    WebKitWebView* m_view;
    bool m_silent = false;
    // Set by OnLoadFailed and cleared when the next load starts, so a failed load is not also
    // reported as finished.
    bool m_failed = false;
    // The most recent URI asked for as a new window; a pending report sends whichever was stored
    // last.
    std::string m_newWindowUri;
    // Id of the pending idle report, 0 when none is scheduled; the destructor removes it so it
    // never runs on a freed view.
    guint m_newWindowSource = 0;
};

GtkWebView::GtkWebView(GtkFixed* layer, WebViewClient& client)
    : m_layer(layer), m_client(client), m_content(webkit_user_content_manager_new()) {
    // The host window shows pictures drawn in memory and has no GL to composite a page with:
    // pages are drawn without it too.
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", m_content,
                                          "settings", settings, nullptr));
    // From here only the view's own hold on the settings keeps them alive.
    g_object_unref(settings);
    // Sinks the floating widget so this object owns a reference that outlives gtk_widget_destroy
    // until the destructor's unref.
    g_object_ref_sink(m_view);
    // Injected into the top frame at document start, so window.external exists before any of the
    // page's own scripts run.
    WebKitUserScript* script =
        webkit_user_script_new(kExternalScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content, script);
    webkit_user_script_unref(script);
    Connect();
    // Registering the handler creates window.webkit.messageHandlers.vaelExternal in the page's
    // default script world, which the injected script relies on.
    webkit_user_content_manager_register_script_message_handler_with_reply(
        m_content, kExternalHandler, nullptr);
    // Put at the layer's origin; Place moves and sizes it afterwards.
    gtk_fixed_put(m_layer, GTK_WIDGET(m_view), 0, 0);
}

GtkWebView::~GtkWebView() {
    if (m_newWindowSource) {
        g_source_remove(m_newWindowSource);
    }
    // Disconnecting first keeps the signals that stopping and destroying may emit from reaching
    // the client during destruction.
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_content, this);
    webkit_web_view_stop_loading(m_view);
    gtk_widget_destroy(GTK_WIDGET(m_view));
    // Drops the reference taken by g_object_ref_sink in the constructor.
    g_object_unref(m_view);
    g_object_unref(m_content);
}

void GtkWebView::Connect() {
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(m_view, "notify::estimated-load-progress", G_CALLBACK(OnProgress), this);
    g_signal_connect(m_view, "mouse-target-changed", G_CALLBACK(OnMouseTarget), this);
    g_signal_connect(m_view, "close", G_CALLBACK(OnClose), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    g_signal_connect(m_view, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(m_view, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    // The detail restricts this connection to messages for the vaelExternal handler.
    std::string signal = std::string("script-message-with-reply-received::") + kExternalHandler;
    g_signal_connect(m_content, signal.c_str(), G_CALLBACK(OnExternalMessage), this);
}

void GtkWebView::Place(const RECT& rect) {
    GtkWidget* view = GTK_WIDGET(m_view);
    gtk_fixed_move(m_layer, view, rect.left, rect.top);
    // Width and height are kept at least 1: a rectangle with left 10 and right 5 gives width 1
    // rather than a negative size request.
    gtk_widget_set_size_request(view, std::max<LONG>(rect.right - rect.left, 1),
                                std::max<LONG>(rect.bottom - rect.top, 1));
}

void GtkWebView::Show(bool visible) {
    gtk_widget_set_visible(GTK_WIDGET(m_view), visible);
}

// WebKit has no way to give a page load a body of its own: post data is not sent.
void GtkWebView::Navigate(const WebRequest& request) {
    WebKitURIRequest* uri = webkit_uri_request_new(Utf8(request.url).c_str());
    // Headers are added only when the request gives a header set; otherwise the header text is
    // ignored.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uri)) {
        std::string lines = Utf8(request.headers);
        // Splits CRLF-separated lines: "A: 1\r\nB:2" appends A with value 1 and B with value 2. A
        // line without a colon is skipped, and a trailing CRLF ends the loop without an empty
        // line.
        for (std::size_t start = 0; start < lines.size();) {
            std::size_t end = lines.find("\r\n", start);
            std::string line = lines.substr(start, end == std::string::npos ? end : end - start);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                // Only spaces after the colon are skipped; a name with nothing after the colon
                // gets an empty value.
                std::size_t value = line.find_first_not_of(' ', colon + 1);
                soup_message_headers_append(
                    headers, line.substr(0, colon).c_str(),
                    value == std::string::npos ? "" : line.substr(value).c_str());
            }
            // Steps past the two CRLF characters, or to the end when no CRLF remained.
            start = end == std::string::npos ? lines.size() : end + 2;
        }
    }
    webkit_web_view_load_request(m_view, uri);
    g_object_unref(uri);
}

void GtkWebView::Reload(bool bypassCache) {
    if (bypassCache) {
        webkit_web_view_reload_bypass_cache(m_view);
    } else {
        webkit_web_view_reload(m_view);
    }
}

void GtkWebView::RunScript(const std::wstring& code) {
    std::string text = Utf8(code);
    // The script's result and any exception are discarded, since no callback is given.
    webkit_web_view_evaluate_javascript(m_view, text.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

// The page answers asynchronously; the caller waits for it, serving GTK meanwhile, for at most
// five seconds.
bool GtkWebView::CallFunction(const std::wstring& name, const std::vector<std::wstring>& arguments,
                              std::wstring& result) {
    // The dictionary keys become the locals name and args that kCallFunctionBody reads.
    GVariantBuilder parameters;
    g_variant_builder_init(&parameters, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&parameters, "{sv}", "name", g_variant_new_string(Utf8(name).c_str()));
    // Arguments travel as one JSON text that the page decodes with JSON.parse.
    g_variant_builder_add(&parameters, "{sv}", "args",
                          g_variant_new_string(JsonArray(arguments).c_str()));
    auto call = std::make_shared<PendingCall>();
    // A heap copy of the shared pointer travels as user data; OnCallFinished deletes it, so the
    // PendingCall lives until the callback even after a timeout.
    auto* held = new std::shared_ptr<PendingCall>(call);
    webkit_web_view_call_async_javascript_function(m_view, kCallFunctionBody, -1,
                                                   g_variant_builder_end(&parameters), nullptr,
                                                   nullptr, nullptr, OnCallFinished, held);
    // Other GTK events, including this view's own signal handlers and so client callbacks, are
    // dispatched inside this loop.
    gint64 deadline = g_get_monotonic_time() + 5 * G_TIME_SPAN_SECOND;
    while (!call->done && g_get_monotonic_time() < deadline) {
        // Non-blocking iteration; when nothing was dispatched it sleeps 1 ms rather than spin the
        // processor.
        if (!g_main_context_iteration(nullptr, FALSE)) {
            g_usleep(1000);
        }
    }
    // False on a timeout or when the page threw, e.g. for a name that is no function; result is
    // then left as it was.
    if (!call->succeeded) {
        return false;
    }
    result = Wide(call->result);
    return true;
}

void GtkWebView::OnCallFinished(GObject* view, GAsyncResult* result, gpointer data) {
    auto* held = static_cast<std::shared_ptr<PendingCall>*>(data);
    PendingCall& call = **held;
    GError* error = nullptr;
    // Null with an error set when the function body threw.
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                            result, &error);
    if (value) {
        char* text = jsc_value_to_string(value);
        // kCallFunctionBody turns undefined and null into '', so those results arrive as empty
        // text.
        call.result = text ? text : "";
        call.succeeded = true;
        g_free(text);
        g_object_unref(value);
    }
    if (error) {
        g_error_free(error);
    }
    // Marked done even on failure, which ends CallFunction's wait early.
    call.done = true;
    delete held;
}

void GtkWebView::SetScrollBars(bool shown) {
    // Clears every user style sheet on the content manager, then adds the hiding sheet only when
    // bars are to be hidden.
    webkit_user_content_manager_remove_all_style_sheets(m_content);
    if (!shown) {
        WebKitUserStyleSheet* sheet =
            webkit_user_style_sheet_new(kNoScrollBarsStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(m_content, sheet);
        webkit_user_style_sheet_unref(sheet);
    }
}

// Navigations of the page's own frames ask the host first; new windows are never opened here.
gboolean GtkWebView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    // Decisions about a received response take WebKit's default.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // The new window is refused here and only reported to the client later from an idle
        // callback.
        webkit_policy_decision_ignore(decision);
        view->NewWindowRequested(uri);
        return TRUE;
    }
    // A false answer from the client cancels the navigation; returning TRUE tells WebKit the
    // decision has been made.
    if (!view->m_client.OnNavigationStarting(Wide(uri))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // FALSE leaves the decision to WebKit's default handling.
    return FALSE;
}

GtkWidget* GtkWebView::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<GtkWebView*>(self)->NewWindowRequested(
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    // Returning null creates no new view; the request only reaches the client.
    return nullptr;
}

// Reported once the policy call has returned, since the host may navigate this view in turn.
void GtkWebView::NewWindowRequested(const char* uri) {
    // A null URI is stored as empty text.
    m_newWindowUri = uri ? uri : "";
    // Several requests before the idle callback runs collapse into one report carrying the last
    // URI.
    if (!m_newWindowSource) {
        m_newWindowSource = g_idle_add(ReportNewWindow, this);
    }
}

gboolean GtkWebView::ReportNewWindow(gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    // Cleared before calling the client so a request made during the callback schedules a new
    // report.
    view->m_newWindowSource = 0;
    // The second argument is the page the view is on when the report runs.
    view->m_client.OnNewWindowRequested(Wide(view->m_newWindowUri.c_str()), view->Url());
    return G_SOURCE_REMOVE;
}

// An HTTP error status is a failed navigation, though WebKit shows the server's page.
void GtkWebView::OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    // The URL is read at every event and passed to the client as it stands then.
    std::wstring url = view->Url();
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            view->m_failed = false;
            view->m_client.OnLoadStarted();
            break;
        case WEBKIT_LOAD_COMMITTED: {
            view->m_client.OnLoadCommitted(url);
            // History is reported at commit, when back and forward reflect the new page.
            view->m_client.OnHistoryChanged(webkit_web_view_can_go_back(web),
                                            webkit_web_view_can_go_forward(web));
            WebKitWebResource* resource = webkit_web_view_get_main_resource(web);
            WebKitURIResponse* response =
                resource ? webkit_web_resource_get_response(resource) : nullptr;
            // Status is 0 without a response. A 404 calls OnLoadFailed with 404, yet m_failed
            // stays clear, so the server's page is still reported finished afterwards.
            guint status = response ? webkit_uri_response_get_status_code(response) : 0;
            if (status >= 400) {
                view->m_client.OnLoadFailed(url, static_cast<int>(status));
            }
            break;
        }
        case WEBKIT_LOAD_FINISHED:
            // Skipped when OnLoadFailed ran for this load, cancelled loads included.
            if (!view->m_failed) {
                view->m_client.OnLoadFinished(url);
            }
            break;
        default:
            break;
    }
}

// WebKit's own error page is never shown: the client decides what a page that cannot load
// leaves in the view. A load that was only cancelled (stopped, or replaced by a newer one) is
// no failure, and the page before it stays.
gboolean GtkWebView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                  gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    // Set for cancellations too, so a stopped load is not reported finished.
    view->m_failed = true;
    if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) &&
        !g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        view->m_client.OnLoadFailed(Wide(uri), -1);
    }
    // TRUE keeps WebKit from showing its own error page.
    return TRUE;
}

void GtkWebView::OnTitle(GObject*, GParamSpec*, gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    view->m_client.OnTitleChanged(Wide(webkit_web_view_get_title(view->m_view)));
}

void GtkWebView::OnProgress(GObject*, GParamSpec*, gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    double progress = webkit_web_view_get_estimated_load_progress(view->m_view);
    // The 0.0 to 1.0 fraction is scaled and truncated to a count out of 100: 0.456 is reported as
    // 45 of 100.
    view->m_client.OnProgressChanged(static_cast<int>(progress * 100), 100);
}

void GtkWebView::OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
    // Targets that are not links pass null to Wide for the status text.
    const char* link = webkit_hit_test_result_context_is_link(hit)
                           ? webkit_hit_test_result_get_link_uri(hit)
                           : nullptr;
    static_cast<GtkWebView*>(self)->m_client.OnStatusTextChanged(Wide(link));
}

void GtkWebView::OnClose(WebKitWebView*, gpointer self) {
    static_cast<GtkWebView*>(self)->m_client.OnCloseRequested();
}

// In silent mode a dialog is answered without showing: dismissed, except that a page that asks
// whether it may be left is left, so that no page can keep the view.
gboolean GtkWebView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    if (!static_cast<GtkWebView*>(self)->m_silent) {
        // FALSE lets WebKit show the dialog itself.
        return FALSE;
    }
    if (webkit_script_dialog_get_dialog_type(dialog) ==
        WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        // Confirming the before-unload question lets the page be left.
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    }
    return TRUE;
}

gboolean GtkWebView::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                   WebKitHitTestResult*, gpointer self) {
    // The client answers true to allow the menu; returning TRUE suppresses it.
    return !static_cast<GtkWebView*>(self)->m_client.OnContextMenu();
}

gboolean GtkWebView::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self) {
    static_cast<GtkWebView*>(self)->m_client.OnFocusIn();
    // FALSE lets the focus event go on to WebKit's own handling.
    return FALSE;
}

// {name, args} from the page's window.external; the host's answer goes back as text.
gboolean GtkWebView::OnExternalMessage(WebKitUserContentManager*, JSCValue* message,
                                       WebKitScriptMessageReply* reply, gpointer self) {
    auto* view = static_cast<GtkWebView*>(self);
    std::wstring name;
    std::vector<std::wstring> arguments;
    // A message that is not an object reaches the client with an empty name and no arguments.
    if (jsc_value_is_object(message)) {
        JSCValue* nameValue = jsc_value_object_get_property(message, "name");
        char* text = jsc_value_to_string(nameValue);
        name = Wide(text);
        g_free(text);
        g_object_unref(nameValue);
        JSCValue* args = jsc_value_object_get_property(message, "args");
        JSCValue* length = jsc_value_object_get_property(args, "length");
        // A missing or non-numeric length gives no arguments; external.save('a', 2) arrives as
        // name save with arguments a and 2, since the script turns each argument into a string.
        int count = jsc_value_is_number(length) ? jsc_value_to_int32(length) : 0;
        for (int i = 0; i < count; ++i) {
            JSCValue* argument = jsc_value_object_get_property_at_index(args, i);
            char* argumentText = jsc_value_to_string(argument);
            arguments.push_back(Wide(argumentText));
            g_free(argumentText);
            g_object_unref(argument);
        }
        g_object_unref(length);
        g_object_unref(args);
    }
    std::wstring answer = view->m_client.OnExternalCall(name, arguments);
    // The answer is created in the message's own JavaScript context and resolves the promise that
    // postMessage returned to the page.
    JSCValue* result = jsc_value_new_string(jsc_value_get_context(message), Utf8(answer).c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
    // TRUE tells WebKit the reply has been given.
    return TRUE;
}

}  // namespace

// The returned view is already connected to the client and placed at the layer's origin.
std::unique_ptr<WebView> MakeGtkWebView(GtkFixed* layer, WebViewClient& client) {
    return std::make_unique<GtkWebView>(layer, client);
}

}  // namespace plat::gtk
