// Sensor names: given in the "Ustawienia czujników" dialog, shown wherever a sensor is named,
// and a legend on the chart picture.

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include "chart/chart_palette.h"
#include "dialog_expectations.h"
#include "gui_test_support.h"
#include "measure/record_parser.h"
#include "open_frame.h"
#include "program/chart_picture_export.h"
#include "program/notebook_pages.h"
#include "program/program_state.h"
#include "program/wykresy.h"
#include "support/scratch_folder.h"
#include "ui/control_ids.h"

namespace {

using zek::measure::SensorNames;
using zek::program::state;
using zek::test::ClickTool;
using zek::test::ExpectSensorNames;
using zek::test::PumpUntil;

// Follows a sensor name from the settings dialog through the program state to the tool tips,
// column titles, chart legend, readout and spreadsheet header. Names are indexed from 0 while the
// labels count from 1, so Named(2, ...) names T3. Named sets one entry on top of the array it is
// given, and nested calls build several names at once. Tests of the dialog answer it through
// wxTEST_DIALOG; the others write names straight into the state, then use ShowChart to fill the
// table and choose the sensors to draw.
SensorNames Named(std::size_t sensor, const std::string& name, SensorNames names = {}) {
    names[sensor] = name;
    return names;
}

class SensorNamesTest : public zek::test::MainWindowTest<zek::test::OpenFrame> {
protected:
    wxString ToolTip(int sensor) const {
        return frame->m_sensorToolBar->FindById(zek::ui::kToolSensor1 + sensor - 1)->GetShortHelp();
    }
    // Rows with a reading of every sensor, on the chart page with `mask` on.
    void ShowChart(int mask) {
        for (int n = 1; n <= 30; ++n) {
            std::string record = "N:" + std::to_string(n) + " Time:00:00:01";
            for (int sensor = 1; sensor <= 8; ++sensor) {
                // The readings differ between sensors and rise and fall in steps of seven records:
                // n % 7 runs from 0 to 6, so T1 moves between 1.5 and 7.5 and T8 between 8.5 and
                // 14.5.
                record += " T" + std::to_string(sensor) + "=+ " + std::to_string(n % 7 + sensor) + ".5'C";
            }
            // The line end completes the record for the parser.
            zek::measure::ParsePending(record + "\r\n", state().table);
        }
        // Bit s stands for the sensor with index s, so 0x05 shows T1 and T3, and 0 shows none.
        state().chart.channelMask = mask;
        frame->m_modeNotebook->SetSelection(zek::program::kGraphicPage);
    }
};

TEST_F(SensorNamesTest, TheGearToolNamesTheSensorsInTheToolTipsAndColumnTitles) {
    // The expectation takes the names the dialog should offer, the names to enter and the button
    // that ends it.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSensorSettings),
                  ExpectSensorNames({}, Named(2, "  Piec ", Named(4, "Łaźnia wodna")), wxID_OK));
    // The blanks typed around the name are gone, while the one inside the longer name stays.
    EXPECT_EQ(state().sensorNames, Named(2, "Piec", Named(4, "Łaźnia wodna")));
    EXPECT_EQ(ToolTip(3), wxString::FromUTF8("T3 — Piec"));
    EXPECT_EQ(ToolTip(5), wxString::FromUTF8("T5 — Łaźnia wodna"));
    EXPECT_EQ(ToolTip(1), "T1");
    wxGrid* grid = frame->m_measurementGrid;
    EXPECT_EQ(grid->GetColLabelValue(4), "czujnik3 Piec");
    EXPECT_EQ(grid->GetColLabelValue(6), wxString::FromUTF8("czujnik5 Łaźnia wodna"));
    EXPECT_EQ(grid->GetColLabelValue(2), "czujnik1");

    // The dialog offers the names given; Anuluj changes nothing.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSensorSettings),
                  ExpectSensorNames(state().sensorNames, Named(2, "Inny"), wxID_CANCEL));
    EXPECT_EQ(ToolTip(3), wxString::FromUTF8("T3 — Piec"));

    // An emptied field takes the name away.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSensorSettings),
                  ExpectSensorNames(state().sensorNames, Named(2, " "), wxID_OK));
    EXPECT_EQ(ToolTip(3), "T3");
    EXPECT_EQ(grid->GetColLabelValue(4), "czujnik3");
}

