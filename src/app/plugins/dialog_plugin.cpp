/*
 * Shows the native file chooser for open and save and answers with what the user picked.
 * show_chooser sets the dialog up, shows it and returns without waiting; the answer comes later,
 * when GTK calls on_response. The two are joined by a PendingDialog on the heap, which carries the
 * reply across and is freed after answering.
 */
#include <gtk/gtk.h>

#include <utility>

#include "app/plugins/dialog_options.hpp"
#include "app/plugins/plugin_rows.hpp"
#include "app/plugins/plugins.hpp"
#include "commands/answer.hpp"

namespace korvi::app {

namespace {

struct PendingDialog {
  commands::Reply reply;
  bool multiple;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  json::Value answer;  // null: cancelled
  if (response == GTK_RESPONSE_ACCEPT) {
    // The list and its strings belong to the caller, so each path is freed once it is copied, and
    // the list last.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    json::Array paths;
    for (GSList* f = files; f; f = f->next) {
      paths.emplace_back(static_cast<const char*>(f->data));
      g_free(f->data);
    }
    g_slist_free(files);
    // The answer's shape follows the request, not the number of files: with multiple set, even one
    // file comes back as a list.
    if (pending->multiple)
      answer = json::Value(std::move(paths));
    else if (!paths.empty())
      answer = paths.front();
  }
  pending->reply(commands::answer_value(answer));
  // The response ends the dialog's use: the pending state and the reference taken at creation are
  // released here, so neither may be touched afterwards.
  delete pending;
  g_object_unref(dialog);
}

void show_chooser(const PluginCall& call, commands::Reply reply, bool save,
                  const DialogOptions& o) {
  GtkFileChooserAction action = save          ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : o.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                              : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* title = o.title.empty() ? (save ? "Save File" : "Open File") : o.title.c_str();
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title, call.shell.parent_window(), action, save ? "_Save" : "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // Saving picks one file, so multiple is dropped here and again in the pending state below.
  gtk_file_chooser_set_select_multiple(chooser, !save && o.multiple);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  for (const auto& f : o.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& p : filter_patterns(f)) gtk_file_filter_add_pattern(filter, p.c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
  // A default path that is a folder is opened. Otherwise, saving to "/home/a/b.png" offers the
  // name "b.png" in "/home/a", or just the name if that folder does not exist; opening points the
  // chooser at the file itself.
  if (!o.default_path.empty()) {
    if (g_file_test(o.default_path.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, o.default_path.c_str());
    } else if (save) {
      gchar* base = g_path_get_basename(o.default_path.c_str());
      gchar* dir = g_path_get_dirname(o.default_path.c_str());
      if (g_file_test(dir, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, dir);
      gtk_file_chooser_set_current_name(chooser, base);
      g_free(base);
      g_free(dir);
    } else {
      gtk_file_chooser_set_filename(chooser, o.default_path.c_str());
    }
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The options do not outlive this call, so the one flag the response needs is copied out of
  // them.
  auto* pending = new PendingDialog{std::move(reply), !save && o.multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Absent or null options are every default.
using OptionsArg = commands::ReadArg<DialogOptions, dialog_options_from_value, true, json::Value>;
using Options = const std::optional<DialogOptions>&;

std::vector<PluginRow> rows() {
  return {
      plugin_row(
          "open",
          [](const PluginCall& call, commands::Reply reply, Options o) {
            show_chooser(call, std::move(reply), false, o.value_or(DialogOptions{}));
          },
          OptionsArg{"options"}),
      plugin_row(
          "save",
          [](const PluginCall& call, commands::Reply reply, Options o) {
            show_chooser(call, std::move(reply), true, o.value_or(DialogOptions{}));
          },
          OptionsArg{"options"}),
  };
}

}  // namespace

Plugin dialog_plugin() { return plugin_of_rows("dialog", rows()); }

}  // namespace korvi::app
