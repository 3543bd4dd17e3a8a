#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_palette.h"
#include "chart/chart_scale.h"
#include "chart/row_readings.h"
#include "chart/row_span.h"
#include "measure/sensor_names.h"

namespace zek::chart {

// One sensor's values over the rows in view. A row whose cell holds no number, or holds a
// NaN, is left out.
struct SensorStatistics {
    std::size_t count = 0;
    double lowest = 0.0;
    double highest = 0.0;
    double sum = 0.0;
};
using ViewStatistics = std::array<SensorStatistics, kSensorCount>;

// Each sensor's statistics over the rows `shown` (the value of a row as RowReadings::ValueOf
// gives it), in one pass.
ViewStatistics ComputeStatistics(const std::vector<RowReadings>& rows, RowSpan shown);

// One line of the readout box, in its colour; the text is UTF-8.
struct ReadoutLine {
    std::string text;
    RgbColour colour = kTextColour;
};

// The readout of one row: first its number and time cells as the table holds them
// («N:01234  Time:00:20:34»), then for each sensor whose bit is set in `channelMask`, in
// channelOrder and its line's colour, its value at the row and the statistics of the view
// («T1 21.6   min 18.2  śr. 21.0  max 24.9», a named sensor «T1 Piec 21.6 …»). Values have
// one decimal and a "." whatever the locale; a row without the sensor's number shows "—" for
// it, and a view without any number of the sensor shows «T1 —» alone. Cell bytes are taken as
// Latin-1, as the table shows them.
std::vector<ReadoutLine> ReadoutLines(std::string_view numberCell, std::string_view timeCell,
                                      const RowReadings& row, const ViewStatistics& statistics,
                                      std::uint32_t channelMask,
                                      const measure::SensorNames& names = {});

// The readout box stands in a top corner of the plot, the one away from the pointer.
enum class ReadoutCorner { kTopLeft, kTopRight };
ReadoutCorner CornerAwayFrom(const ChartScale& scale, int pointerX);

}  // namespace zek::chart
