#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zek::measure {

// Digits a spreadsheet keeps exactly in a number. A double holds every integer of so many
// digits exactly as well.
inline constexpr std::size_t kSpreadsheetDigits = 15;

// The most digits after the point ExactDecimal takes: 10 to that power is still exact.
inline constexpr std::size_t kMaxExactFractionDigits = 22;

// The double nearest to the decimal `mantissa` / 10^`fractionDigits`, negated when `negative`
// ("- 0.0" gives -0.0, which equals 0). `mantissa` has at most kSpreadsheetDigits significant
// digits and `fractionDigits` is at most kMaxExactFractionDigits: both sides of the division
// are exact, so its one correct rounding gives what a full conversion of the text would, at a
// fraction of the cost. The alarms convert every watched cell of every record.
inline double ExactDecimal(std::uint64_t mantissa, std::size_t fractionDigits, bool negative) {
    // Static: a plain local table would be copied onto the stack on every call.
    static constexpr std::array<double, kMaxExactFractionDigits + 1> kPowersOfTen = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
    return negative ? -magnitude : magnitude;
}

}  // namespace zek::measure
