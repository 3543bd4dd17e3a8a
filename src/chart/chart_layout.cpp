#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "chart/chart_palette.h"
#include "chart/chart_range.h"
#include "chart/chart_view.h"
#include "chart/degree_text.h"
#include "chart/line_breaks.h"
#include "chart/series_points.h"

namespace zek::chart {
namespace {

constexpr int kMaxTargetSide = 32767;

constexpr PixelPoint kAxisTop = {50, 30};
constexpr int kOriginX = 50;
constexpr int kBottomMargin = 40;  // between the X axis and the target's bottom
constexpr int kRightMargin = 40;   // between the X axis' end and the target's right edge
// The grid keeps this far from the ends of both axes.
constexpr int kGridClearance = 15;

constexpr const char* kTemperatureCaption = "'C";
constexpr PixelPoint kTemperatureCaptionOffset = {-10, -20};  // from the Y axis' top
// Shown in the middle of the plot while every sensor line is off.
constexpr const char* kChooseSensorsHint = "Wybierz czujniki przyciskami poniżej";
constexpr int kRowCaptionLeftOfAxisEnd = 50;
constexpr int kTextsBelowXAxis = 10;  // the row numbers and the row caption
constexpr int kYNumbersLeftOfAxis = 35;
constexpr int kYNumbersAboveGridLine = 5;
// A Y number is printed into this many bytes with its NUL, so long numbers are cut.
constexpr std::size_t kYNumberBytes = 10;

ChartScale LayOutAxes(int width, int height) {
    ChartScale scale;
    scale.chartAxisTop = kAxisTop;
    scale.chartOriginX = kOriginX;
    scale.chartOriginY = height - kBottomMargin;
    scale.chartAxisRight = width - kRightMargin;
    scale.chartAxisY = height - kBottomMargin;
    return scale;
}

void AddHorizontalGrid(ChartPicture& picture) {
    ChartScale& scale = picture.scale;
    for (int y = scale.chartOriginY - kGridSpacing; y > scale.chartAxisTop.y + kGridClearance;
         y -= kGridSpacing) {
        picture.gridLines.push_back({{scale.chartOriginX, y}, {scale.chartAxisRight, y}});
        ++scale.chartYDivs;
    }
}

// The top of the vertical grid lines: the highest horizontal one.
int GridTop(const ChartScale& scale) { return scale.chartOriginY - kGridSpacing * scale.chartYDivs; }

void AddRowGrid(ChartPicture& picture) {
    ChartScale& scale = picture.scale;
    const int gridTop = GridTop(scale);
    for (int x = scale.chartAxisTop.x + kGridSpacing; x < scale.chartAxisRight - kGridClearance;
         x += kGridSpacing) {
        picture.gridLines.push_back({{x, scale.chartOriginY}, {x, gridTop}});
        ++scale.chartXDivs;
    }
}

int XCaptionLeft(const ChartScale& scale) {
    return scale.chartAxisRight - kRowCaptionLeftOfAxisEnd;
}

void AddCaptions(ChartPicture& picture, ChartAxis axis) {
    const ChartScale& scale = picture.scale;
    picture.texts.push_back({{scale.chartAxisTop.x + kTemperatureCaptionOffset.x,
                              scale.chartAxisTop.y + kTemperatureCaptionOffset.y},
                             kTemperatureCaption});
    picture.texts.push_back(
        {{XCaptionLeft(scale), scale.chartAxisY + kTextsBelowXAxis}, std::string(AxisCaption(axis))});
}

// The number of the row `rowInView` rows into the shown ones, as the table numbers its rows
// (from 1), at the row's own pixel column.
void AddRowNumber(ChartPicture& picture, std::size_t firstRow, std::size_t rowInView) {
    const ChartScale& scale = picture.scale;
    picture.texts.push_back({{scale.chartOriginX + RowOffsetPixels(scale, rowInView),
                              scale.chartAxisY + kTextsBelowXAxis},
                             std::to_string(firstRow + rowInView + 1)});
}

// Row numbers of the whole table: a table shorter than the grid is tall gets one row per grid
// column and the even columns numbered; a longer one is spread over the columns and the odd
// columns numbered. A column right of the last row names no row and gets no number.
void AddGridColumnNumbers(ChartPicture& picture, RowSpan shown) {
    const ChartScale& scale = picture.scale;
    const bool oneRowPerColumn = scale.range.chartPoints < scale.chartYDivs;
    for (int column = oneRowPerColumn ? 2 : 1; column < scale.chartXDivs - 1; column += 2) {
        const std::size_t rowInView =
            static_cast<std::size_t>(column) * static_cast<std::size_t>(scale.chartXStep);
        if (rowInView >= shown.Size()) break;
        AddRowNumber(picture, shown.first, rowInView);
    }
}

// Row numbers of a stretch: the rows whose number is a multiple of the fewest rows that span
// two grid columns, so the numbers stand as far apart as the whole table's and move with their
// rows when the stretch is panned. They keep to the grid columns the whole table numbers.
void AddStretchNumbers(ChartPicture& picture, RowSpan shown) {
    const ChartScale& scale = picture.scale;
    const double rowsApart = std::ceil(2.0 * kGridSpacing * scale.xRows / scale.xPixels);
    const auto every = static_cast<std::size_t>(std::max(rowsApart, 1.0));
    const int leftmost = scale.chartOriginX + kGridSpacing;
    const int rightmost = scale.chartOriginX + kGridSpacing * (scale.chartXDivs - 2);
    // Row numbers count from 1: row r carries the number r + 1.
    for (std::size_t number = (shown.first / every + 1) * every; number <= shown.last;
         number += every) {
        const std::size_t rowInView = number - 1 - shown.first;
        const int x = scale.chartOriginX + RowOffsetPixels(scale, rowInView);
        if (x > rightmost) break;
        if (x >= leftmost) AddRowNumber(picture, shown.first, rowInView);
    }
}

// Sets the row axis (SetRowAxis) for the rows `shown` and writes their numbers under the axis.
void AddXScale(ChartPicture& picture, RowSpan shown, std::size_t tableRows) {
    ChartScale& scale = picture.scale;
    const bool wholeTable = shown.first == 0 && shown.last >= tableRows;
    SetRowAxis(scale, wholeTable ? scale.range.chartPoints : static_cast<long long>(shown.Size()),
               wholeTable);
    if (scale.xRows <= 0.0) {
        return;  // no grid column to spread the rows over
    }
    if (scale.chartXStep > 0) {
        AddGridColumnNumbers(picture, shown);
    } else {
        AddStretchNumbers(picture, shown);
    }
}

// The grid line and label of each tick of the time axis over `mapping`; the labels end before
// the axis caption.
void AddTimeScale(ChartPicture& picture, const TimeAxisLayout& time, const TimeMapping& mapping) {
    const ChartScale& scale = picture.scale;
    const TimeTicks ticks =
        TimeAxisTicks(mapping, time.axis, AxisZero(time.axis, *time.timeline), time.textWidth,
                      XCaptionLeft(scale) - kTickLabelGap);
    const int gridTop = GridTop(scale);
    for (const TimeTick& tick : ticks.ticks) {
        picture.gridLines.push_back({{tick.x, scale.chartOriginY}, {tick.x, gridTop}});
        picture.texts.push_back({{tick.labelLeft, scale.chartAxisY + kTextsBelowXAxis}, tick.label});
    }
}

std::string FormatTemperature(float degrees) {
    return FormatDegrees(static_cast<double>(degrees)).substr(0, kYNumberBytes - 1);
}

// Sets the Y step and writes the temperature of every other horizontal grid
// line, from the lowest, which is chartMin, upwards.
void AddYScale(ChartPicture& picture) {
    ChartScale& scale = picture.scale;
    const float span = scale.range.chartMax - scale.range.chartMin;
    if (scale.chartYDivs >= 2) {
        scale.chartYStep = std::ceil(span / static_cast<float>(scale.chartYDivs - 1));
    }
    for (int gridRow = 0; gridRow < scale.chartYDivs; gridRow += 2) {
        // One number says it all when every value is the same whole degree.
        if (gridRow > 0 && span == 0.0F) {
            break;
        }
        const float degrees = scale.range.chartMin + static_cast<float>(gridRow) * scale.chartYStep;
        picture.texts.push_back(
            {{scale.chartOriginX - kYNumbersLeftOfAxis,
              scale.chartOriginY - kGridSpacing - kYNumbersAboveGridLine - kGridSpacing * gridRow},
             FormatTemperature(degrees)});
    }
}

bool AnySensorOn(std::uint32_t channelMask) {
    for (const std::uint32_t bit : channelBits) {
        if ((channelMask & bit) != 0) return true;
    }
    return false;
}

// Tells a user who has not chosen a line yet where to choose one, in the axes' colour on the
// plot's fill.
void AddChooseSensorsHint(ChartPicture& picture) {
    const ChartScale& scale = picture.scale;
    const PixelPoint centre = {(scale.chartOriginX + scale.chartAxisRight) / 2,
                               (scale.chartAxisTop.y + scale.chartAxisY) / 2};
    picture.texts.push_back({centre, kChooseSensorsHint, kFrameColour, true, true});
}

// The sensors of `channelMask` as sets of SensorBit.
std::uint32_t SensorsOf(std::uint32_t channelMask) {
    std::uint32_t sensors = 0;
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor) {
        if ((channelMask & channelBits[sensor]) != 0) {
            sensors |= SensorBit(static_cast<int>(sensor));
        }
    }
    return sensors;
}

void AddSeries(ChartPicture& picture, const std::vector<RowReadings>& rows, RowSpan shown,
               std::uint32_t channelMask) {
    SeriesPointLists lines =
        ReducedSeriesLines(picture.scale, rows, SensorsOf(channelMask), shown);
    for (const int sensor : channelOrder) {
        const auto index = static_cast<std::size_t>(sensor);
        std::vector<PixelPoint>& points = lines[index];
        // A single reading shows as a point.
        if (!points.empty()) {
            picture.series.push_back({sensor, seriesColours[index], std::move(points)});
        }
    }
}

// The timed rows in view and the one beyond each end, through which the lines leave the plot.
TimedSpan DrawnTimedRows(const RowTimeline& timeline, TimeSpan view) {
    const TimedSpan within = timeline.Within(view.start, view.end);
    return {within.first > 0 ? within.first - 1 : 0,
            std::min(within.last + 1, timeline.Rows().size())};
}

void AddTimeSeries(ChartPicture& picture, const std::vector<RowReadings>& rows,
                   std::uint32_t channelMask, const TimeAxisLayout& time,
                   const TimeMapping& mapping) {
    const std::vector<TimedRow>& timed = time.timeline->Rows();
    const TimedSpan drawn = DrawnTimedRows(*time.timeline, time.view);
    SeriesPieceLists lines =
        ReducedTimeSeriesLines(picture.scale, rows, SensorsOf(channelMask), timed, drawn,
                               LineBreaks(timed, drawn), mapping);
    for (const int sensor : channelOrder) {
        const auto index = static_cast<std::size_t>(sensor);
        for (std::vector<PixelPoint>& piece : lines[index]) {
            picture.series.push_back({sensor, seriesColours[index], std::move(piece)});
        }
    }
}

// The frame, both axes, the horizontal grid and the captions of a target of `size`.
ChartPicture StartPicture(ChartSize size, ChartAxis axis) {
    const int width = std::clamp(size.width, 0, kMaxTargetSide);
    const int height = std::clamp(size.height, 0, kMaxTargetSide);
    ChartPicture picture;
    picture.scale = LayOutAxes(width, height);
    const ChartScale& scale = picture.scale;
    picture.frame = {0, 0, width, height};
    picture.xAxis = {{scale.chartOriginX, scale.chartAxisY},
                     {scale.chartAxisRight, scale.chartAxisY}};
    picture.yAxis = {{scale.chartOriginX, scale.chartOriginY}, scale.chartAxisTop};
    AddHorizontalGrid(picture);
    AddCaptions(picture, axis);
    return picture;
}

// Once the X axis is laid out (`placesRows`: it has a place for the rows): the Y scale, the
// hint and the lines addLines() adds; nothing of them without a temperature in `range`.
template <typename AddLines>
void FinishPicture(ChartPicture& picture, const ChartRange& range, float previousYStep,
                   bool placesRows, std::uint32_t channelMask, AddLines&& addLines) {
    const ChartScale& scale = picture.scale;
    if (!range.HasTemperature()) {
        picture.scale.chartYStep = previousYStep;
        return;
    }
    AddYScale(picture);
    picture.scale.plottable = placesRows && scale.chartYDivs >= 2 && std::isfinite(scale.chartYStep);
    if (!AnySensorOn(channelMask)) AddChooseSensorsHint(picture);
    addLines();
    picture.drawn = picture.frame.width > 0 && picture.frame.height > 0;
}

}  // namespace

