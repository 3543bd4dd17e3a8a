// ObslugaUART's table and file operations: the clear, the load and the save with their dialogs.

#include <cstring>
#include <string>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "program/obsluga_uart.h"
#include "measure/measurement_file.h"
#include "measure/whole_file.h"
#include "program/program_state.h"
#include "program/measurement_grid_table.h"
#include "program/message_box.h"
#include "program/notebook_pages.h"

using zek::program::state;
using zek::program::ShowMessageBox;

namespace {

constexpr const char* kFileFilter = "format TXT (*.txt)|*.txt";
constexpr const char* kDefaultFileName = "ZEK6418_pomiary";

std::string LocalPath(const wxString& path) { return std::string(path.fn_str()); }

void RedrawChartIfShown() {
    auto& s = state();
    if (s.modeNotebook && s.modeNotebook->GetSelection() == zek::program::kGraphicPage && s.chartPanel) {
        s.chartPanel->Refresh();
    }
}

}  // namespace

void ObslugaUART::ClearTable() {
    if (ShowMessageBox("Czy usunąć z tabeli wyniki dotychczasowych pomiarów?", "Pytanie",
                       wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) != wxID_YES) {
        return;
    }
    auto& s = state();
    {
        // The park returns once a running worker stands between two passes (at once when none
        // runs), which is all the clear waits for; the ring itself is not touched, so bytes
        // pending now still make their row.
        zek::link::ParkedScope parked(s.link.gate);
        s.table.ClearTable();
    }
    s.chart.view = zek::chart::ChartView{};  // a new table is seen whole
    zek::program::RefreshMeasurementGrid();
}

void ObslugaUART::LoadMeasurements(const wxString& folder) {
    auto& s = state();
    s.table.ClearForLoad();
    s.chart.view = zek::chart::ChartView{};  // a new table is seen whole
    zek::program::RefreshMeasurementGrid();
    if (s.comStatusCtrl) s.comStatusCtrl->Clear();

    wxFileDialog dialog(s.dialogParent, wxString::FromUTF8("Wybór pliku do odczytu"), folder,
                        kDefaultFileName, kFileFilter, wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    s.lastFileDir = dialog.GetDirectory();
    ReadMeasurementFile(dialog.GetPath());
}

void ObslugaUART::ReadMeasurementFile(const wxString& path) {
    using zek::measure::ReadStatus;
    auto& s = state();
    const zek::measure::ReadResult file = zek::measure::ReadWholeFile(LocalPath(path));
    if (file.status == ReadStatus::Empty) return;
    if (file.status != ReadStatus::Ok) {
        ShowMessageBox("Błąd otwarcia pliku", "BŁĄD", wxOK | wxICON_ERROR);
        return;
    }

    zek::measure::ProgressSink progress;
    if (s.loadGauge) {
        progress.range = s.loadGauge->GetRange();
        progress.report = [gauge = s.loadGauge](int value) { gauge->SetValue(value); };
    }
    const zek::measure::LoadOutcome outcome =
        zek::measure::LoadMeasurementText(file.bytes, s.table, progress);
    zek::program::RefreshMeasurementGrid();
    if (outcome.rowsLimitReached) {
        ShowMessageBox(
            "Plik zawiera więcej pomiarów, niż mieści tabela.\n"
            "Wczytano pierwsze 65535 wierszy.",
            "Informacja", wxOK | wxICON_INFORMATION);
    }
    RedrawChartIfShown();
}

void ObslugaUART::SaveMeasurements(const wxString& folder) {
    auto& s = state();
    if (s.table.RowCount() == 0) {
        ShowMessageBox("Brak danych do zapisu", "Informacja", wxOK | wxICON_INFORMATION);
        return;
    }
    // The file holds the table as it stands now. Measuring goes on while the dialogs are
    // open: records arriving meanwhile join the table and none is dropped.
    const std::string text = zek::measure::SerializeTable(s.table);

    wxDirDialog dirDialog(s.dialogParent,
                          wxString::FromUTF8("Wybór katalogu do zapisu\ndanych pliku z buforu"),
                          folder, 0);
    if (dirDialog.ShowModal() != wxID_OK) return;
    wxFileDialog fileDialog(
        s.dialogParent, wxString::FromUTF8("Zapis pomiarów w formacie pliku tekstowego na dysk"),
        dirDialog.GetPath(), kDefaultFileName, kFileFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (fileDialog.ShowModal() != wxID_OK) return;
    s.lastFileDir = fileDialog.GetDirectory();

    const zek::measure::WriteResult written =
        zek::measure::WriteFileReplacing(LocalPath(fileDialog.GetPath()), text);
    if (!written.ok()) {
        const wxString message = wxString::FromUTF8("Nie udało się zapisać pliku pomiarów:\n") +
                                 fileDialog.GetPath() + "\n" +
                                 wxString::FromUTF8(std::strerror(written.systemError));
        wxMessageDialog(nullptr, message, wxString::FromUTF8("BŁĄD"), wxOK | wxICON_ERROR)
            .ShowModal();
    }
}
