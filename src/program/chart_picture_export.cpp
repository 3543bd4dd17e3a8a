/*
 * Takes the chart panel's picture at its client size and hands it on as a PNG file or a clipboard
 * bitmap. Both outputs start from TakeChartPicture, which also repaints the panel, and stop
 * quietly when it gives an invalid bitmap. Saving fixes the picture before the file dialog opens,
 * then settles the path, encodes in memory and only then writes, so a failed encoding leaves an
 * existing file untouched.
 */
#include "program/chart_picture_export.h"

#include <cstring>
#include <string>

#include <wx/brush.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/panel.h>

#include "measure/whole_file.h"
#include "program/message_box.h"
#include "program/program_state.h"
#include "program/wykresy.h"

namespace zek::program {
namespace {

constexpr const char* kPngFilter = "obraz PNG (*.png)|*.png";
constexpr const char* kDefaultPngName = "ZEK6418_wykres.png";
constexpr const char* kPngExtension = ".png";

// The picture as PNG file bytes; empty when it cannot be encoded.
std::string EncodePng(const wxBitmap& picture) {
    // wxImage can write PNG only with its handler registered; the check keeps repeated saves from
    // adding another, and wxImage owns the one added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream stream;
    if (!picture.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_PNG)) return {};
    // CopyTo fills bytes that already exist, so the string gets the stream's full size first.
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

bool HasChartPicture() { return state().table.RowCount() > 0; }

wxBitmap TakeChartPicture() {
    wxPanel* panel = state().chartPanel;
    if (!HasChartPicture() || !panel) return wxNullBitmap;
    const wxSize size = panel->GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return wxNullBitmap;

    wxBitmap picture;
    if (Wykresy().ComposeChart(size, panel->GetContentScaleFactor())) {
        // A copy of its own: the kept picture is drawn over again when the chart changes.
        const wxBitmap& composed = state().chart.composed;
        picture = wxBitmap(composed.ConvertToImage());
        wxClientDC(panel).DrawBitmap(composed, 0, 0, false);
    } else {
        // Nothing drawn: the panel shows its background.
        picture.Create(size);
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(panel->GetBackgroundColour()));
        dc.Clear();
        // The bitmap must leave the memory DC before another DC draws it.
        dc.SelectObject(wxNullBitmap);
        wxClientDC(panel).DrawBitmap(picture, 0, 0, false);
    }
    return picture;
}

void SaveChartPicture(const wxString& folder) {
    auto& s = state();
    const wxBitmap picture = TakeChartPicture();
    if (!picture.IsOk()) return;

    wxFileDialog dialog(s.dialogParent, wxString::FromUTF8("Zapis wykresu do pliku PNG"), folder,
                        kDefaultPngName, kPngFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxString path;
    // The dialog asks about overwriting only the name as typed. For "wykres" the path becomes
    // "wykres.png", which must pass MayReplace, or the dialog opens again; "wykres.txt" has an
    // extension and is kept.
    do {
        if (dialog.ShowModal() != wxID_OK) return;
        s.lastFileDir = dialog.GetDirectory();
        path = dialog.GetPath();
        // A name typed without an extension is still a picture.
        if (wxFileName(path).HasExt()) break;
        path += kPngExtension;
    } while (!MayReplace(path));
    const std::string png = EncodePng(picture);
    if (png.empty()) {
        ShowWriteFailure("Nie udało się zapisać wykresu:", path,
                         wxString::FromUTF8("nie udało się zakodować obrazu PNG"));
        return;
    }
    const measure::WriteResult written = measure::WriteFileReplacing(std::string(path.fn_str()), png);
    if (!written.ok()) {
        ShowWriteFailure("Nie udało się zapisać wykresu:", path,
                         wxString::FromUTF8(std::strerror(written.systemError)));
    }
}

void CopyChartPicture() {
    const wxBitmap picture = TakeChartPicture();
    if (!picture.IsOk()) return;
    wxClipboardLocker clipboard;
    // The locker is tested first, so no data object is made for a clipboard that did not open;
    // SetData takes ownership of the one passed.
    if (!clipboard || !wxTheClipboard->SetData(new wxBitmapDataObject(picture))) {
        ShowMessageBox("Nie udało się skopiować wykresu do schowka.", "BŁĄD", wxOK | wxICON_ERROR);
    }
}

}  // namespace zek::program
