#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "measure/measurement_table.h"

namespace zek::measure {

// A field's text is cut to this many bytes, label included; the thermometer
// never sends longer fields.
inline constexpr std::size_t kMaxFieldBytes = 19;

struct ParseOutcome {
    // Leading bytes of the pending text that are done with; the caller drops
    // them and keeps the rest pending for the next call.
    std::size_t consumed = 0;
    std::size_t rowsWritten = 0;
};

// Turns every complete measurement record in the pending received bytes into
// a row of the table, in order of arrival.
//
// A record starts at the first "N:" of the text not yet used, or at its first
// "T1=" when there is no "N:", and ends at the first 'C' after the next
// "T8=". Bytes before a record start go with that record; bytes of a record
// that is not yet complete stay pending. Each field runs from its label to
// the character before the next label ("T8=": up to and including the end
// mark), is cut to kMaxFieldBytes and loses its trailing white space.
ParseOutcome ParsePending(std::string_view pending, MeasurementTable& table);

// The same over the receive ring's bytes.
inline ParseOutcome ParsePending(const std::uint8_t* pending, std::size_t length,
                                 MeasurementTable& table) {
    return ParsePending(std::string_view(reinterpret_cast<const char*>(pending), length), table);
}

}  // namespace zek::measure
