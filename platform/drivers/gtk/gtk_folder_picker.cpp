/*
 * Shows a modal GTK folder chooser for a picker request and answers the chosen folder's path; the
 * chooser is destroyed whatever the answer.
 */
#include "drivers/gtk/gtk_folder_picker.h"

#include "plat/text.h"

namespace plat::gtk {
namespace {

// The title of the system's own folder picker, whatever the program asks of it.
constexpr const char* kPickerTitle = "浏览文件夹";

}  // namespace

std::optional<std::filesystem::path> RunFolderPicker(GtkWindow* parent,
                                                     const FolderPickerRequest& request) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        kPickerTitle, parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Only a chooser without a parent is kept above other windows.
    gtk_window_set_keep_above(GTK_WINDOW(dialog), parent == nullptr);
    if (!request.instruction.empty()) {
        gtk_file_chooser_set_extra_widget(chooser,
                                          gtk_label_new(WideToUtf8(request.instruction).c_str()));
    }
    if (request.start) {
        gtk_file_chooser_set_current_folder(chooser, request.start->c_str());
    }
    std::optional<std::filesystem::path> chosen;
    // gtk_dialog_run blocks in a nested main loop until a response; cancel, close or any other
    // response leaves `chosen` empty.
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // A null filename also answers nothing; the string GTK returns is freed here with g_free.
        if (gchar* folder = gtk_file_chooser_get_filename(chooser)) {
            chosen = std::filesystem::path(folder);
            g_free(folder);
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

}  // namespace plat::gtk
