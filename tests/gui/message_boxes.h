#pragma once
// Answers the program's message boxes with OK and keeps their texts, while every other dialog
// really opens, so that the program sees it as open.

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace zek::test {

class MessageBoxes : public wxModalDialogHook {
public:
    MessageBoxes() { Register(); }
    std::vector<std::string> shown;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        shown.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    }
};

}  // namespace zek::test
