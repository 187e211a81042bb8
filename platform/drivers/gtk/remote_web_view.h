// The gtk driver's web view. The page lives in a host program of its own, which owns WebKit
// and its processes: the program that shows the window loads none of WebKit's libraries and
// keeps none of its memory. The host's window is embedded into the host surface's layer
// (XEmbed), and the view's calls and the page's reports cross a socket between the two.
#pragma once

#include <memory>

#include "drivers/gtk/gtk_headers.h"
#include "plat/web_view.h"

namespace plat::gtk {

// A view whose page host has been started; null when the host program cannot be started.
// `layer` is the host surface's container for native children.
std::unique_ptr<WebView> MakeRemoteWebView(GtkFixed* layer, WebViewClient& client);

}  // namespace plat::gtk
