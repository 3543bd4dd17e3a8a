#include "publish/line_protocol.h"

#include <gtest/gtest.h>

#include <map>

#include "chart/comma_locale.h"

namespace zek::publish {
namespace {

// One line read as InfluxDB reads it: a backslash takes the next character as it is; an
// unescaped comma, equals sign or space ends a part.
struct ParsedLine {
    std::string measurement;
    std::map<std::string, std::string> tags;
    std::string fieldKey;
    double fieldValue = 0;
    long long timestamp = 0;
};

std::optional<ParsedLine> ParseLine(const std::string& line) {
    // Splits at unescaped separators, unescaping the pieces.
    std::vector<std::string> pieces{""};
    std::vector<char> separators;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size()) return std::nullopt;
            pieces.back() += line[i];
        } else if (c == ',' || c == '=' || c == ' ') {
            separators.push_back(c);
            pieces.emplace_back();
        } else if (c == '\n' || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        } else {
            pieces.back() += c;
        }
    }
    // measurement (,key=value)* space field=value space timestamp
    ParsedLine parsed;
    std::size_t at = 0;
    parsed.measurement = pieces[0];
    while (at < separators.size() && separators[at] == ',') {
        if (at + 1 >= separators.size() || separators[at + 1] != '=') return std::nullopt;
        const std::string& key = pieces[at + 1];
        const std::string& value = pieces[at + 2];
        if (key.empty() || value.empty() || parsed.tags.count(key)) return std::nullopt;
        parsed.tags[key] = value;
        at += 2;
    }
    if (separators.size() != at + 3 || separators[at] != ' ' || separators[at + 1] != '=' ||
        separators[at + 2] != ' ') {
        return std::nullopt;
    }
    parsed.fieldKey = pieces[at + 1];
    const std::string& value = pieces[at + 2];
    const std::string& time = pieces[at + 3];
    std::size_t used = 0;
    parsed.fieldValue = std::stod(value, &used);  // read in the "C" locale
    if (used != value.size() || value.find('.') == std::string::npos) return std::nullopt;
    parsed.timestamp = std::stoll(time, &used);
    if (used != time.size()) return std::nullopt;
    return parsed;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line must end with a line feed";
    return lines;
}

TEST(LineProtocol, EveryLineParsesAndHoldsTheRecordsValues) {
    const std::vector<std::string> names = {"Piec", "", "a,b=c d\\e", "Chłodnia", "\\",
                                            "nowa\nlinia", "x", "końcowy\\"};
    const std::vector<std::optional<double>> values = {21.5, -3.25, std::nullopt, 0.0,
                                                       100.1, 7.0, std::nullopt, -40.0};
    const auto received = std::chrono::system_clock::time_point(
        std::chrono::nanoseconds(1'765'800'000'123'456'789LL));

    std::string text;
    {
        chart::test::CommaLocale comma;  // the numbers must not follow it
        text = InfluxRecord("lab_1", names, values, received);
    }
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 6u) << text;
    std::size_t line = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        SCOPED_TRACE(lines[line]);
        std::optional<ParsedLine> parsed = ParseLine(lines[line++]);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->measurement, "zek6418");
        EXPECT_EQ(parsed->tags["node"], "lab_1");
        EXPECT_EQ(parsed->tags["sensor"], std::to_string(i + 1));
        const std::string expectedName = names[i] == "nowa\nlinia" ? "nowa linia" : names[i];
        if (expectedName.empty()) {
            EXPECT_EQ(parsed->tags.count("name"), 0u);
        } else {
            EXPECT_EQ(parsed->tags["name"], expectedName);
        }
        EXPECT_EQ(parsed->fieldKey, "temperature");
        EXPECT_EQ(parsed->fieldValue, *values[i]);
        EXPECT_EQ(parsed->timestamp, 1'765'800'000'123'456'789LL);
    }
}

TEST(LineProtocol, ARecordWithoutNumbersGivesNoLine) {
    EXPECT_EQ(InfluxRecord("n", {}, {std::nullopt, std::nullopt}, {}), "");
    EXPECT_EQ(InfluxRecord("n", {}, {}, {}), "");
}

}  // namespace
}  // namespace zek::publish
