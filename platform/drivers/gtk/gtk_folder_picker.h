// The folder picker as a modal GTK folder chooser.
#pragma once

#include "drivers/gtk/gtk_headers.h"

#include <filesystem>
#include <optional>

#include "plat/folder_picker.h"

namespace plat::gtk {

// The folder the user chose in a chooser over `parent` (may be null) made for `request`, or
// nothing when the chooser was cancelled or closed.
std::optional<std::filesystem::path> RunFolderPicker(GtkWindow* parent,
                                                     const FolderPickerRequest& request);

}  // namespace plat::gtk
