/*
 * Builds the main window from top to bottom (tool bar, session offer bar, a notebook with a table
 * page and a chart page, progress gauge, alarm line), then sizes it and connects its events.
 * Widths flow one way: the widest texts give the column widths, these give the grid's minimum
 * size, and the sizers carry it up to the window's minimum, which FittingSize later respects. The
 * constructor's order matters: every control must exist before the window is measured and before
 * WireEvents reads the member pointers. The destructor takes the same connections down again.
 */
#include "ui/gui_frame.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/infobar.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "chart/sensor_labels.h"
#include "measure/measurement_table.h"
#include "measure/record_labels.h"
#include "measure/widest_fields.h"
#include "program/measurement_grid_table.h"
#include "program/plain_cell_renderer.h"
#include "program/program_state.h"
#include "program/visible_state.h"
#include "ui/control_ids.h"
#include "ui/tool_bitmap.h"

namespace {

// A signed copy, so the sensor loop and the tool id arithmetic stay in int.
constexpr int kSensorCount = static_cast<int>(zek::chart::kSensorCount);

// One tool of the main bar. Both texts are UTF-8 bytes and must go through wxString::FromUTF8
// before wxWidgets sees them.
struct ToolSpec {
    int id;
    const char* shortHelp;  // UTF-8
    const char* bitmapFile;
};

// The order here is the order on the bar. A new tool also needs its row in WireEvents, or its
// click reaches no handler of the frame.
constexpr std::array<ToolSpec, 7> kMainTools{{
    {zek::ui::kToolSearch, "automatyczne wyszukiwanie podłączonych termometrów",
     "Ikony/polacz.bmp"},
    {zek::ui::kToolTrigger, "ręczne wyzwalanie pomiaru", "Ikony/pomiar.bmp"},
    {zek::ui::kToolRefresh, "odśwież", "Ikony/odswiez.bmp"},
    {zek::ui::kToolSave, "zapis pliku pomiarów na dysk", "Ikony/zapisz.bmp"},
    {zek::ui::kToolLoad, "odczyt z dysku pliku pomiarów", "Ikony/odtworz.bmp"},
    {zek::ui::kToolAbout, "informacje o programie", "Ikony/info.bmp"},
    {zek::ui::kToolSensorSettings, "Ustawienia czujników", "Ikony/ustawienia.bmp"},
}};

// The narrowest each column may be; the data may need more (WidestFieldTexts).
constexpr std::array<int, zek::measure::kColumns> kColumnWidths{60, 90, 70, 70, 70,
                                                                70, 70, 70, 70, 80};
// Used both as the row height and as the vertical scroll step. The two must stay equal for
// scrolling to land on whole rows.
constexpr int kRowHeight = 17;
// The grid's initial and minimum height. The sizer may make the grid taller, and further rows are
// reached by scrolling.
constexpr int kGridHeight = 400;
// The floor for the row number column. SizeGridToData widens it when the widest row number needs
// more.
constexpr int kRowLabelWidth = 50;
// Room around a cell's text: the cell renderer keeps a pixel from each side, the grid line
// takes one, and the rest keeps the text clear of the lines.
constexpr int kCellTextMargin = 8;
// The window's given size; it grows where the table or the controls need more.
const wxSize kGivenWindowSize{800, 620};
// The status field's longest text: the highest COM number with the found mark.
constexpr const char* kLongestStatus = "COM254  OK";

// The one place where tools are added, for the main bar and the sensor bar alike. The same text
// serves as label and as tooltip, and the null bitmap leaves the disabled look to wxWidgets.
void AddTool(wxToolBar* bar, int id, const wxString& shortHelp, const wxString& bitmapFile,
             wxItemKind kind = wxITEM_NORMAL) {
    // The label is what assistive technology names the tool by; the bar shows no labels.
    bar->AddTool(id, shortHelp, zek::ui::LoadToolBitmap(bitmapFile), wxNullBitmap, kind,
                 shortHelp, wxEmptyString, nullptr);
}

// How wide `texts` need a grid column or label to be in `font`, never less than `given`.
int WidthFitting(const wxWindow& grid, const wxFont& font, const std::vector<std::string>& texts,
                 int given) {
    // Starting from the floor means an empty list simply returns `given`. With given 70, a text 60
    // pixels wide needs 68 and changes nothing, while one of 75 pixels raises the width to 83.
    int width = given;
    for (const std::string& bytes : texts) {
        // Cells show each byte as the character of the same number, as the grid's table does.
        const wxString text = wxString::From8BitData(bytes.data(), bytes.size());
        int extent = 0;
        // The font is passed explicitly because cells and labels use fonts of their own, which may
        // differ from the grid window's font.
        grid.GetTextExtent(text, &extent, nullptr, nullptr, nullptr, &font);
        width = std::max(width, extent + kCellTextMargin);
    }
    return width;
}

// Takes the maximum of each dimension separately, so 800x620 and 900x500 give 900x620. An unset
// dimension of -1 loses to any real one, which lets callers leave a side open.
wxSize Larger(const wxSize& a, const wxSize& b) {
    return {std::max(a.GetWidth(), b.GetWidth()), std::max(a.GetHeight(), b.GetHeight())};
}

}  // namespace

