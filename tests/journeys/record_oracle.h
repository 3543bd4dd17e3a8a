#pragma once
// What the emulator sends, computed with its own record library: the same temperature
// profiles and seed give the same readings for every sequence number. Only the time field
// depends on when a record was made, so it is matched against a window of whole seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/temperature_profile.h"
#include "emulator/thermometer_record.h"
#include "table_rows.h"

namespace zek::test {

class RecordOracle {
public:
    explicit RecordOracle(std::string profileList, std::uint64_t seed = emu::kDefaultSeed)
        : profileList_(std::move(profileList)), seed_(seed) {
        const emu::ProfileParseResult parsed =
            emu::ParseProfiles(profileList_, emu::DefaultProfiles(seed_));
        if (parsed.profiles) profiles_ = *parsed.profiles;
        error_ = parsed.error;
    }

    // Call through ASSERT_TRUE: a profile the library refuses the emulator refuses too.
    testing::AssertionResult ok() const {
        if (error_.empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "profile " << profileList_ << ": " << error_;
    }

    // The emulator options that make it send these records.
    std::vector<std::string> EmulatorOptions() const {
        return {"--profile", profileList_, "--seed", std::to_string(seed_)};
    }

    emu::RecordFields Fields(std::uint64_t sequence, std::chrono::seconds sinceStart) const {
        return emu::FormatFields(
            {sequence, sinceStart, emu::ReadingsAt(profiles_, sequence, seed_)});
    }

    // Bytes of record `sequence` on the line.
    std::size_t RecordBytes(std::uint64_t sequence) const {
        return emu::FormatRecord(
                   {sequence, std::chrono::seconds(0), emu::ReadingsAt(profiles_, sequence, seed_)})
            .size();
    }

    // The row is record `sequence`, byte for byte, made at a whole second from `earliest` to
    // `latest` after the emulator started. Time only goes forward, so on success `earliest`
    // moves up to the second the row carries.
    testing::AssertionResult IsRecord(const Row& row, std::uint64_t sequence,
                                      std::chrono::seconds& earliest,
                                      std::chrono::seconds latest) const {
        for (std::chrono::seconds at = earliest; at <= latest; ++at) {
            const emu::RecordFields expected = Fields(sequence, at);
            if (row[1] != expected[1]) continue;
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (row[c] != expected[c]) return Mismatch(row, expected, c);
            }
            earliest = at;
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "time cell \"" << row[1] << "\" of record " << sequence << " is no second from "
               << earliest.count() << " to " << latest.count() << " s; the row reads "
               << Describe(row);
    }

    // The row holds the sensor fields of record `sequence` and nothing else: the link came up
    // while that record was on the line, after its number and time had gone by.
    testing::AssertionResult IsRecordTail(const Row& row, std::uint64_t sequence) const {
        emu::RecordFields expected = Fields(sequence, std::chrono::seconds(0));
        expected[0].clear();
        expected[1].clear();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (row[c] != expected[c]) return Mismatch(row, expected, c);
        }
        return testing::AssertionSuccess();
    }

private:
    static std::string Describe(const Row& row) {
        std::string text;
        for (const std::string& cell : row) text += "[" + cell + "]";
        return text;
    }
    static testing::AssertionResult Mismatch(const Row& row, const emu::RecordFields& expected,
                                             std::size_t column) {
        return testing::AssertionFailure()
               << "column " << column << " reads \"" << row[column] << "\", the emulator sent \""
               << expected[column] << "\"; the row reads " << Describe(row);
    }

    std::string profileList_;
    std::uint64_t seed_;
    emu::SensorProfiles profiles_{};
    std::string error_;
};

}  // namespace zek::test
