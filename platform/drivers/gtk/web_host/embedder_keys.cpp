#include "drivers/gtk/web_host/embedder_keys.h"

#include <gdk/gdkx.h>

namespace plat::gtk {
namespace {

// Keys the embedder passes on come as sent events; only the server's own are sent up.
gboolean SendKeyToEmbedder(GtkWidget* plug, GdkEventKey* event, gpointer topLevel) {
    if (event->send_event) {
        return FALSE;
    }
    Display* display = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(plug));
    XKeyEvent key{};
    key.type = event->type == GDK_KEY_PRESS ? KeyPress : KeyRelease;
    key.display = display;
    key.window = reinterpret_cast<Window>(topLevel);
    key.root = DefaultRootWindow(display);
    key.time = event->time;
    key.state = event->state;
    key.keycode = event->hardware_keycode;
    key.same_screen = True;
    // No event mask: the event goes to the program that made the window, whatever it selects.
    XSendEvent(display, key.window, False, NoEventMask, reinterpret_cast<XEvent*>(&key));
    return TRUE;
}

}  // namespace

void PassKeysToEmbedder(GtkWidget* plug, unsigned long embedderTopLevel) {
    gpointer topLevel = reinterpret_cast<gpointer>(embedderTopLevel);
    g_signal_connect(plug, "key-press-event", G_CALLBACK(SendKeyToEmbedder), topLevel);
    g_signal_connect(plug, "key-release-event", G_CALLBACK(SendKeyToEmbedder), topLevel);
}

}  // namespace plat::gtk
