/*
 * Checks the text forms that alarms take: the exact bytes of the events file's header and lines,
 * the path of that file, decimal numbers written and read, and the status line. An event, a local
 * time and a sensor name go in and one finished CSV line comes out, so the line cases need no file
 * and no clock. The number tests run the same texts through the reader for typed input and the
 * stricter one for the file.
 */
#include "alarm/events_file.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "alarm/alarm_status.h"
#include "alarm/decimal_text.h"
#include "measure/case_name.h"

namespace zek::alarm::test {
namespace {

// A fixed time keeps the expected lines constant. `tm_year` counts from 1900 and `tm_mon` from 0,
// so 11 is December; the one-digit day, hour, minute and second check the padding, as in
// "2026-12-05 07:04:09".
std::tm LocalTime() {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 5;
    time.tm_hour = 7;
    time.tm_min = 4;
    time.tm_sec = 9;
    return time;
}

TEST(EventsFile, StartsWithTheByteOrderMarkAndTheHeader) {
    // The mark stands in a literal of its own because a hex escape takes in every hex digit that
    // follows it, and the "c" of "czas" is one.
    EXPECT_EQ(EventsFileStart(),
              "\xEF\xBB\xBF"
              "czas;numer;czujnik;nazwa;zdarzenie;wartość [°C];granica [°C]\r\n");
}

struct LineCase {
    const char* name;
    AlarmEvent event;
    std::string sensorName;
    std::string line;
};

// Record "N:00011" becomes 11 and "N:00000" becomes 0, an empty record leaves its field empty, and
// "N:-1", not a plain number, is quoted whole. Names are quoted with inner quotes doubled, and one
// opening with = gets an apostrophe in front so that a spreadsheet takes it as text. Numbers have
// a decimal comma, which cannot clash with the semicolons between fields, and -0.0 loses its sign.
const LineCase kLineCases[] = {
    {"Over",
     {2, EventKind::Started, AlarmKind::Over, 9.4, 8.0, "N:00011"},
     "Piec",
     "2026-12-05 07:04:09;11;T3;\"Piec\";powyżej;9,4;8,0\r\n"},
    {"UnderBelowZero",
     {0, EventKind::Started, AlarmKind::Under, -18.5, -18.0, "N:65534"},
     "Zamrażarka",
     "2026-12-05 07:04:09;65534;T1;\"Zamrażarka\";poniżej;-18,5;-18,0\r\n"},
    {"NoDataFromDashes",
     {4, EventKind::Started, AlarmKind::NoData, std::nullopt, std::nullopt, "N:00000"},
     "",
     "2026-12-05 07:04:09;0;T5;;brak danych;;\r\n"},
    {"NoDataFromSilence",
     {7, EventKind::Started, AlarmKind::NoData, std::nullopt, std::nullopt, ""},
     "Komora",
     "2026-12-05 07:04:09;;T8;\"Komora\";brak danych;;\r\n"},
    {"EndOfOverAtZero",
     {2, EventKind::Ended, AlarmKind::Over, -0.0, 0.5, "N:00012"},
     "Piec",
     "2026-12-05 07:04:09;12;T3;\"Piec\";koniec alarmu;0,0;0,5\r\n"},
    {"EndOfNoData",
     {2, EventKind::Ended, AlarmKind::NoData, 21.0, std::nullopt, "N:00013"},
     "Piec",
     "2026-12-05 07:04:09;13;T3;\"Piec\";koniec alarmu;21,0;\r\n"},
    {"Acknowledged",
     {2, EventKind::Acknowledged, AlarmKind::Over, std::nullopt, 8.25, ""},
     "Piec",
     "2026-12-05 07:04:09;;T3;\"Piec\";potwierdzony;;8,25\r\n"},
    {"NameIsTextNeverAFormula",
     {1, EventKind::Started, AlarmKind::Over, 30.0, 25.0, "N:00001"},
     "=HIPERŁĄCZE(\"x\";1)",
     "2026-12-05 07:04:09;1;T2;\"'=HIPERŁĄCZE(\"\"x\"\";1)\";powyżej;30,0;25,0\r\n"},
    {"DamagedRecordNumberIsText",
     {1, EventKind::Started, AlarmKind::Over, 30.0, 25.0, "N:-1"},
     "",
     "2026-12-05 07:04:09;\"N:-1\";T2;;powyżej;30,0;25,0\r\n"},
};

class EventLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(EventLineTest, IsTheseBytes) {
    const LineCase& tested = GetParam();
    EXPECT_EQ(EventLine(tested.event, LocalTime(), tested.sensorName), tested.line);
}

INSTANTIATE_TEST_SUITE_P(Events, EventLineTest, testing::ValuesIn(kLineCases),
                         measure::test::CaseName());

// Only the ending ".txt" is replaced: the folder, if there is one, and a suffix such as "_2" stay,
// so journals with different names get different events files.
TEST(EventsFile, LivesBesideItsSessionJournal) {
    EXPECT_EQ(EventsFilePath("/data/sesje/sesja-2026-12-05_07-04-09.txt"),
              "/data/sesje/sesja-2026-12-05_07-04-09.zdarzenia.csv");
    EXPECT_EQ(EventsFilePath("sesja-2026-12-05_07-04-09_2.txt"),
              "sesja-2026-12-05_07-04-09_2.zdarzenia.csv");
}

TEST(DecimalText, ShortestDecimalsWithAtLeastOne) {
    EXPECT_EQ(DecimalText(8.0, '.'), "8.0");
    EXPECT_EQ(DecimalText(-17.5, ','), "-17,5");
    EXPECT_EQ(DecimalText(2.25, '.'), "2.25");
    EXPECT_EQ(DecimalText(-0.0, '.'), "0.0");
    // No exponent is used even here: 1e300 has 301 digits, and ".0" makes 303 characters.
    EXPECT_EQ(DecimalText(1e300, '.').size(), 303u);
    // The negative double closest to zero is still not zero, so its sign stays, unlike that of
    // -0.0.
    EXPECT_EQ(DecimalText(-5e-324, '.').substr(0, 4), "-0.0");
}

// What a user types into a limits field: a comma or a point; the file takes the point alone.
struct TypedNumberCase {
    const char* typed;
    std::optional<double> typedValue;  // ReadTypedNumber's
    std::optional<double> fileValue;   // ReadDecimal's
};

// A number needs digits on both sides of its separator, and a plus sign, an exponent, a hex form
// or a unit spoils the whole text. The typed reader also takes a comma and ignores white space
// around the number, so " 7,5\t" gives 7.5 there and nothing from the file reader.
TEST(ReadTypedNumber, TakesACommaOrAPointAndNothingElse) {
    const TypedNumberCase cases[] = {
        {"8", 8.0, 8.0},
        {"2.5", 2.5, 2.5},
        {"2,5", 2.5, std::nullopt},
        {"-18,25", -18.25, std::nullopt},
        {" 7,5\t", 7.5, std::nullopt},
        {"-0", 0.0, 0.0},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {",5", std::nullopt, std::nullopt},
        {"5.", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"1,2.3", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"8 °C", std::nullopt, std::nullopt},
        {"- 5", std::nullopt, std::nullopt},
    };
    for (const TypedNumberCase& tested : cases) {
        EXPECT_EQ(ReadTypedNumber(tested.typed), tested.typedValue) << '"' << tested.typed << '"';
        EXPECT_EQ(ReadDecimal(tested.typed), tested.fileValue) << '"' << tested.typed << '"';
    }
}

// Alarms come in list order, joined by "; ", and two of one sensor are both listed. The flag set
// on the first alarm leaves no trace in the text, and sensor 6, which has no name, shows as "T7"
// alone.
TEST(AlarmStatusText, ListsEachAlarmOnOrNothing) {
    measure::SensorNames names;
    names[0] = "Zamrażarka";
    names[2] = "Piec";
    const std::vector<ActiveAlarm> active = {
        {0, AlarmKind::Under, -17.9, -18.0, true},
        {0, AlarmKind::NoData, std::nullopt, std::nullopt, false},
        {2, AlarmKind::Over, 9.4, 8.0, false},
        {6, AlarmKind::NoData, std::nullopt, std::nullopt, false},
    };
    EXPECT_EQ(AlarmStatusText(active, names),
              "ALARM: T1 Zamrażarka -17.9 °C < -18.0; T1 Zamrażarka brak danych; "
              "T3 Piec 9.4 °C > 8.0; T7 brak danych");
    EXPECT_EQ(AlarmStatusText({}, names), "");
}

}  // namespace
}  // namespace zek::alarm::test
