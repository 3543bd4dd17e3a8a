// The alarms in the window: limits set, records from a thermometer on a pseudo-terminal, and
// what the user sees and does: the status line, the cells' colours, the acknowledgement.

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "alarm/alarm_monitor.h"
#include "alarm/sensor_limits.h"
#include "chart/chart_palette.h"
#include "chart/series_points.h"
#include "fake_notification_service.h"
#include "fake_thermometer.h"
#include "gui_test_support.h"
#include "measure/journal_file.h"
#include "measure/measurement_file.h"
#include "open_frame.h"
#include "measure/record_parser.h"
#include "program/chart_picture_export.h"
#include "program/measurement_grid_table.h"
#include "program/notebook_pages.h"
#include "program/obsluga_uart.h"
#include "program/program_state.h"
#include "support/private_session_bus.h"
#include "support/scoped_ports.h"
#include "support/window_picture.h"
#include "ui/control_ids.h"
#include "ui/sensor_names_dialog.h"

namespace {

using zek::program::MeasurementGridTable;
using zek::program::state;
using zek::test::FakeThermometer;
using zek::test::PumpUntil;
using zek::test::ScopedPorts;

constexpr std::size_t kT1 = 0;
constexpr std::size_t kT3 = 2;
constexpr int kT1Column = 2;
constexpr int kT3Column = 4;

// The fake's records are numbered from 1, the probe's answer taking the first: the rows hold
// records 2, 3, 4 … with T1 = 21.0 + n / 10 and T3 = -2.0 + n / 10 (n < 50). T1 goes over
// 21.35 at record 4 (row 2); T3 is under -1.75 at record 2 (row 0) and not after.
std::array<zek::alarm::SensorLimits, zek::measure::kSensorCount> TestLimits() {
    std::array<zek::alarm::SensorLimits, zek::measure::kSensorCount> limits{};
    limits[kT1].high = 21.35;
    limits[kT3].low = -1.75;
    return limits;
}

class AlarmWindow : public zek::test::MainWindowTest<zek::test::OpenFrame> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        state().sensorNames[kT1] = "Piec";
        state().alarms.ApplyLimits(TestLimits());
    }
    void TearDown() override {
        state().alarms.ApplyLimits({});
        state().alarms.Stop();
        state().sensorNames = {};
        MainWindowTest::TearDown();
    }


    wxString StatusLine() const { return frame->m_alarmStatusText->GetLabelText(); }
    // What the accessibility toolkit hands a screen reader for the status line.
    std::string AccessibleStatus() const {
        AtkObject* accessible = gtk_widget_get_accessible(frame->m_alarmStatusText->GetHandle());
        const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
        return name ? name : "";
    }
    wxColour Background(int row, int col) const {
        return frame->m_measurementGrid->GetCellBackgroundColour(row, col);
    }
};

const std::string kBothAlarms = "ALARM: T1 Piec 21.4 °C > 21.35; T3 -1.6 °C < -1.75";

TEST_F(AlarmWindow, TheStatusLineListsTheAlarmsOnAndAScreenReaderGetsTheSameText) {
    EXPECT_TRUE(StatusLine().empty());
    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    ASSERT_TRUE(PumpUntil([&] { return StatusLine().utf8_string() == kBothAlarms; }))
        << StatusLine();
    EXPECT_EQ(AccessibleStatus(), kBothAlarms);
}