GUIFrame::GUIFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    // A first lower bound while the controls are being built. FitWindowToTable replaces it once
    // the real minimum is known.
    SetSizeHints(kGivenWindowSize, wxDefaultSize);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    BuildMainToolBar(mainSizer);
    BuildSessionOfferBar(mainSizer);

    // The pages are filled and added before WireEvents runs, so page changes during construction
    // do not reach OnPageChanged.
    m_modeNotebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    BuildTextPage();
    BuildGraphicPage();
    // The notebook is the only item of the main sizer with a proportion, so it takes all the
    // height a larger window gains while the bars keep theirs.
    mainSizer->Add(m_modeNotebook, 1, wxEXPAND | wxALL, 0);

    // The range is 100, so a value set on the gauge reads as a percentage.
    m_loadGauge =
        new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 10), wxGA_HORIZONTAL);
    mainSizer->Add(m_loadGauge, 0, wxEXPAND | wxALL, 5);

    m_alarmStatusPanel = new wxPanel(this);
    m_alarmStatusText = new wxStaticText(m_alarmStatusPanel, wxID_ANY, wxEmptyString);
    m_alarmStatusText->SetForegroundColour(*wxRED);
    m_alarmStatusText->SetFont(m_alarmStatusText->GetFont().Bold());
    auto* alarmStatusSizer = new wxBoxSizer(wxHORIZONTAL);
    // The alarm text stretches and so pushes the publish text to the right edge of the line.
    alarmStatusSizer->Add(m_alarmStatusText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_publishStatusText = new wxStaticText(m_alarmStatusPanel, wxID_ANY, wxEmptyString);
    alarmStatusSizer->Add(m_publishStatusText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_alarmStatusPanel->SetSizer(alarmStatusSizer);
    mainSizer->Add(m_alarmStatusPanel, 0, wxEXPAND);

    // FitWindowToTable asks the window for its sizer, so the sizer has to be set before that call.
    SetSizer(mainSizer);
    FitWindowToTable();
    // Centred only after the final size is set; the other way round the window would sit off
    // centre.
    Centre(wxBOTH);

    // Every control named in the connection table exists from here on. An earlier call would go
    // through null pointers.
    WireEvents(true);
    BindKeyboard();
}

// The child controls outlive this body, as the base class destroys them later. Disconnecting here
// can still reach them, and keeps events raised during their destruction from calling handlers of
// a frame that is already partly gone.
GUIFrame::~GUIFrame() { WireEvents(false); }

void GUIFrame::BuildMainToolBar(wxBoxSizer* mainSizer) {
    m_mainToolBar =
        new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    for (const ToolSpec& tool : kMainTools) {
        AddTool(m_mainToolBar, tool.id, wxString::FromUTF8(tool.shortHelp),
                wxString::FromUTF8(tool.bitmapFile));
    }
    // Realize has to follow the last AddTool, because it lays out the tools added so far.
    m_mainToolBar->Realize();
    mainSizer->Add(m_mainToolBar, 0, wxEXPAND, 5);
}

void GUIFrame::BuildSessionOfferBar(wxBoxSizer* mainSizer) {
    // wxInfoBar stays hidden until a message is shown in it, so it takes no room in the window at
    // the start.
    m_sessionOfferBar = new wxInfoBar(this);
    // A click on either button goes first to OnSessionOffer, which is connected on the bar itself.
    // Skipping the event there lets wxInfoBar carry on and hide the bar.
    m_sessionOfferBar->AddButton(zek::ui::kOfferLoadSession, wxString::FromUTF8("Wczytaj"));
    m_sessionOfferBar->AddButton(zek::ui::kOfferSkipSession, wxString::FromUTF8("Pomiń"));
    mainSizer->Add(m_sessionOfferBar, 0, wxEXPAND);
}

void GUIFrame::BuildTextPage() {
    // The notebook must be the parent of the panel, since AddPage accepts only its own children.
    m_textPage =
        new wxPanel(m_modeNotebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_textPage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER));
    auto* textPageSizer = new wxBoxSizer(wxVERTICAL);

    m_titleText =
        new wxStaticText(m_textPage, wxID_ANY, wxString::FromUTF8("8-kanałowy termometr PC"),
                         wxDefaultPosition, wxDefaultSize, 0);
    // A width of -1 turns wrapping off, so the title stays on one line.
    m_titleText->Wrap(-1);
    m_titleText->SetFont(wxFont(20, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                                false, wxEmptyString));
    textPageSizer->Add(m_titleText, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    // The horizontal scroll bar appears only when the screen is too narrow for the table.
    m_measurementGrid = new wxGrid(m_textPage, wxID_ANY, wxDefaultPosition, wxSize(-1, kGridHeight),
                                   wxVSCROLL | wxHSCROLL | wxSIMPLE_BORDER);
    // This ends by setting the grid's minimum size, which the page's sizer and later the window
    // are measured by.
    SetUpGrid();
    // The grid takes the page's free space, so a larger window shows more rows.
    textPageSizer->Add(m_measurementGrid, 1, wxALL | wxEXPAND, 2);

    auto* portRowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_comStatusText = new wxTextCtrl(m_textPage, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxTE_READONLY);
    m_comStatusText->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                    wxFONTWEIGHT_NORMAL, false, wxEmptyString));
    m_comStatusText->SetForegroundColour(wxColour(255, 0, 255));
    // GetSizeFromText measures in the control's current font and adds room for its borders, so the
    // font is set first. The field is at least 150 pixels wide, and its height comes from the
    // measured text because -1 loses in Larger.
    m_comStatusText->SetMinSize(
        Larger(wxSize(150, -1),
               m_comStatusText->GetSizeFromText(wxString::FromUTF8(kLongestStatus))));
    portRowSizer->Add(m_comStatusText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_portSettingsText = new wxStaticText(m_textPage, wxID_ANY,
                                          wxString::FromUTF8("19200,n,8,1 bez kontroli przepływu"),
                                          wxDefaultPosition, wxDefaultSize, 0);
    m_portSettingsText->Wrap(-1);
    // Keeps the system's normal text size and changes only the weight.
    m_portSettingsText->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT,
                                       wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                                       wxEmptyString));
    portRowSizer->Add(m_portSettingsText, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT,
                      5);
    textPageSizer->Add(portRowSizer, 0, wxEXPAND, 5);

    m_textPage->SetSizer(textPageSizer);
    m_textPage->Layout();
    textPageSizer->Fit(m_textPage);
    // The first page added and the selected one, so the window opens on the table.
    m_modeNotebook->AddPage(m_textPage, wxT("Tryb Tekstowy"), true);
}

