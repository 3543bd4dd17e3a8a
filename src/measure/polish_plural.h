#pragma once
// Polish counts take one of three forms of their noun: 1 pomiar, 2-4 pomiary (also 22-24,
// 32-34, ..., but 12-14 pomiarów), and pomiarów for every other count.

#include <cstddef>

namespace zek::measure {

inline const char* PolishPlural(std::size_t count, const char* one, const char* few,
                                const char* many) {
    if (count == 1) return one;
    const std::size_t lastDigit = count % 10;
    const std::size_t lastTwo = count % 100;
    if (lastDigit >= 2 && lastDigit <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return few;
    return many;
}

}  // namespace zek::measure
