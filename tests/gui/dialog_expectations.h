#pragma once
// Answers for the program's modal dialogs in tests (wxTEST_DIALOG), with checks of what the
// dialog said to the user.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include "gui_test_support.h"
#include "ui/sensor_names_dialog.h"

namespace zek::test {

// GTK's native file and folder choosers report a path only once they have been shown and
// have taken it in, so an answer shows the dialog, sets the path, waits for it to arrive and
// hides the dialog again before it returns.
// With `fileType` set, the user first picks that type of the dialog's list, then types the
// name (picking a type afterwards changes a typed extension).
inline bool AnswerFileDialog(wxFileDialog* dialog, const wxString& path, int fileType = -1) {
    dialog->Show();
    bool taken = true;
    if (fileType >= 0) {
        dialog->SetFilterIndex(fileType);
        taken = PumpUntil([&] { return dialog->GetFilterIndex() == fileType; });
    }
    const auto type = [&] {
        if (fileType < 0) {
            dialog->SetPath(path);
            return;
        }
        // Typed into GTK's chooser: the toolkit's SetPath would pick the type by the name.
        auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
        const wxFileName name(path);
        gtk_file_chooser_set_current_folder(chooser, name.GetPath().utf8_str());
        gtk_file_chooser_set_current_name(chooser, name.GetFullName().utf8_str());
    };
    type();
    // GTK reads the folder in the background and, once it has, may complete a typed name from
    // the files in it ("wykres" to "wykres.png"); a user then deletes the completion, and the
    // answer types the name again.
    taken = taken && PumpUntil([&] {
        if (dialog->GetPath() == path) return true;
        type();
        return false;
    });
    EXPECT_TRUE(fileType < 0 || dialog->GetFilterIndex() == fileType);
    dialog->Hide();
    return taken;
}

inline bool AnswerDirDialog(wxDirDialog* dialog, const wxString& path) {
    dialog->Show();
    dialog->SetPath(path);
    auto* chooser = GTK_FILE_CHOOSER(dialog->m_widget);
    const bool taken = PumpUntil([&] {
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        const bool arrived = chosen && wxString::FromUTF8(chosen) == path;
        g_free(chosen);
        return arrived;
    });
    if (taken) dialog->GTKOnAccept();  // what the OK button does: takes the chooser's folder
    dialog->Hide();
    return taken && dialog->GetPath() == path;
}

}  // namespace zek::test

template <>
class wxExpectModal<wxDirDialog> : public wxExpectModalBase<wxDirDialog> {
public:
    explicit wxExpectModal(const wxString& path, int id = wxID_OK) : m_path(path), m_id(id) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        if (m_id == wxID_OK) {
            EXPECT_TRUE(zek::test::AnswerDirDialog(dialog, m_path)) << m_path;
        }
        return m_id;
    }

private:
    wxString m_path;
    int m_id;
};

namespace zek::test {

// A file dialog answered with `path` (the toolkit's own expectation cannot make GTK's chooser
// report it), after `whileOpen` has run: the user may take their time. With `fileType` set,
// the user picks that type of the dialog's list first.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
public:
    explicit ExpectFileDialog(const wxString& path, int answer = wxID_OK,
                              std::function<void()> whileOpen = {}, int fileType = -1)
        : path_(path), answer_(answer), whileOpen_(std::move(whileOpen)), fileType_(fileType) {}

    // What the dialog offered when it was shown.
    struct Offer {
        wxString title;
        wxString directory;
        wxString fileName;
        wxString wildcard;
        int fileType = -1;
    };
    // Filled in when the dialog appears; read it after the expectation has run.
    std::shared_ptr<Offer> offer = std::make_shared<Offer>();

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        *offer = {dialog->GetMessage(), dialog->GetDirectory(), dialog->GetFilename(),
                  dialog->GetWildcard(), dialog->GetFilterIndex()};
        if (whileOpen_) whileOpen_();
        if (answer_ == wxID_OK) {
            EXPECT_TRUE(AnswerFileDialog(dialog, path_, fileType_)) << path_;
        }
        return answer_;
    }

private:
    wxString path_;
    int answer_;
    std::function<void()> whileOpen_;
    int fileType_;
};

// A message box that must show `message` under `caption`; answered with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(int answer, const char* message, const char* caption)
        : answer_(answer),
          message_(wxString::FromUTF8(message)),
          caption_(wxString::FromUTF8(caption)) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), message_) << dialog->GetMessage().utf8_string();
        EXPECT_EQ(dialog->GetTitle(), caption_);
        return answer_;
    }

private:
    int answer_;
    wxString message_;
    wxString caption_;
};

}  // namespace zek::test

namespace zek::test {

// The sensor names dialog: checks the names it offers, types `typed` over them (UTF-8; an
// entry left empty keeps its field) and closes with `answer`.
class ExpectSensorNames : public wxExpectModalBase<zek::ui::SensorNamesDialog, ExpectSensorNames> {
public:
    ExpectSensorNames(zek::measure::SensorNames offered, zek::measure::SensorNames typed,
                      int answer)
        : offered_(std::move(offered)), typed_(std::move(typed)), answer_(answer) {}

protected:
    int OnInvoked(zek::ui::SensorNamesDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("Ustawienia czujników"));
        for (std::size_t sensor = 0; sensor < zek::measure::kSensorCount; ++sensor) {
            wxTextCtrl* field = dialog->NameField(sensor);
            EXPECT_EQ(field->GetValue().utf8_string(), offered_[sensor]) << "sensor " << sensor;
            if (!typed_[sensor].empty()) field->SetValue(wxString::FromUTF8(typed_[sensor]));
        }
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "OK");
        EXPECT_EQ(dialog->FindWindow(wxID_CANCEL)->GetLabel(), "Anuluj");
        return answer_;
    }

private:
    zek::measure::SensorNames offered_;
    zek::measure::SensorNames typed_;
    int answer_;
};

}  // namespace zek::test