TEST_F(AlarmWindow, CellsPastALimitTakeItsColourInTheLiveAndTheLoadedTable) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    const wxColour plain = Background(1, kT1Column);
    // What the screen shows in a cell's top left corner, clear of its text.
    const auto shown = [&](const wxImage& picture, int row, int col) {
        wxGrid* grid = frame->m_measurementGrid;
        const wxRect cell = grid->CellToRect(row, col);
        const wxPoint corner = grid->CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(2, 2);
        return wxColour(picture.GetRed(corner.x, corner.y), picture.GetGreen(corner.x, corner.y),
                        picture.GetBlue(corner.x, corner.y));
    };
    const auto expectColours = [&](const char* table) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Background(0, kT3Column), MeasurementGridTable::UnderLimitColour());
        EXPECT_EQ(Background(1, kT3Column), plain) << "inside the range: no colour";
        EXPECT_EQ(Background(2, kT1Column), MeasurementGridTable::OverLimitColour());
        EXPECT_EQ(Background(1, kT1Column), plain);
        EXPECT_EQ(Background(2, kT1Column + 1), plain) << "T2 has no limits";
        // And on the screen.
        frame->m_measurementGrid->ForceRefresh();
        const wxImage picture =
            zek::test::CaptureWindow(frame->m_measurementGrid->GetGridWindow());
        EXPECT_EQ(shown(picture, 0, kT3Column), MeasurementGridTable::UnderLimitColour());
        EXPECT_EQ(shown(picture, 2, kT1Column), MeasurementGridTable::OverLimitColour());
        EXPECT_EQ(shown(picture, 1, kT1Column), shown(picture, 1, kT1Column + 1));
        EXPECT_NE(shown(picture, 1, kT1Column), MeasurementGridTable::OverLimitColour());
    };
    expectColours("live");

    // The same rows again, as a file holds them.
    zek::measure::SessionRows rows;
    rows.text = zek::measure::SerializeTable(state().table);
    ObslugaUART().LoadSessionRows(rows, std::time(nullptr));
    ASSERT_EQ(state().table.RowCount(), 3u);
    expectColours("loaded");
    EXPECT_TRUE(StatusLine().empty()) << "a load ends the alarms without a word";
    EXPECT_TRUE(AccessibleStatus().empty());
}

// A probe that falls out, or a thermometer gone quiet: after 10 s without a record every
// watched sensor has no data, an alarm beside the limit alarm already on; the next record
// ends it.
TEST_F(AlarmWindow, TenSecondsWithoutARecordIsNoDataUntilTheNextRecord) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    // Before the record: the silence counts from it, so never from earlier than this.
    const auto beforeTheRecord = std::chrono::steady_clock::now();
    zek::test::ReceiveRecords(frame, device, 1);
    ASSERT_TRUE(
        PumpUntil([&] { return StatusLine().utf8_string() == "ALARM: T3 -1.8 °C < -1.75"; }))
        << StatusLine();
    const std::string silent =
        "ALARM: T1 Piec brak danych; T3 -1.8 °C < -1.75; T3 brak danych";
    ASSERT_TRUE(PumpUntil([&] { return StatusLine().utf8_string() == silent; },
                          zek::alarm::kSilenceLimit + zek::test::kWaitLimit))
        << StatusLine();
    EXPECT_GE(std::chrono::steady_clock::now() - beforeTheRecord, zek::alarm::kSilenceLimit)
        << "no data before the silence's limit";

    device.SendUnasked();
    ASSERT_TRUE(
        PumpUntil([&] { return StatusLine().utf8_string() == "ALARM: T3 -1.7 °C < -1.75"; }))
        << StatusLine();
}

TEST_F(AlarmWindow, AClickOnTheStatusLineOrCtrlShiftAAcknowledgesTheAlarms) {
    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    ASSERT_TRUE(state().alarms.Monitor().NeedsAcknowledgement());

    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(frame->m_alarmStatusText);
    frame->m_alarmStatusText->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(state().alarms.Monitor().NeedsAcknowledgement());
    EXPECT_EQ(StatusLine().utf8_string(), kBothAlarms) << "seen, the alarms are still on";

    // A new alarm after the acknowledgement waits for the keys.
    state().alarms.ApplyLimits({});
    state().alarms.ApplyLimits(TestLimits());
    device.SendUnasked();
    ASSERT_TRUE(PumpUntil([] { return state().alarms.Monitor().NeedsAcknowledgement(); }));
    wxCommandEvent keys(wxEVT_COMMAND_MENU_SELECTED, zek::ui::kAcknowledgeAlarms);
    keys.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(keys);
    EXPECT_FALSE(state().alarms.Monitor().NeedsAcknowledgement());
}

