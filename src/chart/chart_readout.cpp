/*
 * Turns table rows into the coloured text lines of the readout and picks the corner for its box.
 * ComputeStatistics gathers lowest, highest, sum and count per sensor over a span of rows;
 * ReadoutLines takes that result with one row and formats a line per masked sensor. The average is
 * worked out only while formatting, from the sum and the count.
 */
#include "chart/chart_readout.h"

#include <cmath>

#include "chart/degree_text.h"

namespace zek::chart {
namespace {

constexpr std::string_view kNoNumber = "—";
constexpr std::string_view kCellGap = "  ";

// Each byte as the character of the same number, written in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            // Codes from 0x80 up take two bytes: the top two bits go into the first, the low six
            // into the second, so 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

// «T1» of «T1=».
std::string_view SensorName(int sensor) {
    const std::string_view label = sensorLabels[static_cast<std::size_t>(sensor)];
    return label.substr(0, label.size() - 1);
}

std::string SensorLine(int sensor, std::string_view name, const std::optional<double>& value,
                       const SensorStatistics& statistics) {
    std::string line = measure::WithName(SensorName(sensor), " ", name);
    line += ' ';
    // Leaving here also keeps the average below from dividing by zero.
    if (statistics.count == 0) {
        return line += kNoNumber;
    }
    line += value ? FormatDegrees(*value) : std::string(kNoNumber);
    line += "   min " + FormatDegrees(statistics.lowest);
    line += "  śr. " + FormatDegrees(statistics.sum / static_cast<double>(statistics.count));
    line += "  max " + FormatDegrees(statistics.highest);
    return line;
}

}  // namespace

ViewStatistics ComputeStatistics(const std::vector<RowReadings>& rows, RowSpan shown) {
    ViewStatistics statistics{};
    const RowSpan span = WithinRows(shown, rows.size());
    for (std::size_t row = span.first; row < span.last; ++row) {
        for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
            const std::optional<double> value = rows[row].ValueOf(static_cast<int>(sensor));
            // A NaN has to be skipped: it would spoil the sum for good, and as a first value it
            // would stay as both ends, because comparisons with it are false.
            if (!value || std::isnan(*value)) {
                continue;
            }
            SensorStatistics& s = statistics[sensor];
            // The count test lets the first value replace the initial 0.0, which would otherwise
            // pass for the lowest of 18.2 and 24.9.
            if (s.count == 0 || *value < s.lowest) s.lowest = *value;
            if (s.count == 0 || *value > s.highest) s.highest = *value;
            s.sum += *value;
            ++s.count;
        }
    }
    return statistics;
}

std::vector<ReadoutLine> ReadoutLines(std::string_view numberCell, std::string_view timeCell,
                                      const RowReadings& row, const ViewStatistics& statistics,
                                      std::uint32_t channelMask,
                                      const measure::SensorNames& names) {
    std::vector<ReadoutLine> lines;
    // The row's heading is added whatever the mask, so the result is never empty.
    lines.push_back({Latin1ToUtf8(numberCell) + std::string(kCellGap) + Latin1ToUtf8(timeCell),
                     kTextColour});
    for (const int sensor : channelOrder) {
        const auto index = static_cast<std::size_t>(sensor);
        if ((channelMask & channelBits[index]) == 0) {
            continue;
        }
        lines.push_back(
            {SensorLine(sensor, names[index], row.ValueOf(sensor), statistics[index]),
             seriesColours[index]});
    }
    return lines;
}

ReadoutCorner CornerAwayFrom(const ChartScale& scale, int pointerX) {
    // With the axis from 50 to 450 the middle is 250: a pointer at 249 puts the box on the right,
    // one at 250 on the left.
    const int middle = scale.chartOriginX + (scale.chartAxisRight - scale.chartOriginX) / 2;
    return pointerX < middle ? ReadoutCorner::kTopRight : ReadoutCorner::kTopLeft;
}

}  // namespace zek::chart