void GUIFrame::SetUpGrid() {
    // The table is attached before anything else because the grid passes column titles on to it
    // and has no columns without it. The `true` hands the adapter to the grid, which deletes it;
    // the measurement data stays with the program state.
    wxGrid* grid = m_measurementGrid;
    // The grid shows the program's own measurement table, which keeps each cell's exact bytes.
    grid->SetTable(new zek::program::MeasurementGridTable(zek::program::state().table,
                                                          zek::program::state().alarms.Monitor()), true,
                   wxGrid::wxGridSelectCells);
    grid->EnableEditing(false);
    // The grid takes over the renderer and releases it, so nothing here deletes it.
    grid->SetDefaultRenderer(new zek::program::PlainCellRenderer);
    grid->EnableGridLines(true);
    grid->EnableDragGridSize(false);
    // No spare space after the last column or row, so the width computed in SizeGridToData is
    // enough to show the table whole.
    grid->SetMargins(0, 0);
    grid->EnableDragColMove(false);
    grid->EnableDragColSize(false);
    grid->SetColLabelSize(30);
    for (std::size_t col = 0; col < zek::measure::columnTitles.size(); ++col) {
        // A string_view need not end with a zero byte, so the length is passed along with the
        // pointer.
        const std::string_view title = zek::measure::columnTitles[col];
        grid->SetColLabelValue(static_cast<int>(col),
                               wxString::FromUTF8(title.data(), title.size()));
    }
    grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    // One height for every row, also the rows appended later: the grid then keeps no
    // per-row sizes to extend with each record.
    grid->SetDefaultRowSize(kRowHeight, true);
    // Scrolled by whole rows, the grid can keep the rows in view exactly where they were
    // while a full table drops its oldest.
    grid->SetScrollLineY(kRowHeight);
    // Dragging is off for rows and columns alike. It would undo the measured widths and the match
    // between row height and scroll step.
    grid->EnableDragRowSize(false);
    grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    // Each text stays inside its own cell, however long, and never spills over its neighbours.
    grid->SetDefaultCellOverflow(false);
    // Comes last because it measures the titles and fonts set above.
    SizeGridToData();
}

