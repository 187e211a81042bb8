// Keys that reach the page host's window straight from the X server, with the pointer over the
// page, go to the embedding program's window instead: it sees every key first, as a window
// sees the keys of its own children, and passes the page's on through the embedding.
#pragma once

#include <gtk/gtk.h>

namespace plat::gtk {

void PassKeysToEmbedder(GtkWidget* plug, unsigned long embedderTopLevel);

}  // namespace plat::gtk
