// Libraries that keep caches for the life of the process (fontconfig, pango, GLib's type
// system, WebKit's JavaScript engine), which LeakSanitizer would report at exit. Programs built
// with it answer this list from __lsan_default_suppressions; leaks of the project's own code
// still count.
#pragma once

namespace plat {

inline constexpr const char* kLibraryCacheLeaks =
    "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
    "leak:libpangocairo-1.0.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
    "leak:libjavascriptcoregtk-4.1.so\nleak:libwebkit2gtk-4.1.so\n";

}  // namespace plat
