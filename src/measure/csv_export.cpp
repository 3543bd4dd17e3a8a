#include "measure/csv_export.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "measure/exact_decimal.h"
#include "measure/record_labels.h"
#include "measure/record_parser.h"

namespace zek::measure {
namespace {

constexpr std::size_t kFirstTemperatureColumn = 2;
constexpr std::size_t kNumberColumn = 0;
constexpr std::size_t kTimeColumn = 1;

constexpr char kDecimalPoint = '.';
// The units a thermometer writes after a temperature.
constexpr std::string_view kUnits[] = {"'C", "\xB0"
                                             "C"};
constexpr int kMinutesPerHour = 60;
// What a spreadsheet takes for the start of a formula, in a text field too.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kQuote = '"';
constexpr char kTextMark = '\'';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C white space, " \t\n\v\f\r", by a test per byte: the alarms read every watched cell
// of every record this way, and a search in a set of characters costs a call per byte.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipWhiteSpace(std::string_view& text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
}

std::string_view Trimmed(std::string_view text) {
    SkipWhiteSpace(text);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The leading run of digits, taken off `text`.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && IsDigit(text[length])) ++length;
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

// Whether a spreadsheet keeps every digit of the number written in `digits`
// (other characters in it are passed over).
bool KeptExactly(std::string_view digits) {
    std::size_t significant = 0;
    for (const char c : digits) {
        if ((c != '0' || significant > 0) && IsDigit(c)) ++significant;
    }
    return significant <= kSpreadsheetDigits;
}

// The value text after its label, white space around it gone; nothing when
// the cell is too long or does not begin with the label.
std::optional<std::string_view> ValueAfterLabel(std::size_t column, std::string_view cell) {
    cell = Trimmed(cell);
    const std::string_view label = recordLabels[column];
    if (cell.size() > kMaxFieldBytes || cell.substr(0, label.size()) != label) {
        return std::nullopt;
    }
    return Trimmed(cell.substr(label.size()));
}

// Each Append... below adds the field of a value that reads as its column
// expects and returns true, or leaves `out` alone and returns false.

bool AppendRecordNumber(std::string& out, std::string_view value) {
    const std::string_view digits = TakeDigits(value);
    if (digits.empty() || !value.empty() || !KeptExactly(digits)) return false;
    // Leading zeros go: the spreadsheet would drop them anyway.
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    out += firstSignificant == std::string_view::npos ? "0" : digits.substr(firstSignificant);
    return true;
}

// Two digits at `at` in `text` that make a number below `limit`.
bool HasTwoDigitsBelow(std::string_view text, std::size_t at, int limit) {
    return IsDigit(text[at]) && IsDigit(text[at + 1]) &&
           (text[at] - '0') * 10 + (text[at + 1] - '0') < limit;
}

bool AppendTime(std::string& out, std::string_view value) {
    constexpr std::string_view kShape = "hh:mm:ss";
    constexpr int kAnyTwoDigits = 100;
    const bool isTime = value.size() == kShape.size() && value[2] == ':' && value[5] == ':' &&
                        HasTwoDigitsBelow(value, 0, kAnyTwoDigits) &&
                        HasTwoDigitsBelow(value, 3, kMinutesPerHour) &&
                        HasTwoDigitsBelow(value, 6, kMinutesPerHour);
    if (isTime) out += value;
    return isTime;
}

// Takes a unit, and white space before it, off the end of `value`.
void DropUnit(std::string_view& value) {
    for (const std::string_view unit : kUnits) {
        if (value.size() >= unit.size() && value.substr(value.size() - unit.size()) == unit) {
            value = Trimmed(value.substr(0, value.size() - unit.size()));
            return;
        }
    }
}

bool IsNoReading(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c == '-'; });
}

// Fills `cell`, which is Other until proven otherwise, in place: the alarms read every watched
// cell of every record, and copying a returned result out cost more than reading it.
void ReadTemperatureValue(std::string_view value, TemperatureCell& cell) {
    DropUnit(value);
    if (IsNoReading(value)) {
        cell.kind = TemperatureCell::Kind::NoReading;
        return;
    }
    cell.negative = value.front() == '-';
    if (cell.negative || value.front() == '+') {
        value.remove_prefix(1);
        SkipWhiteSpace(value);
    }
    cell.whole = TakeDigits(value);
    if (!value.empty() && value.front() == kDecimalPoint) {
        value.remove_prefix(1);
        cell.fraction = TakeDigits(value);
        if (cell.fraction.empty()) return;
    }
    if (!cell.whole.empty() && value.empty() && KeptExactly(cell.Digits())) {
        cell.kind = TemperatureCell::Kind::Number;
    }
}