// The limits of a shown sensor cross the chart as dashed lines in its colour, at the height a
// reading of the limit is drawn; a hidden sensor's limits are not drawn.
TEST_F(AlarmWindow, TheChartDrawsTheShownSensorsLimitsAsDashedLines) {
    // Sensor k reads k + 0.5 .. k + 6.5 °C: T1 1.5 .. 7.5 °C, T3 3.5 .. 9.5 °C.
    for (int n = 1; n <= 30; ++n) {
        std::string record = "N:" + std::to_string(n) + " Time:00:00:01";
        for (int sensor = 1; sensor <= 8; ++sensor) {
            record += " T" + std::to_string(sensor) + "=+ " + std::to_string(n % 7 + sensor) +
                      ".5'C";
        }
        zek::measure::ParsePending(record + "\r\n", state().table);
    }
    std::array<zek::alarm::SensorLimits, zek::measure::kSensorCount> limits{};
    limits[kT1].low = 2.5;
    limits[kT1].high = 6.5;
    limits[kT3].high = 5.0;
    state().alarms.ApplyLimits(limits);
    state().chart.channelMask = 0x01;
    frame->m_modeNotebook->SetSelection(zek::program::kGraphicPage);
    const wxImage picture = zek::program::TakeChartPicture().ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    const zek::chart::ChartScale& scale = state().chart.scale;
    ASSERT_TRUE(scale.plottable);

    // Pixels of the row at `value`'s height between the axes: of the colour, and of the fill.
    const auto countRow = [&](double value, zek::chart::RgbColour colour) {
        const int y = zek::chart::ReadingY(scale, value);
        const auto line = zek::chart::SplitColour(colour);
        const auto fill = zek::chart::SplitColour(zek::chart::kPlotFillColour);
        const auto is = [&](int x, zek::chart::RgbComponents c) {
            return picture.GetRed(x, y) == c.red && picture.GetGreen(x, y) == c.green &&
                   picture.GetBlue(x, y) == c.blue;
        };
        std::pair<int, int> counts{0, 0};
        for (int x = scale.chartOriginX + 2; x < scale.chartAxisRight - 2; ++x) {
            counts.first += is(x, line) ? 1 : 0;
            counts.second += is(x, fill) ? 1 : 0;
        }
        return counts;
    };
    const int width = scale.chartAxisRight - scale.chartOriginX;
    for (const double limit : {2.5, 6.5}) {
        SCOPED_TRACE(limit);
        const auto [coloured, gaps] = countRow(limit, zek::chart::seriesColours[kT1]);
        EXPECT_GT(coloured, width / 4) << "a line across the plot";
        EXPECT_GT(gaps, width / 8) << "dashed, not solid";
    }
    EXPECT_EQ(countRow(5.0, zek::chart::seriesColours[kT3]).first, 0) << "T3 is not shown";
}

// The desktop hears of each start and end on its notification service, the start as urgent;
// an acknowledgement is no news to it.
TEST_F(AlarmWindow, EachAlarmStartAndEndIsADesktopNotification) {
    const zek::test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    const zek::test::FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.ok());

    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    ASSERT_TRUE(PumpUntil([&] { return service.received().size() >= 2; }));
    wxCommandEvent keys(wxEVT_COMMAND_MENU_SELECTED, zek::ui::kAcknowledgeAlarms);
    keys.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(keys);
    state().alarms.ApplyLimits({});  // both alarms end
    ASSERT_TRUE(PumpUntil([&] { return service.received().size() >= 4; }));

    struct Expected {
        const char* summary;
        const char* body;  // null: not compared
        unsigned char urgency;
    };
    const std::vector<Expected> expected = {
        {"ALARM: T3", "poniżej: -1.8 °C < -1.75", 2},
        {"ALARM: T1 Piec", "powyżej: 21.4 °C > 21.35", 2},
        {"Koniec alarmu: T1 Piec", nullptr, 1},
        {"Koniec alarmu: T3", nullptr, 1},
    };
    const auto& received = service.received();
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].application, "ZEK6418");
        EXPECT_EQ(received[i].summary, expected[i].summary);
        if (expected[i].body) {
            EXPECT_EQ(received[i].body, expected[i].body);
        }
        EXPECT_EQ(received[i].urgency, expected[i].urgency);
    }
}

