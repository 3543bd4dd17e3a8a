#include "settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/comma_locale.h"

namespace zek::settings {
namespace {

Settings Read(const std::string& bytes, std::vector<LineProblem>& problems) {
    return ReadSettings(IniDocument::Parse(bytes, problems), problems);
}

Settings Example() {
    Settings settings;
    settings.names[0] = "Piec";
    settings.names[2] = "Łaźnia wodna";
    settings.names[7] = std::string(measure::kMaxSensorNameLength, 'x');
    settings.shown = {true, false, true, false, false, false, false, true};
    settings.window = {1100, 760, true, 1};
    settings.folder = "/home/ola/pomiary z; Łodzi";
    return settings;
}

TEST(Settings, AFileWithNothingGivesTheDefaults) {
    std::vector<LineProblem> problems;
    EXPECT_EQ(Read("", problems), Settings{});
    EXPECT_TRUE(problems.empty());
}

TEST(Settings, ReadsWhatTheFileSays) {
    std::vector<LineProblem> problems;
    const Settings settings = Read(
        "[sensor3]\nname=Piec\nshown=1\n"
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
}

TEST(Settings, ReadsTheBrokerAndKeepsItsLinesAndUnknownKeysOnWrite) {
    const std::string bytes =
        "[mqtt]\nurl=mqtts://lab:p@ss=1@broker.lab:8883\ncafile=/etc/lab-ca.pem\n"
        "node=Pracownia 2\nretain=tak\n";
    std::vector<LineProblem> problems;
    IniDocument document = IniDocument::Parse(bytes, problems);
    const Settings settings = ReadSettings(document, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settings.mqtt.url, "mqtts://lab:p@ss=1@broker.lab:8883");
    EXPECT_EQ(settings.mqtt.caFile, "/etc/lab-ca.pem");
    EXPECT_EQ(settings.mqtt.node, "Pracownia 2");
    // The window saves its own settings: the broker's lines, and a key nobody reads, stay.
    WriteSettings(settings, document);
    const std::string written = document.Serialize();
    EXPECT_NE(written.find("[mqtt]\nurl=mqtts://lab:p@ss=1@broker.lab:8883\n"
                           "cafile=/etc/lab-ca.pem\nnode=Pracownia 2\nretain=tak\n"),
              std::string::npos)
        << written;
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
    EXPECT_EQ(problems, expected);
    Settings defaults;
    defaults.names[1] = "Wanna";
    EXPECT_EQ(settings, defaults);
}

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
        BadValueCase{"NotUtf8", "sensor1", "name=\xB3\xF3\xBF\xEA\xE6", LineFault::kNotUtf8}),
    [](const testing::TestParamInfo<BadValueCase>& tested) { return tested.param.name; });

TEST(Settings, ANameOfTheLongestLengthInPolishLettersIsRead) {
    std::string name;
    for (std::size_t i = 0; i < measure::kMaxSensorNameLength; ++i) name += "ż";
    std::vector<LineProblem> problems;
    EXPECT_EQ(Read("[sensor1]\nname=" + name + "\n", problems).names[0], name);
    EXPECT_TRUE(problems.empty());
}

TEST(Settings, RoundTripKeepsEveryValueUnknownKeyAndComment) {
    const std::string handWritten =
        "; ustawienia Oli\n"
        "[sensor1]\n"
        "name=stara nazwa\n"
        "low=-5.5\n"
        "# the alarms read this later\n"
        "[alarms]\n"
        "sound=1\n"
        "[window]\n"
        "width=800\n";
    std::vector<LineProblem> problems;
    IniDocument document = IniDocument::Parse(handWritten, problems);
    ASSERT_TRUE(problems.empty());
    WriteSettings(Example(), document);
    const std::string written = document.Serialize();

    const IniDocument reread = IniDocument::Parse(written, problems);
    EXPECT_EQ(ReadSettings(reread, problems), Example());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(reread.Get("sensor1", "low")->text, "-5.5");
    EXPECT_EQ(reread.Get("alarms", "sound")->text, "1");
    EXPECT_NE(written.find("; ustawienia Oli\n[sensor1]\n"), std::string::npos);
    EXPECT_NE(written.find("# the alarms read this later\n[alarms]\n"), std::string::npos);

    // Written again unchanged, the bytes stay the same: nothing to save.
    IniDocument again = reread;
    WriteSettings(Example(), again);
    EXPECT_EQ(again.Serialize(), written);
}

TEST(Settings, NumbersAreWrittenAndReadTheSameUnderADecimalCommaLocale) {
    const chart::test::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma installed";
    IniDocument document;
    WriteSettings(Example(), document);
    const std::string written = document.Serialize();
    EXPECT_NE(written.find("width=1100\n"), std::string::npos) << written;
    std::vector<LineProblem> problems;
    EXPECT_EQ(Read(written, problems), Example());
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace zek::settings