// Measures the titles as they stand, so it has to run again after a title changes. It updates only
// the grid's own minimum; the window's minimum is set separately in FitWindowToTable.
void GUIFrame::SizeGridToData() {
    wxGrid* grid = m_measurementGrid;
    const wxFont cellFont = grid->GetDefaultCellFont();
    int tableWidth = 0;
    for (int col = 0; col < static_cast<int>(kColumnWidths.size()); ++col) {
        const auto column = static_cast<std::size_t>(col);
        // A title with a sensor's name may need more than the data.
        int titleWidth = 0;
        // Kept in a named variable because GetTextExtent takes the font by pointer.
        const wxFont titleFont = grid->GetLabelFont();
        grid->GetTextExtent(grid->GetColLabelValue(col), &titleWidth, nullptr, nullptr, nullptr,
                            &titleFont);
        // The widest of three claims wins: the given width, the data and the title. With a given
        // width of 90, data of 85 pixels and a title of 100, the data needs 93 and the title 108,
        // so the column gets 108.
        const int width =
            std::max(WidthFitting(*grid, cellFont, zek::measure::WidestFieldTexts(column),
                                  kColumnWidths[column]),
                     titleWidth + kCellTextMargin);
        grid->SetColSize(col, width);
        tableWidth += width;
    }
    // The same rule with a single text: a row number 48 pixels wide needs 56 and so exceeds the
    // floor of 50.
    const int labelWidth = WidthFitting(*grid, grid->GetLabelFont(),
                                        {zek::measure::WidestRowNumber()}, kRowLabelWidth);
    grid->SetRowLabelSize(labelWidth);
    // Wide enough for every column beside the row numbers and the vertical scroll bar.
    const int frameWidth = grid->GetWindowBorderSize().GetWidth() +
                           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
    // When no text exceeds its floor, the columns add up to 720 and the row numbers to 50, giving
    // 770 pixels plus border and scroll bar. Anything less would bring up the horizontal scroll
    // bar.
    grid->SetMinSize(wxSize(labelWidth + tableWidth + frameWidth, kGridHeight));
}

