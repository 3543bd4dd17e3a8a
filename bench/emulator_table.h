#pragma once
// Tables filled as the emulated thermometer would fill them: its records, parsed into the
// program's table, for benchmarks that need many rows before they start.

#include <chrono>
#include <cstdint>
#include <functional>

#include "emulator/temperature_profile.h"
#include "emulator/thermometer_record.h"
#include "measure/measurement_table.h"
#include "measure/record_parser.h"

namespace zek::bench {

// Parses records 1 to `rows` of the emulator's default curves into `table`; `each` sees
// every record's content after it was stored.
inline void FillWithRecords(measure::MeasurementTable& table, int rows,
                            const std::function<void(const emu::RecordContent&)>& each = {}) {
    const auto profiles = emu::DefaultProfiles(emu::kDefaultSeed);
    for (int n = 1; n <= rows; ++n) {
        emu::RecordContent content;
        content.sequence = static_cast<std::uint64_t>(n);
        content.sinceStart = std::chrono::seconds(n);
        content.readings = emu::ReadingsAt(profiles, content.sequence, emu::kDefaultSeed);
        measure::ParsePending(emu::FormatRecord(content), table);
        if (each) each(content);
    }
}

}  // namespace zek::bench
