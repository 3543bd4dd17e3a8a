/*
 * Reads a clock text into seconds by eating a string_view from the front. TakeNumber and
 * TakeSeparator remove what they match and leave the view alone on failure, so the order of calls
 * in ReadTimeText is the grammar, and the first step that fails ends the reading with nothing.
 */
#include "chart/time_of_day.h"

#include <cstddef>

namespace zek::chart {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr char kTimeSeparator = ':';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number of one or two digits at the front of `text`, taken off it; nothing when there is
// none, or when `exactlyTwo` and there is one.
std::optional<int> TakeNumber(std::string_view& text, bool exactlyTwo) {
    std::size_t length = 0;
    int number = 0;
    while (length < text.size() && length < 2 && IsDigit(text[length])) {
        number = number * 10 + (text[length] - '0');
        ++length;
    }
    // A third digit refuses the whole number, so "123:00:00" is not read as 12 hours.
    if (length == 0 || (exactlyTwo && length != 2) ||
        (length < text.size() && IsDigit(text[length]))) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    return number;
}

bool TakeSeparator(std::string_view& text) {
    if (text.empty() || text.front() != kTimeSeparator) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<std::int32_t> ReadTimeText(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kWhiteSpace);
    // A text of white space alone becomes empty here, and the hours then fail.
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
    const std::optional<int> hours = TakeNumber(text, false);
    if (!hours || !TakeSeparator(text)) {
        return std::nullopt;
    }
    const std::optional<int> minutes = TakeNumber(text, true);
    if (!minutes || *minutes >= kMinutesPerHour || !TakeSeparator(text)) {
        return std::nullopt;
    }
    const std::optional<int> seconds = TakeNumber(text, true);
    // "12:30:45 x" passes, "12:30:45x" does not.
    if (!seconds || *seconds >= kSecondsPerMinute ||
        (!text.empty() && kWhiteSpace.find(text.front()) == std::string_view::npos)) {
        return std::nullopt;
    }
    // "1:02:03" gives 3600 + 120 + 3 = 3723; the largest result, 99:59:59, is 359999 and fits
    // easily.
    return static_cast<std::int32_t>(*hours * kSecondsPerHour + *minutes * kSecondsPerMinute +
                                     *seconds);
}

}  // namespace zek::chart