bool AppendTemperature(std::string& out, std::string_view value) {
    TemperatureCell temperature;
    ReadTemperatureValue(value, temperature);
    if (temperature.kind != TemperatureCell::Kind::Number) {
        return temperature.kind == TemperatureCell::Kind::NoReading;  // an empty field
    }
    if (temperature.negative) out += '-';
    out += temperature.whole;
    if (!temperature.fraction.empty()) {
        out += kCsvDecimalComma;
        out += temperature.fraction;
    }
    return true;
}

bool AppendReadField(std::string& out, std::size_t column, std::string_view cell) {
    const std::optional<std::string_view> value = ValueAfterLabel(column, cell);
    if (!value) return false;
    switch (column) {
        case kNumberColumn:
            return AppendRecordNumber(out, *value);
        case kTimeColumn:
            return AppendTime(out, *value);
        default:
            return AppendTemperature(out, *value);
    }
}

void AppendField(std::string& out, std::size_t column, std::string_view cell) {
    if (!cell.empty() && !AppendReadField(out, column, cell)) {
        AppendCsvText(out, cell, CsvTextBytes::DeviceCodePage);
    }
}

}  // namespace

std::string_view TemperatureCell::Digits() const {
    // The digits stand together in the cell, the point between them.
    if (fraction.empty()) return whole;
    return std::string_view(
        whole.data(), static_cast<std::size_t>(fraction.data() + fraction.size() - whole.data()));
}

std::optional<double> TemperatureCell::Value() const {
    if (kind != Kind::Number || fraction.size() > kMaxExactFractionDigits) return std::nullopt;
    std::uint64_t mantissa = 0;
    for (const char c : whole) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    for (const char c : fraction) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    return ExactDecimal(mantissa, fraction.size(), negative);
}

TemperatureCell ReadTemperatureCell(std::size_t column, std::string_view cell) {
    TemperatureCell temperature;
    if (column >= kFirstTemperatureColumn && column < kColumns) {
        if (const std::optional<std::string_view> value = ValueAfterLabel(column, cell)) {
            ReadTemperatureValue(*value, temperature);
        }
    }
    return temperature;
}

void AppendCsvText(std::string& out, std::string_view text, CsvTextBytes bytes) {
    out += kQuote;
    if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos) {
        out += kTextMark;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && bytes == CsvTextBytes::DeviceCodePage) {
            // The character of the same number (ISO 8859-1), in UTF-8.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        } else {
            if (c == kQuote) out += kQuote;
            out += c;
        }
    }
    out += kQuote;
}

std::string CsvField(std::size_t column, std::string_view cell) {
    std::string field;
    AppendField(field, column, cell);
    return field;
}

std::string SerializeTableAsCsv(const MeasurementTable& table, const SensorNames& names) {
    std::string csv(kCsvByteOrderMark);
    // A row of thermometer cells makes some 60 bytes.
    constexpr std::size_t kTypicalRowBytes = 64;
    csv.reserve(csv.size() + (table.RowCount() + 1) * kTypicalRowBytes);
    for (std::size_t column = 0; column < kColumns; ++column) {
        if (column > 0) csv += kCsvFieldSeparator;
        // Both branches are views: a plain "" would turn the name into a temporary string.
        const std::string_view name = column >= kFirstSensorColumn
                                          ? std::string_view(names[column - kFirstSensorColumn])
                                          : std::string_view();
        if (!name.empty()) {
            // A name may hold anything a field separator or a formula is made of.
            AppendCsvText(csv, std::string(name) + std::string(kCsvTemperatureUnitTitle),
                          CsvTextBytes::Utf8);
            continue;
        }
        csv += columnTitles[column];
        if (column >= kFirstTemperatureColumn) csv += kCsvTemperatureUnitTitle;
    }
    csv += kCsvLineEnd;
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            if (column > 0) csv += kCsvFieldSeparator;
            AppendField(csv, column, table.Cell(row, column));
        }
        csv += kCsvLineEnd;
    }
    return csv;
}

std::string SerializeTableAsCsv(const MeasurementTable& table) {
    return SerializeTableAsCsv(table, SensorNames{});
}

}  // namespace zek::measure
