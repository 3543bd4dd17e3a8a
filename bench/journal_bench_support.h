#pragma once
// What both journal benchmarks feed and how they sum up.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zek::bench {

// A thermometer record as it arrives, number `number`.
inline std::string Record(unsigned number) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "N:%05u Time:00:%02u:%02u T1=+ 21.%u'C T2=+ 22.5'C T3=- 3.1'C T4=+ 0.0'C "
                  "T5=+ 99.9'C T6=- 12.3'C T7=+ 7.0'C T8=- 99.9'C\r\n",
                  number % 100000, number / 60 % 60, number % 60, number % 10);
    return text;
}

inline double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace zek::bench