// Measures the window's minimum from the sizers, narrows the grid once if the result is wider than
// the screen, and measures again. SizeGridToData must have run before, because its column widths
// are the starting point.
void GUIFrame::FitWindowToTable() {
    // The smallest window keeps every control whole and every column of the table in view,
    // as far as the screen's work area allows: on a narrower screen the grid gives up width
    // down to the row numbers with the numbers and the times, and scrolls sideways.
    const int display = wxDisplay::GetFromWindow(this);
    // A window that lies on no display yields wxNOT_FOUND, and the first display is used instead.
    // The client area leaves out task bars and the like.
    const wxRect workArea =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // Never below the given 800, so on a narrower screen the window keeps its given width and may
    // reach past the edge.
    const int screenWidth = std::max(workArea.GetWidth(), kGivenWindowSize.GetWidth());
    // The sizer knows only the client area. ClientToWindowSize adds the borders and title bar,
    // which the window's own size includes.
    wxSize least = Larger(kGivenWindowSize, ClientToWindowSize(GetSizer()->GetMinSize()));
    if (least.GetWidth() > screenWidth) {
        wxGrid* grid = m_measurementGrid;
        // The limit for narrowing: row numbers, the first two columns and the vertical scroll bar
        // stay visible.
        const int fewestColumns = grid->GetRowLabelSize() + grid->GetColSize(0) +
                                  grid->GetColSize(1) +
                                  wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
        // Takes the whole excess from the grid, the one control that can scroll. If the window
        // needs 1100 pixels and the screen has 1024, a grid minimum of 1000 drops by 76 to 924,
        // unless the limit above is larger.
        grid->SetMinSize(wxSize(std::max(fewestColumns, grid->GetMinSize().GetWidth() -
                                                            (least.GetWidth() - screenWidth)),
                                kGridHeight));
        // Best sizes are cached up through the parent windows. Without this the notebook could
        // report its old width and the second measurement would change nothing.
        grid->InvalidateBestSize();
        least = Larger(kGivenWindowSize, ClientToWindowSize(GetSizer()->GetMinSize()));
    }
    // The default size as maximum means no upper limit, so the user can enlarge the window freely.
    SetSizeHints(least, wxDefaultSize);
    SetSize(least);
    // Setting a size the window already has need not cause a size event, so the controls are laid
    // out explicitly.
    Layout();
}

// The lower bound is the minimum left by FitWindowToTable. It wins over the work area when the two
// conflict.
wxSize GUIFrame::FittingSize(const wxSize& wanted) const {
    const wxSize least = GetMinSize();
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect workArea =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // Keeps the upper bound from falling under the lower one, which std::clamp requires. With a
    // minimum of 1000x620 and a work area of 900x700 the upper bound is 1000x700, and a wanted
    // 1200x500 becomes 1000x620.
    const wxSize most = Larger(workArea.GetSize(), least);
    return {std::clamp(wanted.GetWidth(), least.GetWidth(), most.GetWidth()),
            std::clamp(wanted.GetHeight(), least.GetHeight(), most.GetHeight())};
}