// The events files in the journals' folder.
std::vector<std::filesystem::path> EventsFiles() {
    std::vector<std::filesystem::path> files;
    const char* folder = std::getenv("ZEK6418_JOURNAL_DIR");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string_view ending = zek::measure::kEventsFileEnding;
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST_F(AlarmWindow, TheEventsFileHasALinePerEventInTheSpreadsheetDialect) {
    // What earlier tests left: this session's file is then the only one.
    ASSERT_TRUE(state().journal.WaitUntilWritten(std::chrono::seconds(5)));
    for (const auto& file : EventsFiles()) std::filesystem::remove(file);

    FakeThermometer device;
    ScopedPorts ports(device.path());
    zek::test::ReceiveRecords(frame, device, 3);
    ASSERT_TRUE(PumpUntil([&] { return StatusLine().utf8_string() == kBothAlarms; }));
    wxCommandEvent keys(wxEVT_COMMAND_MENU_SELECTED, zek::ui::kAcknowledgeAlarms);
    keys.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(keys);
    ASSERT_TRUE(state().journal.WaitUntilWritten(std::chrono::seconds(5)));

    const auto files = EventsFiles();
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files.front(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The local time differs from run to run; everything else is exact.
    const std::string withoutTimes = std::regex_replace(
        text, std::regex("\r\n\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2};"), "\r\nTIME;");
    EXPECT_EQ(withoutTimes,
              "\xEF\xBB\xBF" "czas;numer;czujnik;nazwa;zdarzenie;wartość [°C];granica [°C]\r\n"
              "TIME;2;T3;;poniżej;-1,8;-1,75\r\n"
              "TIME;4;T1;\"Piec\";powyżej;21,4;21,35\r\n"
              "TIME;;T1;\"Piec\";potwierdzony;;21,35\r\n"
              "TIME;;T3;;potwierdzony;;-1,75\r\n");
}

// The dialog's limits: what a user types, read with a comma or a point, and every problem told
// beside its sensor's row; OK is refused until nothing is wrong.
TEST_F(AlarmWindow, TheDialogTellsWhatIsWrongBesideTheRowAndTakesOnlyValidLimits) {
    using zek::alarm::LimitsField;
    zek::ui::SensorNamesDialog dialog(frame, {state().sensorNames, TestLimits()});
    const auto field = [&](std::size_t sensor, LimitsField which) {
        return dialog.LimitField(sensor, which);
    };
    const auto problem = [&](std::size_t sensor) {
        return dialog.ProblemLabel(sensor)->GetLabelText().utf8_string();
    };
    EXPECT_EQ(field(kT1, LimitsField::Low)->GetValue(), "");
    EXPECT_EQ(field(kT1, LimitsField::High)->GetValue(), "21,35");
    EXPECT_EQ(field(kT1, LimitsField::Hysteresis)->GetValue(), "0,5");
    EXPECT_TRUE(dialog.Validate());

    struct Case {
        const char* low;
        const char* high;
        const char* hysteresis;
        const char* delay;
        const char* told;
    };
    const Case cases[] = {
        {"abc", "8", "", "", "to nie jest liczba"},
        {"8", "2", "", "", "górna granica musi być wyższa od dolnej"},
        {"2", "8", "-0,5", "", "histereza nie może być ujemna"},
        {"2", "2.5", "0,5", "", "histereza musi być mniejsza niż różnica granic"},
        {"2", "8", "0.5", "-1", "opóźnienie nie może być ujemne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        field(kT3, LimitsField::Low)->SetValue(c.low);
        field(kT3, LimitsField::High)->SetValue(c.high);
        field(kT3, LimitsField::Hysteresis)->SetValue(c.hysteresis);
        field(kT3, LimitsField::Delay)->SetValue(c.delay);
        EXPECT_FALSE(dialog.Validate());
        EXPECT_EQ(problem(kT3), c.told);
        EXPECT_EQ(problem(kT1), "") << "the other rows have nothing wrong";
    }

    field(kT3, LimitsField::Low)->SetValue(" 2,5 ");
    field(kT3, LimitsField::High)->SetValue("8.0");
    field(kT3, LimitsField::Hysteresis)->SetValue("");
    field(kT3, LimitsField::Delay)->SetValue("30");
    EXPECT_TRUE(dialog.Validate());
    EXPECT_EQ(problem(kT3), "");
    const zek::alarm::SensorLimits taken = dialog.Limits()[kT3];
    EXPECT_EQ(taken.low, 2.5);
    EXPECT_EQ(taken.high, 8.0);
    EXPECT_EQ(taken.hysteresis, zek::alarm::kDefaultHysteresis);
    EXPECT_EQ(taken.delaySeconds, 30.0);
}

}  // namespace
