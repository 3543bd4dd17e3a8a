// A cell of any bytes becomes a field of the spreadsheet file. Whatever the bytes, the field is
// empty, a number or time of the column's shape, or quoted text that gives back the cell; no
// field is a formula, and every field is UTF-8. The temperature the alarms read from the cell is
// exactly the number of its field.
//
// Input: one byte that picks the table column (modulo the column count), then the cell bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_invariant.h"
#include "measure/csv_export.h"
#include "measure/record_labels.h"

namespace {

bool OnlyDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A record number: digits with no leading zero, or "0".
bool IsRecordNumber(std::string_view field) {
    return OnlyDigits(field) && (field == "0" || field.front() != '0');
}

bool IsTime(std::string_view field) {
    return field.size() == 8 && field[2] == ':' && field[5] == ':' &&
           OnlyDigits(field.substr(0, 2)) && OnlyDigits(field.substr(3, 2)) &&
           OnlyDigits(field.substr(6, 2));
}

// -?digits(,digits)?
bool IsTemperature(std::string_view field) {
    if (!field.empty() && field.front() == '-') field.remove_prefix(1);
    const std::size_t comma = field.find(',');
    if (comma == std::string_view::npos) return OnlyDigits(field);
    return OnlyDigits(field.substr(0, comma)) && OnlyDigits(field.substr(comma + 1));
}

// The quoted field's text with its quotes undone, back in the cell's one byte per character;
// false when the field is not well quoted or not UTF-8 of such characters.
bool Unquote(std::string_view field, std::string& cell) {
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') return false;
    field = field.substr(1, field.size() - 2);
    for (std::size_t at = 0; at < field.size(); ++at) {
        const auto byte = static_cast<unsigned char>(field[at]);
        if (byte == '"') {
            if (at + 1 >= field.size() || field[at + 1] != '"') return false;
            ++at;
            cell += '"';
        } else if (byte < 0x80) {
            cell += static_cast<char>(byte);
        } else {
            if ((byte != 0xC2 && byte != 0xC3) || at + 1 >= field.size()) return false;
            const auto next = static_cast<unsigned char>(field[++at]);
            if ((next & 0xC0) != 0x80) return false;
            cell += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t column = data[0] % zek::measure::kColumns;
    const std::string_view cell(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string field = zek::measure::CsvField(column, cell);
    if (cell.empty()) {
        ZEK_FUZZ_REQUIRE(field.empty());
        return 0;
    }

    if (field.empty() || field.front() != '"') {
        // Unquoted: a value of the column's shape, or empty for a cell without a number.
        switch (column) {
            case 0:
                ZEK_FUZZ_REQUIRE(IsRecordNumber(field));
                break;
            case 1:
                ZEK_FUZZ_REQUIRE(IsTime(field));
                break;
            default: {
                ZEK_FUZZ_REQUIRE(field.empty() || IsTemperature(field));
                const std::optional<double> value =
                    zek::measure::ReadTemperatureCell(column, cell).Value();
                ZEK_FUZZ_REQUIRE(value.has_value() == !field.empty());
                std::string decimal = field;
                std::replace(decimal.begin(), decimal.end(), ',', '.');
                ZEK_FUZZ_REQUIRE(!value || *value == std::strtod(decimal.c_str(), nullptr));
            }
        }
        // Every value keeps its label in the cell: nothing unquoted comes from thin air.
        ZEK_FUZZ_REQUIRE(cell.find(zek::measure::recordLabels[column]) != std::string_view::npos);
        return 0;
    }

    ZEK_FUZZ_REQUIRE(!zek::measure::ReadTemperatureCell(column, cell).Value());
    std::string text;
    ZEK_FUZZ_REQUIRE(Unquote(field, text));
    // Text never starts a formula; a mark put in front of it is all that was added.
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    ZEK_FUZZ_REQUIRE(kFormulaStarts.find(text.front()) == std::string_view::npos);
    if (text.front() == '\'' && text.size() == cell.size() + 1) text.erase(0, 1);
    ZEK_FUZZ_REQUIRE(text == cell);
    return 0;
}
