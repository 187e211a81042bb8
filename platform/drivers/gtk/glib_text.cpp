/*
 * Converts between wide strings and UTF-8 through GLib's UCS-4 routines, relying on wchar_t and
 * gunichar being the same size.
 */
#include "drivers/gtk/glib_text.h"

#include <glib.h>

namespace plat::gtk {

// wchar_t holds UCS-4 here.
static_assert(sizeof(wchar_t) == sizeof(gunichar));

std::wstring Wide(const char* text) {
    glong length = 0;
    gunichar* characters = text ? g_utf8_to_ucs4(text, -1, nullptr, &length, nullptr) : nullptr;
    // A null text or a failed conversion gives an empty string.
    std::wstring wide(reinterpret_cast<const wchar_t*>(characters), characters ? length : 0);
    g_free(characters);
    return wide;
}

std::wstring Wide(const std::string& text) {
    return Wide(text.c_str());
}

std::string Utf8(const std::wstring& wide) {
    gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(wide.data()),
                                 static_cast<glong>(wide.size()), nullptr, nullptr, nullptr);
    // A failed conversion returns null, which gives an empty string.
    std::string utf8 = text ? text : "";
    g_free(text);
    return utf8;
}

}  // namespace plat::gtk
