#pragma once
// Reading emulator output the way the receiving program does, independently of the
// emulator's own code: records end at CR LF, and a field runs from its label to one
// character before the next label (the last one to the first 'C' after "T8=").

#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zek::test {

inline constexpr std::array<std::string_view, 10> kLabels{
    "N:", "Time:", "T1=", "T2=", "T3=", "T4=", "T5=", "T6=", "T7=", "T8="};
inline constexpr std::string_view kRecordEnd = "\r\n";
using Fields = std::array<std::string, kLabels.size()>;

inline std::size_t CountRecords(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(kRecordEnd); at != std::string_view::npos;
         at = text.find(kRecordEnd, at + 1)) {
        ++count;
    }
    return count;
}

// The complete records in `text`, each without its CR LF; a trailing partial one is left out.
inline std::vector<std::string> SplitRecords(std::string_view text) {
    std::vector<std::string> records;
    for (std::size_t end = text.find(kRecordEnd); end != std::string_view::npos;
         end = text.find(kRecordEnd)) {
        records.emplace_back(text.substr(0, end));
        text.remove_prefix(end + kRecordEnd.size());
    }
    return records;
}

inline std::string TrimRight(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// The ten fields as the receiving program cuts them, or nothing when a label or the final
// 'C' is missing.
inline std::optional<Fields> CutFields(std::string_view record) {
    std::size_t start = record.find(kLabels[0]);
    if (start == std::string_view::npos) start = record.find(kLabels[2]);
    if (start == std::string_view::npos) return std::nullopt;
    Fields fields;
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const std::size_t at = record.find(kLabels[i], start);
        if (at == std::string_view::npos) return std::nullopt;
        std::size_t end;
        if (i + 1 < kLabels.size()) {
            const std::size_t next = record.find(kLabels[i + 1], at);
            if (next == std::string_view::npos || next == 0) return std::nullopt;
            end = next - 1;
        } else {
            const std::size_t mark = record.find('C', at);
            if (mark == std::string_view::npos) return std::nullopt;
            end = mark + 1;
        }
        fields[i] = TrimRight(std::string(record.substr(at, end > at ? end - at : 0)));
    }
    return fields;
}

// The labels stand in record order, each after the one before it.
inline bool LabelsInOrder(std::string_view record) {
    std::size_t from = 0;
    for (std::string_view label : kLabels) {
        const std::size_t at = record.find(label, from);
        if (at == std::string_view::npos) return false;
        from = at + label.size();
    }
    return true;
}

// The measurement number a record carries, or nothing.
inline std::optional<unsigned long> RecordNumberOf(std::string_view record) {
    const std::size_t at = record.find(kLabels[0]);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string digits(record.substr(at + kLabels[0].size(), 5));
    if (digits.size() != 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoul(digits);
}

inline bool HasDigit(std::string_view text) {
    return text.find_first_of("0123456789") != std::string_view::npos;
}

}  // namespace zek::test
