#pragma once
// The text record the emulated thermometer sends for one measurement, byte for byte.
// Benchmarks and tests use it to make realistic input without running the emulator.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zek::emu {

inline constexpr int kSensorCount = 8;
inline constexpr int kFieldCount = 2 + kSensorCount;

// The labels in the order the device sends its fields.
inline constexpr std::array<std::string_view, kFieldCount> kRecordLabels{
    "N:", "Time:", "T1=", "T2=", "T3=", "T4=", "T5=", "T6=", "T7=", "T8="};

// The receiving side cuts fields into a 20-byte buffer, so no field may be longer.
inline constexpr std::size_t kMaxFieldBytes = 19;

// The counter has five digits; after 99999 the device starts again at 1.
inline constexpr std::uint32_t kMaxRecordNumber = 99999;

// Readings beyond this magnitude are sent as this value, which keeps every field short.
inline constexpr double kLargestReading = 999.9;

// One value per sensor; an empty one is a sensor that reports no number.
using SensorReadings = std::array<std::optional<double>, kSensorCount>;

struct RecordContent {
    std::uint64_t sequence = 1;  // 1 for the first record since start, never 0
    std::chrono::seconds sinceStart{0};
    SensorReadings readings{};
};

// The field texts, each its label followed by the value, with no separator.
using RecordFields = std::array<std::string, kFieldCount>;

// The number the record carries for its place in the sequence: 1..99999, then 1 again.
std::uint32_t RecordNumber(std::uint64_t sequence);

// The fields as a receiver that trims each cut field sees them, e.g. "T3=- 0.4'C";
// a sensor without a number reads "T3=-----'C".
RecordFields FormatFields(const RecordContent& content);

// The whole record: the fields separated by one space, ending with "'C" and CR LF.
std::string FormatRecord(const RecordContent& content);

// The same measurement as one row of a measurement file: each field followed by ';'.
std::string FormatFileRow(const RecordContent& content);

}  // namespace zek::emu
