/*
 * Renders one record's content as text, either as a line for the port or as a row for a file. Both
 * forms take their fields from FormatFields, which puts the number first, the time second and the
 * sensors after them, so a change to a field shows in both. They differ in how the fields are
 * joined and ended.
 */
#include "emulator/thermometer_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zek::emu {
namespace {

constexpr std::string_view kFieldSeparator = " ";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFileSeparator = ';';
constexpr std::string_view kUnit = "'C";
constexpr std::string_view kNoNumber = "-----";
// The time field keeps its hh:mm:ss form, so the hours wrap after 99.
constexpr std::int64_t kHoursShown = 100;
constexpr int kFirstSensorField = 2;

std::string FormatNumberField(std::uint64_t sequence) {
    char text[16];
    std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(RecordNumber(sequence)));
    return std::string(kRecordLabels[0]) + text;
}

std::string FormatTimeField(std::chrono::seconds sinceStart) {
    // A negative duration is shown as zero, which keeps minus signs out of the field.
    const std::int64_t total = std::max<std::int64_t>(0, sinceStart.count());
    char text[16];
    // 3725 seconds give 01:02:05, and 360000 seconds, exactly 100 hours, give 00:00:00.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(total / 3600 % kHoursShown),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    return std::string(kRecordLabels[1]) + text;
}

// Sign, a space, the magnitude with one decimal: "+ 21.7", "- 0.4". The sign follows the
// rounded value, so nothing ever reads "- 0.0".
std::string FormatValue(double celsius) {
    // Rounding comes before the sign is chosen: -0.36 becomes -0.4 and reads "- 0.4", while -0.04
    // becomes negative zero, which is not below 0.0 and reads "+ 0.0".
    const double shown =
        std::round(std::clamp(celsius, -kLargestReading, kLargestReading) * 10.0) / 10.0;
    char text[16];
    std::snprintf(text, sizeof text, "%c %.1f", shown < 0.0 ? '-' : '+', std::fabs(shown));
    return text;
}

std::string FormatSensorField(int sensor, const std::optional<double>& reading) {
    // NaN and infinity are treated like a missing reading; otherwise the clamp in FormatValue
    // would show infinity as a plausible limit value.
    const bool hasNumber = reading.has_value() && std::isfinite(*reading);
    std::string field(kRecordLabels[static_cast<std::size_t>(kFirstSensorField + sensor)]);
    field += hasNumber ? FormatValue(*reading) : std::string(kNoNumber);
    field += kUnit;
    return field;
}

}  // namespace

std::uint32_t RecordNumber(std::uint64_t sequence) {
    // No record has sequence 0; counting on from it backwards keeps the numbers cyclic.
    if (sequence == 0) return kMaxRecordNumber;
    // Numbers run from 1 to kMaxRecordNumber: that sequence keeps its own value, and the one after
    // it starts again at 1.
    return static_cast<std::uint32_t>((sequence - 1) % kMaxRecordNumber) + 1;
}

RecordFields FormatFields(const RecordContent& content) {
    RecordFields fields;
    fields[0] = FormatNumberField(content.sequence);
    fields[1] = FormatTimeField(content.sinceStart);
    for (int sensor = 0; sensor < kSensorCount; ++sensor) {
        fields[static_cast<std::size_t>(kFirstSensorField + sensor)] =
            FormatSensorField(sensor, content.readings[static_cast<std::size_t>(sensor)]);
    }
    return fields;
}

std::string FormatRecord(const RecordContent& content) {
    std::string record;
    for (const std::string& field : FormatFields(content)) {
        // The test skips the separator before the first field, which is non-empty because it holds
        // digits.
        if (!record.empty()) record += kFieldSeparator;
        record += field;
    }
    record += kLineEnd;
    return record;
}

// The separator also follows the last field, and no line end is added.
std::string FormatFileRow(const RecordContent& content) {
    std::string row;
    for (const std::string& field : FormatFields(content)) {
        row += field;
        row += kFileSeparator;
    }
    return row;
}

}  // namespace zek::emu