RowSpan TimeViewRows(const RowTimeline& timeline, TimeSpan view) {
    const TimedSpan within = timeline.Within(view.start, view.end);
    if (within.Size() == 0) return {};
    return {timeline.Rows()[within.first].row, timeline.Rows()[within.last - 1].row + 1};
}

ChartPicture LayoutChart(ChartSize size, const std::vector<RowReadings>& rows,
                         std::uint32_t channelMask) {
    return LayoutChart(size, rows, ComputeRange(rows), channelMask);
}

ChartPicture LayoutChart(ChartSize size, const std::vector<RowReadings>& rows,
                         const ChartRange& range, std::uint32_t channelMask,
                         float previousYStep, RowSpan shown) {
    ChartPicture picture = StartPicture(size, ChartAxis::kNumber);
    AddRowGrid(picture);
    picture.scale.range = range;
    AddXScale(picture, WithinRows(shown, rows.size()), rows.size());
    FinishPicture(picture, range, previousYStep, picture.scale.xRows > 0.0, channelMask,
                  [&] { AddSeries(picture, rows, shown, channelMask); });
    return picture;
}

ChartPicture LayoutTimeChart(ChartSize size, const std::vector<RowReadings>& rows,
                             const ChartRange& range, std::uint32_t channelMask,
                             float previousYStep, const TimeAxisLayout& time) {
    ChartPicture picture = StartPicture(size, time.axis);
    picture.scale.range = range;
    const TimeMapping mapping{time.view, picture.scale.chartOriginX, picture.scale.chartAxisRight};
    const bool placesMoments = mapping.right > mapping.left && time.view.Length() > 0.0;
    if (placesMoments && time.timeline != nullptr) AddTimeScale(picture, time, mapping);
    FinishPicture(picture, range, previousYStep, placesMoments && time.timeline != nullptr,
                  channelMask, [&] { AddTimeSeries(picture, rows, channelMask, time, mapping); });
    return picture;
}

}  // namespace zek::chart
