// Texts between the platform's wide strings and GLib's UTF-8, shared by the gtk driver's page
// view and its page host program, which links none of the platform's own converters.
#pragma once

#include <string>

namespace plat::gtk {

std::wstring Wide(const char* text);
std::wstring Wide(const std::string& text);
std::string Utf8(const std::wstring& wide);

}  // namespace plat::gtk
