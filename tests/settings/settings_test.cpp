/*
 * Checks the step between an IniDocument and the Settings structure in both directions.
 * ReadSettings fills Settings from a parsed document, keeps the default for what is absent or bad,
 * and reports each fault with its line; WriteSettings puts values into an existing document, so
 * unknown keys and comments remain. The limits of a sensor are judged together, since low, high
 * and hysteresis depend on one another. Round trips tie the two directions together, also under a
 * locale with a decimal comma.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart/comma_locale.h"

namespace zek::settings {
namespace {

// Both stages report into the same vector: Parse the lines that are not well formed, ReadSettings
// the values it cannot accept. The tests can therefore compare one list of problems, whichever
// stage found them.
Settings Read(const std::string& bytes, std::vector<LineProblem>& problems) {
    return ReadSettings(IniDocument::Parse(bytes, problems), problems);
}

// Settings chosen to be hard on a round trip: non-ASCII letters, a name of full length, limits on
// one side only, and fractions. The arrays count from 0 and the sections from 1, so names[2] is
// the name in [sensor3].
Settings Example() {
    Settings settings;
    settings.names[0] = "Piec";
    settings.names[2] = "Łaźnia wodna";
    settings.names[7] = std::string(measure::kMaxSensorNameLength, 'x');
    settings.shown = {true, false, true, false, false, false, false, true};
    settings.window = {1100, 760, true, 1};
    // The ';' and the space must be kept as part of the value and not start a comment.
    settings.folder = "/home/ola/pomiary z; Łodzi";
    // The order is low, high, hysteresis, delay. An absent low or high means that side has no
    // limit.
    settings.limits[0] = {std::nullopt, 250.0, 2.25, 30.0};
    settings.limits[2] = {2.0, 8.0, 0.5, 0.0};
    settings.limits[4] = {-18.0, std::nullopt, 0.0, 0.5};
    settings.alarmSound = false;
    return settings;
}

TEST(Settings, AFileWithNothingGivesTheDefaults) {
    std::vector<LineProblem> problems;
    // An empty file is valid: nothing is reported and the result equals a default Settings.
    EXPECT_EQ(Read("", problems), Settings{});
    EXPECT_TRUE(problems.empty());
}

TEST(Settings, ReadsWhatTheFileSays) {
    std::vector<LineProblem> problems;
    const Settings settings = Read(
        "[sensor3]\nname=Piec\nshown=1\nlow=2.0\nhigh=8\nhysteresis=0.25\ndelay=30.5\n"
        "[sensor4]\nlow=-18.5\nhigh=\n"
        "[alarms]\nsound=0\n"
        "[window]\nwidth=1100\nheight=760\nmaximized=1\npage=1\n"
        "[files]\nfolder=/home/ola/pomiary\n",
        problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settings.names[2], "Piec");
    EXPECT_TRUE(settings.shown[2]);
    EXPECT_FALSE(settings.shown[0]);
    EXPECT_EQ(settings.window.width, 1100);
    EXPECT_EQ(settings.window.height, 760);
    EXPECT_TRUE(settings.window.maximized);
    EXPECT_EQ(settings.window.page, 1);
    EXPECT_EQ(settings.folder, "/home/ola/pomiary");
    EXPECT_EQ(settings.limits[2], (alarm::SensorLimits{2.0, 8.0, 0.25, 30.5}));
    // The empty "high=" means no upper limit and is no fault. Hysteresis and delay are not in the
    // section, so they keep their defaults.
    EXPECT_EQ(settings.limits[3], (alarm::SensorLimits{-18.5, std::nullopt}));
    // A sensor without a section of its own keeps the default limits.
    EXPECT_EQ(settings.limits[0], alarm::SensorLimits{});
    EXPECT_FALSE(settings.alarmSound);
}

// Each bad value: its line is reported and the setting keeps its default; the good lines
// around it are still read.
struct BadValueCase {
    const char* name;
    const char* section;
    const char* line;  // stands as line 2, after its section
    LineFault fault;
};

class SettingsBadValue : public testing::TestWithParam<BadValueCase> {};

TEST_P(SettingsBadValue, IsReportedWithItsLineAndLeftAtTheDefault) {
    const BadValueCase& tested = GetParam();
    std::vector<LineProblem> problems;
    const Settings settings = Read(std::string("[") + tested.section + "]\n" + tested.line +
                                       "\n[sensor2]\nname=Wanna\n",
                                   problems);
    const std::vector<LineProblem> expected{{2, tested.fault}};
    // Compares the whole list, so a second report for the same line would fail as well.
    EXPECT_EQ(problems, expected);
    // Whole structures are compared, which also catches a bad value that spills into some other
    // setting.
    Settings defaults;
    defaults.names[1] = "Wanna";
    EXPECT_EQ(settings, defaults);
}

// kNotANumber covers text that is no number and also window sizes, pages and flags out of range,
// such as width=0 or page=2. kBadLimits is for limit values that parse but break a rule:
// hysteresis=-0.5 is a number, only a negative one. An empty hysteresis is a fault, unlike an
// empty low or high. The name made of digits has 33 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadValue,
    testing::Values(
        BadValueCase{"WidthWithLetters", "window", "width=1100px", LineFault::kNotANumber},
        BadValueCase{"WidthWithDecimalComma", "window", "width=1100,5", LineFault::kNotANumber},
        BadValueCase{"WidthEmpty", "window", "width=", LineFault::kNotANumber},
        BadValueCase{"WidthZero", "window", "width=0", LineFault::kNotANumber},
        BadValueCase{"WidthNegative", "window", "width=-800", LineFault::kNotANumber},
        BadValueCase{"WidthBeyondAnyScreen", "window", "width=40000", LineFault::kNotANumber},
        BadValueCase{"WidthBeyondInt", "window", "width=99999999999999999999", LineFault::kNotANumber},
        BadValueCase{"HeightWithPlus", "window", "height=+760", LineFault::kNotANumber},
        BadValueCase{"PageTwo", "window", "page=2", LineFault::kNotANumber},
        BadValueCase{"MaximizedYes", "window", "maximized=tak", LineFault::kNotANumber},
        BadValueCase{"ShownTwo", "sensor1", "shown=2", LineFault::kNotANumber},
        BadValueCase{"NameTooLong", "sensor1", "name=123456789012345678901234567890123",
                     LineFault::kNameTooLong},
        BadValueCase{"PolishNameTooLong", "sensor1",
                     "name=ąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąą", LineFault::kNameTooLong},
        BadValueCase{"NoKey", "window", "szerokość", LineFault::kNotAKey},
        BadValueCase{"SoundTwo", "alarms", "sound=2", LineFault::kNotANumber},
        BadValueCase{"LimitWithDecimalComma", "sensor1", "high=8,5", LineFault::kNotANumber},
        BadValueCase{"LimitWithUnit", "sensor1", "low=2.0C", LineFault::kNotANumber},
        BadValueCase{"LimitInfinite", "sensor1", "high=inf", LineFault::kNotANumber},
        BadValueCase{"LimitEndingInAPoint", "sensor1", "low=2.", LineFault::kNotANumber},
        BadValueCase{"HysteresisEmpty", "sensor1", "hysteresis=", LineFault::kNotANumber},
        BadValueCase{"HysteresisNegative", "sensor1", "hysteresis=-0.5",
                     LineFault::kBadLimits},
        BadValueCase{"DelayNegative", "sensor1", "delay=-1", LineFault::kBadLimits},
        BadValueCase{"NotUtf8", "sensor1", "name=\xB3\xF3\xBF\xEA\xE6", LineFault::kNotUtf8}),
    [](const testing::TestParamInfo<BadValueCase>& tested) { return tested.param.name; });

// Limits are taken whole or not at all: one bad line leaves the sensor unwatched, and each
// line at fault is reported.
struct BadLimitsCase {
    const char* name;
    const char* lines;  // from line 2, after "[sensor1]"
    std::vector<LineProblem> expected;
};

class SettingsBadLimits : public testing::TestWithParam<BadLimitsCase> {};

TEST_P(SettingsBadLimits, LeaveTheSensorUnwatched) {
    const BadLimitsCase& tested = GetParam();
    std::vector<LineProblem> problems;
    const Settings settings = Read(std::string("[sensor1]\n") + tested.lines, problems);
    EXPECT_EQ(problems, tested.expected);
    // The good lines must not take effect alone: with low=2.0 and a bad high, the sensor would be
    // watched on one side only, against what the file says.
    EXPECT_EQ(settings.limits[0], alarm::SensorLimits{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadLimits,
    testing::Values(
        BadLimitsCase{"LowAboveHigh", "low=8.0\nhigh=2.0\n", {{3, LineFault::kBadLimits}}},
        BadLimitsCase{"LowEqualHigh", "high=5\nlow=5\n", {{2, LineFault::kBadLimits}}},
        BadLimitsCase{"HysteresisAsWideAsTheRange", "low=2.0\nhigh=3.0\nhysteresis=1.0\n",
                      {{4, LineFault::kBadLimits}}},
        // The default hysteresis 0.5 does not fit a range of 0.3: told on the high end.
        BadLimitsCase{"DefaultHysteresisTooWide", "low=2.0\nhigh=2.3\n",
                      {{3, LineFault::kBadLimits}}},
        BadLimitsCase{"TwoFaults", "low=8.0\nhigh=2.0\ndelay=-3\n",
                      {{3, LineFault::kBadLimits}, {4, LineFault::kBadLimits}}},
        BadLimitsCase{"BadNumberBesideGoodOnes", "low=2.0\nhigh=acht\n",
                      {{3, LineFault::kNotANumber}}}),
    [](const testing::TestParamInfo<BadLimitsCase>& tested) { return tested.param.name; });

TEST(Settings, LimitKeysLeftAtTheirDefaultsAreNotWritten) {
    Settings settings;
    // Only the upper limit of the second sensor differs from the defaults, so "high=8.0" is the
    // one limit line that sensor gets. Its name and shown lines are written even at their
    // defaults.
    settings.limits[1].high = 8.0;
    IniDocument document;
    WriteSettings(settings, document);
    const std::string written = document.Serialize();
    EXPECT_NE(written.find("[sensor2]\nname=\nshown=0\nhigh=8.0\n\n[sensor3]"), std::string::npos)
        << written;
    // Searched in the whole text, so none of the sensors may have such a line.
    for (const char* key : {"low=", "hysteresis=", "delay="}) {
        EXPECT_EQ(written.find(key), std::string::npos) << key;
    }
    EXPECT_NE(written.find("[alarms]\nsound=1\n"), std::string::npos) << written;
}

TEST(Settings, LimitsTakenAwayAreWrittenBackAsDefaults) {
    std::vector<LineProblem> problems;
    IniDocument document = IniDocument::Parse(
        "[sensor1]\nlow=-20.0\nhigh=-15.0\nhysteresis=1.0\ndelay=60\n", problems);
    // Keys already in the document are set to their defaults where they stand, not skipped as in
    // the test above. If they were skipped, the old -20.0 and -15.0 would stay and come back at
    // the next load.
    WriteSettings(Settings{}, document);
    // The text is cut before [sensor2], leaving the first section. The four limit keys keep their
    // places, and name and shown, which were missing, follow them.
    EXPECT_EQ(document.Serialize().substr(0, document.Serialize().find("[sensor2]")),
              "[sensor1]\nlow=\nhigh=\nhysteresis=0.5\ndelay=0.0\nname=\nshown=0\n\n");
    // An empty low and high read back as no limit, so the sensor is unwatched again.
    EXPECT_EQ(Read(document.Serialize(), problems).limits[0], alarm::SensorLimits{});
    EXPECT_TRUE(problems.empty());
}

TEST(Settings, ANameOfTheLongestLengthInPolishLettersIsRead) {
    std::string name;
    // This letter takes two bytes in UTF-8, so the name has twice as many bytes as the limit
    // allows characters. It is read only if the length is counted in characters.
    for (std::size_t i = 0; i < measure::kMaxSensorNameLength; ++i) name += "ż";
    std::vector<LineProblem> problems;
    EXPECT_EQ(Read("[sensor1]\nname=" + name + "\n", problems).names[0], name);
    EXPECT_TRUE(problems.empty());
}

TEST(Settings, RoundTripKeepsEveryValueUnknownKeyAndComment) {
    // Mixes keys the settings know with two they do not, colour and volume, and puts a comment
    // right before the next section. Each known value here differs from Example(), so every one of
    // these lines has to be changed in place.
    const std::string handWritten =
        "; ustawienia Oli\n"
        "[sensor1]\n"
        "name=stara nazwa\n"
        "low=-5.5\n"
        "colour=red\n"
        "# the alarms read this\n"
        "[alarms]\n"
        "sound=1\n"
        "volume=3\n"
        "[window]\n"
        "width=800\n";
    std::vector<LineProblem> problems;
    IniDocument document = IniDocument::Parse(handWritten, problems);
    ASSERT_TRUE(problems.empty());
    WriteSettings(Example(), document);
    const std::string written = document.Serialize();

    // Parsed again from the bytes, so the checks below see what a later start would load and not
    // what the first document still held in memory.
    const IniDocument reread = IniDocument::Parse(written, problems);
    EXPECT_EQ(ReadSettings(reread, problems), Example());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(reread.Get("sensor1", "colour")->text, "red");
    EXPECT_EQ(reread.Get("alarms", "volume")->text, "3");
    // Example() has no lower limit for this sensor, so low=-5.5 becomes an empty low= in its old
    // place. The keys that are new to the section come after colour.
    EXPECT_NE(written.find("; ustawienia Oli\n[sensor1]\nname=Piec\nlow=\ncolour=red\n"),
              std::string::npos)
        << written;
    // The comment still stands directly above [alarms], so the new keys of sensor1 went in before
    // it and not between the two.
    EXPECT_NE(written.find("# the alarms read this\n[alarms]\nsound=0\nvolume=3\n"),
              std::string::npos)
        << written;

    // Written again unchanged, the bytes stay the same: nothing to save.
    IniDocument again = reread;
    // Setting equal values must not move, add or reformat a line. Otherwise a file would look
    // changed each time it is saved.
    WriteSettings(Example(), again);
    EXPECT_EQ(again.Serialize(), written);
}

TEST(Settings, NumbersAreWrittenAndReadTheSameUnderADecimalCommaLocale) {
    // Has to live to the end of the test, as both the writing and the reading are to run under its
    // locale.
    const chart::test::CommaLocale comma;
    // Where no such locale is installed the test would prove nothing, so it is skipped and does
    // not count as passed.
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    IniDocument document;
    WriteSettings(Example(), document);
    const std::string written = document.Serialize();
    EXPECT_NE(written.find("width=1100\n"), std::string::npos) << written;
    // Written with the locale's comma this would be 2,25, which reading refuses as no number. The
    // file must look the same whatever the language of the system.
    EXPECT_NE(written.find("hysteresis=2.25\n"), std::string::npos) << written;
    std::vector<LineProblem> problems;
    EXPECT_EQ(Read(written, problems), Example());
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace zek::settings
