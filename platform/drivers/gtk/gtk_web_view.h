// A web view of WebKitGTK inside a container, at a rectangle of it. Only the page host program
// links WebKit: the gtk driver shows pages through it.
#pragma once

#include <memory>

#include "drivers/gtk/gtk_headers.h"
#include "plat/web_view.h"

namespace plat::gtk {

std::unique_ptr<WebView> MakeGtkWebView(GtkFixed* layer, WebViewClient& client);

}  // namespace plat::gtk