TEST_F(SensorNamesTest, TheChartPictureCarriesALegendOfTheShownSensors) {
    state().sensorNames = Named(2, "Piec");
    ShowChart(0x05);
    // Taking the picture also fills the legend in the state, which is why the legend is read only
    // afterwards.
    const wxImage picture = zek::program::TakeChartPicture().ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    const zek::chart::ChartLegend& legend = state().chart.legend;
    // Fatal on a mismatch, because the second entry is indexed below.
    ASSERT_EQ(legend.entries.size(), 2U);
    EXPECT_EQ(legend.entries[1].label, "T3 Piec");
    for (const zek::chart::LegendEntry& entry : legend.entries) {
        const auto expected = zek::chart::SplitColour(entry.colour);
        // The middle of the sample stroke, away from its ends: a stroke from x 100 to 120 is
        // sampled at 110. Using the y of one end for the sample relies on the stroke being
        // horizontal.
        const int x = (entry.stroke.from.x + entry.stroke.to.x) / 2;
        EXPECT_EQ(picture.GetRed(x, entry.stroke.from.y), expected.red) << entry.label;
        EXPECT_EQ(picture.GetGreen(x, entry.stroke.from.y), expected.green) << entry.label;
        EXPECT_EQ(picture.GetBlue(x, entry.stroke.from.y), expected.blue) << entry.label;
    }
    // Its frame in the frame's colour, inside the plot's upper right corner.
    const auto frameColour = zek::chart::SplitColour(zek::chart::kFrameColour);
    // The left edge at half its height, clear of the corners and of the text inside.
    EXPECT_EQ(picture.GetRed(legend.box.x, legend.box.y + legend.box.height / 2), frameColour.red);
    EXPECT_LT(legend.box.x + legend.box.width, state().chart.scale.chartAxisRight);

    // The readout names the sensor too, and stands below the legend in the right corner.
    state().chart.pointer = zek::chart::PixelPoint{state().chart.scale.chartOriginX + 5,
                                                   state().chart.scale.chartOriginY - 5};
    wxBitmap screen(state().chartPanel->GetClientSize());
    {
        wxMemoryDC dc(screen);
        // The chart comes first, since the readout is drawn over it and is placed below its
        // legend.
        Wykresy().DrawChart(dc);
        Wykresy().DrawReadout(dc);
    }
    // Three lines for two shown sensors; the one for T3 is last.
    ASSERT_EQ(state().chart.readout.size(), 3U);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix. The
    // blank after the name requires more text to follow.
    EXPECT_EQ(state().chart.readout[2].text.rfind("T3 Piec ", 0), 0U) << state().chart.readout[2].text;

    // A renamed sensor: the picture is composed again with the new name.
    state().sensorNames = {};
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSensorSettings),
                  ExpectSensorNames({}, Named(2, "Wanna"), wxID_OK));
    zek::program::TakeChartPicture();
    EXPECT_EQ(state().chart.legend.entries[1].label, "T3 Wanna");
}

TEST_F(SensorNamesTest, TheSpreadsheetHeaderCallsTheColumnByItsName) {
    state().sensorNames = Named(2, "Piec");
    // No sensor is shown on the chart, yet the header must still have all the columns checked
    // below.
    ShowChart(0);
    const zek::test::ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "pomiary.csv";
    // Saving opens two dialogs, and the expectations are met in this order: first the folder, then
    // the file name.
    wxTEST_DIALOG(ClickTool(frame, zek::ui::kToolSave),
                  wxExpectModal<wxDirDialog>(wxString::FromUTF8(folder.path().string())),
                  zek::test::ExpectFileDialog(wxString::FromUTF8(file.string())));
    std::ifstream in(file, std::ios::binary);
    std::string header;
    std::getline(in, header);
    // The name replaces czujnik3 and its cell is quoted, while unnamed neighbours are not.
    // Including those neighbours in the text also fixes the column's position.
    EXPECT_NE(header.find(";czujnik2 [°C];\"Piec [°C]\";czujnik4 [°C];"), std::string::npos)
        << header;
}

TEST_F(SensorNamesTest, NoLineOnNoLegend) {
    ShowChart(0);
    // The table has rows, so a picture is still made; only the legend is empty.
    ASSERT_TRUE(zek::program::TakeChartPicture().IsOk());
    EXPECT_TRUE(state().chart.legend.entries.empty());
}

}  // namespace