void GUIFrame::BuildGraphicPage() {
    m_graphicPage =
        new wxPanel(m_modeNotebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_graphicPage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER));
    auto* graphicPageSizer = new wxBoxSizer(wxVERTICAL);

    // A plain panel without children; its painting, sizing and mouse events are connected to the
    // frame in WireEvents.
    m_chartPanel = new wxPanel(m_graphicPage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    m_chartPanel->SetBackgroundColour(wxColour(0, 0, 0));
    graphicPageSizer->Add(m_chartPanel, 1, wxEXPAND | wxALL, 5);

    auto* chartControlsSizer = new wxBoxSizer(wxHORIZONTAL);
    m_sensorToolBar =
        new wxToolBar(m_graphicPage, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    // Ids run on from kToolSensor1, so sensor 3 gets kToolSensor1 + 2 and the picture
    // termometr_3.bmp. WireEvents lists the same ids one by one and has to follow any change in
    // the count.
    for (int sensor = 1; sensor <= kSensorCount; ++sensor) {
        // A check tool looks pressed while its sensor's line is on.
        AddTool(m_sensorToolBar, zek::ui::kToolSensor1 + sensor - 1,
                wxString::Format(wxT("czujnik %d"), sensor),
                wxString::Format(wxT("Ikony/termometr_%d.bmp"), sensor), wxITEM_CHECK);
        // Separators go between the tools, with none after the last.
        if (sensor < kSensorCount) m_sensorToolBar->AddSeparator();
    }
    m_sensorToolBar->Realize();
    chartControlsSizer->Add(m_sensorToolBar, 0, wxEXPAND, 5);
    // A fixed gap of 150 pixels between the sensor tools and the refresh switch.
    chartControlsSizer->Add(150, 0, 0, wxEXPAND, 5);

    auto* autoRefreshSizer = new wxBoxSizer(wxHORIZONTAL);
    m_autoRefreshText =
        new wxStaticText(m_graphicPage, wxID_ANY, wxString::FromUTF8("automatyczne odświeżanie"),
                         wxDefaultPosition, wxDefaultSize, 0);
    m_autoRefreshText->Wrap(-1);
    autoRefreshSizer->Add(m_autoRefreshText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_autoRefreshButton = new wxButton(m_graphicPage, wxID_ANY, zek::program::AutoRefreshOffLabel(),
                                       wxDefaultPosition, wxDefaultSize, 0);
    // The font is set before FitBothLabels, which measures the labels in it.
    m_autoRefreshButton->SetFont(
        wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxT("Tahoma")));
    FitBothLabels(m_autoRefreshButton);
    autoRefreshSizer->Add(m_autoRefreshButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    chartControlsSizer->Add(autoRefreshSizer, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    graphicPageSizer->Add(chartControlsSizer, 0, 0, 5);

    m_graphicPage->SetSizer(graphicPageSizer);
    m_graphicPage->Layout();
    graphicPageSizer->Fit(m_graphicPage);
    // Added unselected, so the table page stays in front.
    m_modeNotebook->AddPage(m_graphicPage, wxT("Tryb Graficzny"), false);
}

// Tries both labels on the real button and keeps the larger size in each dimension: 80x25 and
// 95x25 give 95x25. The button ends with the off label, the one it was created with.
void GUIFrame::FitBothLabels(wxButton* button) {
    // Room for the longer label from the start, so the switch moves nothing on the page.
    wxSize fitting = button->GetBestSize();
    button->SetLabel(zek::program::AutoRefreshOnLabel());
    // The best size measured for the first label is cached; dropping it forces a fresh measurement
    // for the second.
    button->InvalidateBestSize();
    fitting = Larger(fitting, button->GetBestSize());
    button->SetLabel(zek::program::AutoRefreshOffLabel());
    button->SetMinSize(fitting);
}

// The table only turns keys into command ids; the handlers behind those ids are connected in
// WireEvents. A new shortcut with a new id needs an entry in both.
void GUIFrame::BindKeyboard() {
    // Menu-style commands with the tools' ids reach the tools' own handlers.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'S', zek::ui::kToolSave},
        {wxACCEL_CTRL, 'O', zek::ui::kToolLoad},
        {wxACCEL_CTRL, ',', zek::ui::kToolSensorSettings},
        {wxACCEL_CTRL, WXK_PAGEUP, zek::ui::kPreviousPage},
        {wxACCEL_CTRL, WXK_PAGEDOWN, zek::ui::kNextPage},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'A', zek::ui::kAcknowledgeAlarms},
    };
    // The count comes from the array itself, so an added entry is picked up without further
    // change.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

// Disconnect finds a connection by the same id, type, handler and sink that Connect was given, so
// the control pointers must not change between the two calls. The handlers are virtual members, so
// an override in a derived class is what runs.
void GUIFrame::WireEvents(bool connect) {
    // The event handler macros cast each handler to one common function type, which lets handlers
    // for different event classes share a table.
    struct Wiring {
        wxEvtHandler* source;
        int id;
        wxEventType type;
        wxObjectEventFunction handler;
    };
    // Command events climb from a tool bar to the frame and can be caught there by id. Paint, size
    // and mouse events do not climb, so they are connected on the control itself. That is also why
    // the alarm line appears twice: a click on the text goes to the text and not to the panel
    // behind it.
    const Wiring table[] = {
        {this, wxID_ANY, wxEVT_ACTIVATE, wxActivateEventHandler(GUIFrame::OnActivate)},
        {this, wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(GUIFrame::OnClose)},
        {this, zek::ui::kToolSearch, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSearchPorts)},
        {this, zek::ui::kToolTrigger, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnTriggerMeasurement)},
        {this, zek::ui::kToolRefresh, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnRefresh)},
        {this, zek::ui::kToolSave, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSaveFile)},
        {this, zek::ui::kToolLoad, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnLoadFile)},
        {this, zek::ui::kToolAbout, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnAbout)},
        {this, zek::ui::kToolSensorSettings, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensorSettings)},
        {m_modeNotebook, wxID_ANY, wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGED,
         wxNotebookEventHandler(GUIFrame::OnPageChanged)},
        {m_chartPanel, wxID_ANY, wxEVT_PAINT, wxPaintEventHandler(GUIFrame::OnChartPaint)},
        {m_chartPanel, wxID_ANY, wxEVT_SIZE, wxSizeEventHandler(GUIFrame::OnChartSize)},
        {m_chartPanel, wxID_ANY, wxEVT_CONTEXT_MENU,
         wxContextMenuEventHandler(GUIFrame::OnChartContextMenu)},
        {m_chartPanel, wxID_ANY, wxEVT_MOUSEWHEEL, wxMouseEventHandler(GUIFrame::OnChartMouse)},
        {m_chartPanel, wxID_ANY, wxEVT_LEFT_DOWN, wxMouseEventHandler(GUIFrame::OnChartMouse)},
        {m_chartPanel, wxID_ANY, wxEVT_LEFT_UP, wxMouseEventHandler(GUIFrame::OnChartMouse)},
        {m_chartPanel, wxID_ANY, wxEVT_LEFT_DCLICK, wxMouseEventHandler(GUIFrame::OnChartMouse)},
        {m_chartPanel, wxID_ANY, wxEVT_MOTION, wxMouseEventHandler(GUIFrame::OnChartMouse)},
        {m_chartPanel, wxID_ANY, wxEVT_LEAVE_WINDOW, wxMouseEventHandler(GUIFrame::OnChartMouse)},
        {m_chartPanel, wxID_ANY, wxEVT_MOUSE_CAPTURE_LOST,
         wxMouseCaptureLostEventHandler(GUIFrame::OnChartCaptureLost)},
        {this, zek::ui::kToolSensor1 + 0, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor1)},
        {this, zek::ui::kToolSensor1 + 1, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor2)},
        {this, zek::ui::kToolSensor1 + 2, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor3)},
        {this, zek::ui::kToolSensor1 + 3, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor4)},
        {this, zek::ui::kToolSensor1 + 4, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor5)},
        {this, zek::ui::kToolSensor1 + 5, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor6)},
        {this, zek::ui::kToolSensor1 + 6, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor7)},
        {this, zek::ui::kToolSensor1 + 7, wxEVT_COMMAND_TOOL_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSensor8)},
        {m_autoRefreshButton, wxID_ANY, wxEVT_COMMAND_BUTTON_CLICKED,
         wxCommandEventHandler(GUIFrame::OnAutoRefresh)},
        {this, zek::ui::kPreviousPage, wxEVT_COMMAND_MENU_SELECTED,
         wxCommandEventHandler(GUIFrame::OnPreviousPage)},
        {this, zek::ui::kNextPage, wxEVT_COMMAND_MENU_SELECTED,
         wxCommandEventHandler(GUIFrame::OnNextPage)},
        {m_sessionOfferBar, zek::ui::kOfferLoadSession, wxEVT_COMMAND_BUTTON_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSessionOffer)},
        {m_sessionOfferBar, zek::ui::kOfferSkipSession, wxEVT_COMMAND_BUTTON_CLICKED,
         wxCommandEventHandler(GUIFrame::OnSessionOffer)},
        {this, zek::ui::kAcknowledgeAlarms, wxEVT_COMMAND_MENU_SELECTED,
         wxCommandEventHandler(GUIFrame::OnAcknowledgeAlarms)},
        {m_alarmStatusPanel, wxID_ANY, wxEVT_LEFT_DOWN,
         wxMouseEventHandler(GUIFrame::OnAlarmStatusClick)},
        {m_alarmStatusText, wxID_ANY, wxEVT_LEFT_DOWN,
         wxMouseEventHandler(GUIFrame::OnAlarmStatusClick)},
    };
    for (const Wiring& w : table) {
        // Children deliver to the frame: it is passed as the sink, so the handler runs on it.
        wxEvtHandler* sink = w.source == this ? nullptr : this;
        if (connect) {
            w.source->Connect(w.id, w.type, w.handler, nullptr, sink);
        } else {
            // The sink has to match as well, including the null used for the frame's own events;
            // otherwise nothing is found and the connection stays.
            w.source->Disconnect(w.id, w.type, w.handler, nullptr, sink);
        }
    }
}
