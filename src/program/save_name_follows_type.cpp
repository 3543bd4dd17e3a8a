/*
 * Listens for a change of the filter in GTK's file chooser and gives the typed name the form
 * NameForType makes for the type now chosen; a name that is already right is not set again.
 */
#include "program/save_name_follows_type.h"

#include <gtk/gtk.h>

#include <string>

#include <wx/filedlg.h>

#include "measure/save_file_name.h"

namespace zek::program {

namespace {

constexpr int kSpreadsheetFilterIndex = 1;

void OnFilterChanged(GtkFileChooser* chooser, GParamSpec* /*property*/, gpointer data) {
    const auto* dialog = static_cast<const wxFileDialog*>(data);
    // GTK hands over a newly allocated string, so it is copied into a std::string and released
    // with g_free before the name is worked on.
    gchar* typed = gtk_file_chooser_get_current_name(chooser);
    if (typed == nullptr) return;
    const std::string name = typed;
    g_free(typed);
    const measure::SaveType type = dialog->GetFilterIndex() == kSpreadsheetFilterIndex
                                       ? measure::SaveType::Spreadsheet
                                       : measure::SaveType::MeasurementFile;
    const std::string renamed = measure::NameForType(name, type);
    if (renamed != name) gtk_file_chooser_set_current_name(chooser, renamed.c_str());
}

}  // namespace

void MakeSaveNameFollowType(wxFileDialog& dialog) {
    // The signal goes with the dialog's own widget, so it never outlives the dialog.
    g_signal_connect(dialog.GetHandle(), "notify::filter", G_CALLBACK(OnFilterChanged), &dialog);
}

}  // namespace zek::program
