// ObslugaUART's table and file operations: the clear, the load and the save with their dialogs.

#include <malloc.h>

#include <cstring>
#include <string>
#include <string_view>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "measure/csv_export.h"
#include "measure/journal_file.h"
#include "measure/measurement_file.h"
#include "measure/save_file_name.h"
#include "measure/whole_file.h"
#include "program/measurement_grid_table.h"
#include "program/message_box.h"
#include "program/notebook_pages.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "program/save_name_follows_type.h"

using zek::program::ShowMessageBox;
using zek::program::state;

namespace {

constexpr const char* kFileFilter = "format TXT (*.txt)|*.txt";
// The save offers the spreadsheet file as its second type, after the measurement file.
constexpr const char* kSpreadsheetFilter = "arkusz CSV (*.csv)|*.csv";
constexpr int kCsvFilterIndex = 1;
constexpr const char* kDefaultFileName = "ZEK6418_pomiary";
constexpr const char* kEarlierContentsLost =
    "\nNie udało się zachować w całości poprzedniej zawartości pliku.";

// The table's row limit as the messages name it.
const std::string kTableRows = std::to_string(zek::measure::MeasurementTable::kMaxRows);

std::string LocalPath(const wxString& path) { return std::string(path.fn_str()); }

// The allocator keeps what is freed for reuse, and once a big block has come and gone it
// stops handing big blocks straight back to the system: a table that held a long cell, or the
// bytes of a big file, would stay in the process. An emptied or replaced table hands back
// what is free.
void ReturnFreedMemory() { ::malloc_trim(0); }

void RedrawChartIfShown() {
    auto& s = state();
    if (s.modeNotebook && s.modeNotebook->GetSelection() == zek::program::kGraphicPage &&
        s.chartPanel) {
        s.chartPanel->Refresh();
    }
}

struct SaveTarget {
    wxString path;  // empty: nothing is to be written
    bool spreadsheet = false;
    bool chooseAgain = false;  // the user wants the file dialog back
};

// A ".csv" name makes the spreadsheet file whatever the type. With the CSV type chosen, a
// name without an extension gets ".csv", and a ".txt" name, which a measurement file may
// hold, is asked about: the spreadsheet never goes under it silently. Any other name is used
// as given. A name lengthened here asks before replacing a file, and a no returns to the
// dialog.
SaveTarget ChooseSaveTarget(const wxFileDialog& dialog) {
    using zek::measure::HasExtension;
    SaveTarget target{dialog.GetPath(), dialog.GetFilterIndex() == kCsvFilterIndex};
    const std::string typed(target.path.utf8_str());
    if (HasExtension(typed, zek::measure::kSpreadsheetExtension)) {
        target.spreadsheet = true;
        return target;
    }
    if (!target.spreadsheet) return target;
    if (HasExtension(typed, zek::measure::kMeasurementFileExtension)) {
        wxMessageDialog which(
            nullptr,
            wxString::FromUTF8("Nazwa pliku kończy się na .txt, a wybrany typ to arkusz CSV.\n"
                               "W jakim formacie zapisać plik?"),
            wxString::FromUTF8("Pytanie"), wxYES_NO | wxCANCEL | wxICON_QUESTION);
        which.SetYesNoCancelLabels(wxString::FromUTF8("Plik pomiarów (.txt)"),
                                   wxString::FromUTF8("Arkusz CSV (.csv)"),
                                   wxString::FromUTF8("Anuluj"));
        const int answer = which.ShowModal();
        if (answer == wxID_YES) {
            target.spreadsheet = false;
            return target;
        }
        if (answer != wxID_NO) return {};
        target.path = wxString::FromUTF8(
            zek::measure::NameForType(typed, zek::measure::SaveType::Spreadsheet));
    } else if (!wxFileName(target.path).HasExt()) {
        target.path += zek::measure::kSpreadsheetExtension;
    } else {
        return target;
    }
    target.chooseAgain = !zek::program::MayReplace(target.path);
    return target;
}

// Reads file bytes into the emptied table, the load gauge showing how far it got.
zek::measure::LoadOutcome LoadIntoTable(std::string_view bytes) {
    auto& s = state();
    zek::measure::ProgressSink progress;
    if (s.loadGauge) {
        progress.range = s.loadGauge->GetRange();
        progress.report = [gauge = s.loadGauge](int value) { gauge->SetValue(value); };
    }
    const zek::measure::LoadOutcome outcome =
        zek::measure::LoadMeasurementText(bytes, s.table, progress);
    zek::program::RefreshMeasurementGrid();
    return outcome;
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
    s.journal.EndSession();
    s.fullTableNotice.Rearm();
    ReturnFreedMemory();
    s.chart.view = zek::chart::ChartView{};  // a new table is seen whole
    zek::program::RefreshMeasurementGrid();
}

void ObslugaUART::LoadMeasurements(const wxString& folder) {
    auto& s = state();
    s.journal.EndSession();
    s.alarms.Stop();
    s.fullTableNotice.Rearm();
    s.table.ClearForLoad();
    ReturnFreedMemory();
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
    zek::measure::ReadResult file = zek::measure::ReadWholeFile(LocalPath(path));
    if (file.status == ReadStatus::Empty) return;
    if (file.status != ReadStatus::Ok) {
        ShowMessageBox("Błąd otwarcia pliku", "BŁĄD", wxOK | wxICON_ERROR);
        return;
    }

    const zek::measure::LoadOutcome outcome = LoadIntoTable(file.bytes);
    // The table holds its own copy of every cell: the file's bytes go before the message
    // below can keep them waiting for the user.
    std::string().swap(file.bytes);
    ReturnFreedMemory();
    zek::program::ShowFirstMeasurementRow();
    if (outcome.nulOffset) {
        // The loader reads up to a NUL byte, as the file format always did; the user hears
        // where the rest was left.
        ShowMessageBox(wxString::Format(wxString::FromUTF8(
                                            "Odczyt pliku zatrzymał się na bajcie zerowym "
                                            "(NUL) w bajcie nr %zu, w wierszu %zu.\n"
                                            "Wczytano tylko dane sprzed tego miejsca."),
                                        *outcome.nulOffset + 1, outcome.rowsRead + 1),
                       "Informacja", wxOK | wxICON_INFORMATION);
    }
    if (outcome.rowsLimitReached) {
        const std::string text =
            "Plik zawiera więcej pomiarów, niż mieści tabela.\n"
            "Wczytano pierwsze " +
            kTableRows + " wierszy.";
        ShowMessageBox(text.c_str(), "Informacja", wxOK | wxICON_INFORMATION);
    }
    RedrawChartIfShown();
}

void ObslugaUART::LoadSessionRows(const zek::measure::SessionRows& rows, std::time_t sessionStart) {
    auto& s = state();
    s.journal.EndSession();
    s.alarms.Stop();
    s.fullTableNotice.Rearm();
    s.table.ClearForLoad();
    s.chart.view = zek::chart::ChartView{};  // a new table is seen whole
    if (s.comStatusCtrl) s.comStatusCtrl->Clear();
    LoadIntoTable(rows.text);
    s.journal.BeginWithTable(s.table, sessionStart);
    if (rows.newestOnly()) {
        const std::string text =
            "Sesja zawiera więcej pomiarów, niż mieści tabela. Wczytano ostatnie " + kTableRows +
            " wierszy.";
        ShowMessageBox(text.c_str(), "Informacja", wxOK | wxICON_INFORMATION);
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
    // open: records arriving meanwhile join the table and none is dropped. The type is known
    // only once the dialog closes, so both forms are made now.
    const std::string text = zek::measure::SerializeTable(s.table);
    const std::string csv = zek::measure::SerializeTableAsCsv(s.table, s.sensorNames);

    wxDirDialog dirDialog(s.dialogParent,
                          wxString::FromUTF8("Wybór katalogu do zapisu danych pliku z buforu"),
                          folder, 0);
    if (dirDialog.ShowModal() != wxID_OK) return;
    wxFileDialog fileDialog(
        s.dialogParent, wxString::FromUTF8("Zapis pomiarów w formacie pliku tekstowego na dysk"),
        dirDialog.GetPath(), kDefaultFileName, wxString(kFileFilter) + "|" + kSpreadsheetFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    zek::program::MakeSaveNameFollowType(fileDialog);
    SaveTarget target;
    do {
        if (fileDialog.ShowModal() != wxID_OK) return;
        s.lastFileDir = fileDialog.GetDirectory();
        target = ChooseSaveTarget(fileDialog);
    } while (target.chooseAgain);
    if (target.path.empty()) return;
    const zek::measure::WriteResult written =
        zek::measure::WriteFileReplacing(LocalPath(target.path), target.spreadsheet ? csv : text);
    if (!written.ok()) {
        wxString reason = wxString::FromUTF8(std::strerror(written.systemError));
        if (written.earlierContentsLost) reason += wxString::FromUTF8(kEarlierContentsLost);
        zek::program::ShowWriteFailure("Nie udało się zapisać pliku pomiarów:", target.path, reason);
    }
}
