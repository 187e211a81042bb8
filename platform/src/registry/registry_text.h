// Registry keys as the text regedit reads and writes: a section "[HKEY_LOCAL_MACHINE\<key>]"
// per key, followed by its values, one `"name"=data` line each ("@" names the default value).
#pragma once

#include <string>
#include <string_view>

#include "registry_store.h"

namespace plat::registry {

// The sections of every key of `keys`, each value as "hex(type):" bytes so that type and bytes
// pass unchanged. Lines end in `lineEnd`.
std::string KeysText(const Store& keys, std::string_view lineEnd);

// The keys of `text` after its header line. Values may be hex(type), hex (binary), dword or
// quoted strings (kept with their terminating zero), long lines continued with a backslash;
// sections of other roots, removals and lines that are none of these are skipped.
Store ParseKeys(std::string_view text);

}  // namespace plat::registry
