/*
 * Copies settings between an IniDocument and the Settings struct, in both directions. ReadSettings
 * starts from the defaults and lets a Reader overwrite a field only when the document has an
 * acceptable value for it; rejected values become entries in the problem list. WriteSettings goes
 * the other way through IniDocument::Set and changes only the document in memory. Both directions
 * share the section and limit-key constants. Alarm limits take a path of their own, because a
 * sensor's four values are judged together before being accepted.
 */
#include "settings/settings.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "alarm/decimal_text.h"
#include "settings/utf8_text.h"

namespace zek::settings {
namespace {

constexpr std::string_view kWindowSection = "window";
constexpr std::string_view kFilesSection = "files";
constexpr std::string_view kAlarmsSection = "alarms";

// The limit keys, in the order FieldOf names their fields.
constexpr std::string_view kLowKey = "low";
constexpr std::string_view kHighKey = "high";
constexpr std::string_view kHysteresisKey = "hysteresis";
constexpr std::string_view kDelayKey = "delay";

// Maps a limits field back to the key it was read from, so that Reader::Limits can find the line
// to report.
std::string_view LimitsKey(alarm::LimitsField field) {
    switch (field) {
        case alarm::LimitsField::Low:
            return kLowKey;
        case alarm::LimitsField::High:
            return kHighKey;
        case alarm::LimitsField::Hysteresis:
            return kHysteresisKey;
        case alarm::LimitsField::Delay:
            return kDelayKey;
    }
    // Reached only if `field` holds none of the four enumerators; without it the function could
    // end without returning a value.
    return kLowKey;
}

// Sections count from 1 while the arrays count from 0: index 0 gives "sensor1".
std::string SensorSection(std::size_t sensor) { return "sensor" + std::to_string(sensor + 1); }

// An integer in [lowest, highest], digits only; from_chars reads no locale.
std::optional<int> ReadInteger(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` rejects trailing text: for "12px" from_chars succeeds with 12 but stops at
    // the 'p'. Empty text and numbers too big for an int come back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// Reads single values for ReadSettings. Each method leaves its target untouched when the key is
// missing, so the defaults set beforehand survive. It holds references only, so the document and
// the problem list must outlive it.
class Reader {
public:
    Reader(const IniDocument& document, std::vector<LineProblem>& problems)
        : document_(document), problems_(problems) {}

    void Integer(std::string_view section, std::string_view key, int lowest, int highest,
                 int& target) {
        const auto value = document_.Get(section, key);
        if (!value) return;
        if (const auto number = ReadInteger(value->text, lowest, highest)) {
            target = *number;
        } else {
            problems_.push_back({value->line, LineFault::kNotANumber});
        }
    }

    // Goes through Integer with the present flag as the starting number, so a missing or rejected
    // value gives the same flag back. With the flag true and "2" in the file, Integer reports the
    // line, `number` stays 1 and the flag stays true.
    void Flag(std::string_view section, std::string_view key, bool& target) {
        int number = target ? 1 : 0;
        Integer(section, key, 0, 1, number);
        target = number == 1;
    }

    void Name(std::string_view section, std::string& target) {
        const auto value = document_.Get(section, "name");
        if (!value) return;
        // The limit counts characters, not bytes, so accented letters use up no more of it than
        // plain ones. A longer name is dropped whole rather than cut.
        if (Utf8Length(value->text) > measure::kMaxSensorNameLength) {
            problems_.push_back({value->line, LineFault::kNameTooLong});
        } else {
            target = std::string(value->text);
        }
    }

    void Text(std::string_view section, std::string_view key, std::string& target) {
        if (const auto value = document_.Get(section, key)) target = std::string(value->text);
    }

    // A sensor's limits are taken whole or not at all: a bad number, or limits that cannot go
    // together, leave the sensor unwatched and report the lines at fault.
    void Limits(std::string_view section, alarm::SensorLimits& target) {
        // Collects the values in a copy that starts at the defaults; `target` is assigned only
        // once the whole set has passed.
        alarm::SensorLimits limits;
        bool numbersOk = true;
        // `&=` does not short-circuit, so all four keys are read and each bad number gets its own
        // report. With `&&` the first bad one would hide the rest.
        numbersOk &= OptionalDecimal(section, kLowKey, limits.low);
        numbersOk &= OptionalDecimal(section, kHighKey, limits.high);
        numbersOk &= Decimal(section, kHysteresisKey, limits.hysteresis);
        numbersOk &= Decimal(section, kDelayKey, limits.delaySeconds);
        // The bad lines are already reported by now; checking an incomplete set could add
        // misleading faults about how the limits fit together.
        if (!numbersOk) return;
        const std::vector<alarm::LimitsProblem> faults = alarm::FindLimitsProblems(limits);
        if (faults.empty()) {
            target = limits;
            return;
        }
        std::vector<std::size_t> lines;
        for (const alarm::LimitsProblem fault : faults) {
            // A problem of a key left at its default (the hysteresis too wide for the range)
            // is told on the line of the range's high end, which it is measured against.
            auto value = document_.Get(section, LimitsKey(alarm::FieldOf(fault)));
            if (!value) value = document_.Get(section, kHighKey);
            if (value && std::find(lines.begin(), lines.end(), value->line) == lines.end()) {
                lines.push_back(value->line);
            }
        }
        std::sort(lines.begin(), lines.end());
        for (const std::size_t line : lines) problems_.push_back({line, LineFault::kBadLimits});
    }

private:
    // Empty is no limit.
    bool OptionalDecimal(std::string_view section, std::string_view key,
                         std::optional<double>& target) {
        const auto value = document_.Get(section, key);
        // Only low and high get this treatment of empty text, since only they can be absent; an
        // empty hysteresis or delay goes to ReadDecimal like any other text.
        if (!value || value->text.empty()) return true;
        return Decimal(*value, target);
    }

    // For a key that always has a value. A missing key counts as success and keeps the default
    // already in `target`.
    bool Decimal(std::string_view section, std::string_view key, double& target) {
        const auto value = document_.Get(section, key);
        if (!value) return true;
        // Parsed into a temporary, because the overload below clears its target on failure and a
        // plain double could not show that.
        std::optional<double> number;
        if (!Decimal(*value, number)) return false;
        target = *number;
        return true;
    }

    // The one place where a decimal is parsed and a bad one reported; both key-based methods end
    // here. On failure `target` is left empty.
    bool Decimal(const IniValue& value, std::optional<double>& target) {
        target = alarm::ReadDecimal(value.text);
        if (!target) problems_.push_back({value.line, LineFault::kNotANumber});
        return target.has_value();
    }

    const IniDocument& document_;
    std::vector<LineProblem>& problems_;
};

std::string_view FlagText(bool on) { return on ? "1" : "0"; }

// A limit key is written when it differs from its default, or to change a value the file
// already has.
void SetLimit(IniDocument& document, std::string_view section, std::string_view key,
              std::optional<double> value, bool isDefault) {
    // `isDefault` comes from the caller because the default differs by key: no value for low and
    // high, a fixed number for hysteresis and delay.
    if (isDefault && !document.Get(section, key)) return;
    // A limit the user removed is written as empty text, which OptionalDecimal reads back as no
    // limit: "low=5" becomes "low=". The '.' is passed explicitly to keep the file independent of
    // the locale.
    document.Set(section, key, value ? alarm::DecimalText(*value, '.') : std::string());
}

void WriteLimits(const alarm::SensorLimits& limits, std::string_view section,
                 IniDocument& document) {
    SetLimit(document, section, kLowKey, limits.low, !limits.low);
    SetLimit(document, section, kHighKey, limits.high, !limits.high);
    SetLimit(document, section, kHysteresisKey, limits.hysteresis,
             limits.hysteresis == alarm::kDefaultHysteresis);
    SetLimit(document, section, kDelayKey, limits.delaySeconds,
             limits.delaySeconds == alarm::kDefaultDelaySeconds);
}

}  // namespace

// Problems are appended in the order the settings are read, not in line order, after whatever the
// list already holds. One bad value does not stop the reading of the others.
Settings ReadSettings(const IniDocument& document, std::vector<LineProblem>& problems) {
    Settings settings;
    Reader read(document, problems);
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        // Kept in a local because the reader's methods take views of it.
        const std::string section = SensorSection(sensor);
        read.Name(section, settings.names[sensor]);
        read.Flag(section, "shown", settings.shown[sensor]);
        read.Limits(section, settings.limits[sensor]);
    }
    // Zero is out of range here although it is the struct's default: it stands for a window never
    // sized, and WriteSettings never puts it in the file. A "width=0" is therefore reported and
    // the default kept.
    read.Integer(kWindowSection, "width", 1, kMaxWindowSide, settings.window.width);
    read.Integer(kWindowSection, "height", 1, kMaxWindowSide, settings.window.height);
    read.Flag(kWindowSection, "maximized", settings.window.maximized);
    read.Integer(kWindowSection, "page", 0, kLastPage, settings.window.page);
    read.Text(kFilesSection, "folder", settings.folder);
    read.Flag(kAlarmsSection, "sound", settings.alarmSound);
    return settings;
}

void WriteSettings(const Settings& settings, IniDocument& document) {
    for (std::size_t sensor = 0; sensor < measure::kSensorCount; ++sensor) {
        const std::string section = SensorSection(sensor);
        document.Set(section, "name", settings.names[sensor]);
        document.Set(section, "shown", FlagText(settings.shown[sensor]));
        WriteLimits(settings.limits[sensor], section, document);
    }
    // A window never sized keeps the program's own default: no size is written for it.
    if (settings.window.width > 0 && settings.window.height > 0) {
        document.Set(kWindowSection, "width", std::to_string(settings.window.width));
        document.Set(kWindowSection, "height", std::to_string(settings.window.height));
    }
    document.Set(kWindowSection, "maximized", FlagText(settings.window.maximized));
    document.Set(kWindowSection, "page", std::to_string(settings.window.page));
    document.Set(kFilesSection, "folder", settings.folder);
    document.Set(kAlarmsSection, "sound", FlagText(settings.alarmSound));
}

}  // namespace zek::settings
