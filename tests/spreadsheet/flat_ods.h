#pragma once
// The cells of the first sheet of a flat OpenDocument spreadsheet (.fods), as far as a test of
// an import needs them: each cell's value type, value, formula and text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zek::test {

struct SheetCell {
    std::string valueType;  // "float", "string", "time", ...; empty for an empty cell
    std::string value;      // office:value, or office:time-value for a time
    std::string formula;    // table:formula; empty when the cell holds none
    std::string text;       // the displayed text, entities left as they are
};

using SheetRow = std::vector<SheetCell>;

namespace flat_ods_detail {

// The value of attribute `name` in the start tag `tag`, or empty.
inline std::string Attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t start = tag.find(key);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + key.size();
    return std::string(tag.substr(from, tag.find('"', from) - from));
}

inline std::string ParagraphText(std::string_view body) {
    std::string text;
    for (std::size_t open = body.find("<text:p>"); open != std::string_view::npos;
         open = body.find("<text:p>", open + 1)) {
        const std::size_t from = open + std::string_view("<text:p>").size();
        text += body.substr(from, body.find("</text:p>", from) - from);
    }
    return text;
}

inline SheetRow ReadRow(std::string_view row) {
    SheetRow cells;
    constexpr std::string_view kCell = "<table:table-cell";
    for (std::size_t at = row.find(kCell); at != std::string_view::npos; at = row.find(kCell, at)) {
        const std::size_t tagEnd = row.find('>', at);
        const std::string_view tag = row.substr(at, tagEnd - at);
        SheetCell cell;
        cell.valueType = Attribute(tag, "office:value-type");
        cell.value = Attribute(tag, cell.valueType == "time" ? "office:time-value" : "office:value");
        cell.formula = Attribute(tag, "table:formula");
        at = tagEnd + 1;
        if (tag.back() != '/') {
            const std::size_t close = row.find("</table:table-cell>", at);
            cell.text = ParagraphText(row.substr(at, close - at));
            at = close;
        }
        const std::string repeated = Attribute(tag, "table:number-columns-repeated");
        cells.insert(cells.end(), repeated.empty() ? 1 : std::stoul(repeated), cell);
    }
    return cells;
}

}  // namespace flat_ods_detail

// Rows in sheet order; a row repeated by the file is listed as often as it stands.
inline std::vector<SheetRow> ReadFirstSheet(std::string_view xml) {
    std::vector<SheetRow> rows;
    const std::size_t sheetEnd = xml.find("</table:table>");
    constexpr std::string_view kRow = "<table:table-row";
    for (std::size_t at = xml.find(kRow); at < sheetEnd; at = xml.find(kRow, at)) {
        const std::size_t tagEnd = xml.find('>', at);
        const std::string repeated =
            flat_ods_detail::Attribute(xml.substr(at, tagEnd - at), "table:number-rows-repeated");
        const std::size_t close = xml.find("</table:table-row>", tagEnd);
        const SheetRow row = flat_ods_detail::ReadRow(xml.substr(tagEnd + 1, close - tagEnd - 1));
        rows.insert(rows.end(), repeated.empty() ? 1 : std::stoul(repeated), row);
        at = close;
    }
    return rows;
}

}  // namespace zek::test
